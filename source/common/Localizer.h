#pragma once
/**
 * The texts of the current language and the date, time and duration formats.
 * Texts come from the "language" sections of the chapter data and from the CSV
 * text tables a chapter names; the user interface, the text pools, the
 * chapter loader and the log history turn keys and values into display text
 * through it. Texts stay for the program's life; a key read again is replaced.
 */
#include "common/ISingleton.h"
#include "common/IVreldataParser.h"

#include <OgreDataStream.h>
#include <OgrePrerequisites.h>

#include <map>
#include <string_view>

struct st_DateTime;

class cl_Localizer : public IVreldataParser, public ISingleton<cl_Localizer>
{
public:
    cl_Localizer();
    ~cl_Localizer() override;

    /** The "language" section: token lines and the three formats. */
    void Parse(pugi::xml_node element, const Ogre::String& resourceGroup,
               bool unload) override;
    void UnloadGroup(const Ogre::String& resourceGroup) override {}
    void ParseLanguage(const pugi::xml_node& element);

    /** The text stored under the key; the key itself when there is none. */
    Ogre::String GetText(const Ogre::String& key) const;
    /** Every "$key$" replaced by GetText of the key; a "$" without a partner stays. */
    Ogre::String ReplaceTokens(const Ogre::String& text) const;

    Ogre::String FormatDate(const st_DateTime& dateTime) const;
    Ogre::String FormatTime(const st_DateTime& dateTime) const;
    /** The date-time format with "date" and "time" replaced by FormatDate and FormatTime. */
    Ogre::String FormatDateTime(const st_DateTime& dateTime) const;
    /** "1 hour, 2 minutes" in the texts of "_hour(s)" and "_minute(s)"; empty under a minute. */
    Ogre::String FormatDuration(int seconds) const;

    /** Reads a CSV text table (";" separated, quoted fields): field 2 under the key field 1. */
    void LoadTexts(Ogre::DataStreamPtr& stream);

private:
    /** The stored text, or null; looks up without building a key string. */
    const Ogre::String* FindText(std::string_view key) const;
    void ParseTokenLines(std::string_view text);
    void ReadCsv(std::string_view text);

    std::map<Ogre::String, Ogre::String, std::less<>> m_texts;
    Ogre::String m_dateFormat = "YYYY-MM-DD";
    Ogre::String m_timeFormat = "h:MM A";
    Ogre::String m_dateTimeFormat = "date time";
};
