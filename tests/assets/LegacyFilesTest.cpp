// Files written by the build before the switch of XML libraries (kept in
// data/legacy/, never regenerated): each still loads to the values it was
// written with, and writing it again changes nothing a reader sees.
#include "LuaWorld.h"

#include "app/services/Preferences.h"
#include "assets/Asset.h"
#include "assets/AssetLogic.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

namespace
{
const std::string kLegacy = VREL_TEST_DATA "/legacy/";

std::string ReadFile(const std::string& path)
{
    // Binary mode keeps the line ends as they are in the file, which a byte comparison needs. A
    // missing file gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

/** Every value the old build saved in _globals, checked exactly (kinds included). */
constexpr const char* kCheckGlobals = R"lua(
local g = _globals
local function is(name, kind, value)
  local v = g[name]
  assert(type(v) == kind, name .. ' is ' .. type(v))
  assert(v == value, name .. ': ' .. string.format('%q', tostring(v)))
end
is('numberlike', 'string', '42') is('exponent', 'string', '1e5') is('hex', 'string', '0x10')
is('padded', 'string', ' 7') is('empty', 'string', '') is('blanks', 'string', '   ')
is('runs', 'string', 'a  b   c') is('edges', 'string', ' both ') is('lines', 'string', 'one\ntwo')
is('crlf', 'string', 'a\r\nb') is('cr', 'string', 'x\ry') is('amp', 'string', 'fish & chips')
is('lt', 'string', 'a < b > c') is('ref', 'string', '&#x41;')
is('quote', 'string', 'say "hi" \'there\'') is('umlaut', 'string', '\195\150lm\195\188hle')
is('third', 'number', 1 / 3) is('tenth', 'number', 0.1) is('big', 'number', 1e300)
is('small', 'number', -2.5e-300) is('int', 'number', 9007199254740992) is('difficulty', 'number', 2)
assert(1 / g.negzero == -math.huge, 'negative zero')
is('name', 'string', 'anna')
assert(g.flags.open == true and g.flags.shut == false)
assert(g.list[1] == 'first' and g.list[2] == 'second' and g.list[3] == 3)
assert(g.list[4].deep.deeper == 'bottom')
assert(g[7] == 'seven' and g[2.5] == 'two and a half')
local n = 0 for k in pairs(g) do n = n + 1 end assert(n == 28, n)
)lua";

// Still to be started by the caller. The world is held by pointer because it can be neither copied
// nor moved. The assets carry logics, as the states restored from the old file need a chart to go
// into.
std::unique_ptr<cl_LuaWorld> MakeHouseWorld()
{
    auto w = std::make_unique<cl_LuaWorld>();
    w->UseChart("house.scxml");
    w->UseChart("recorder.scxml");
    w->WritePool("items", world::Asset("items.house", world::Logic("house.scxml")) +
                              world::Asset("items.key", world::Logic("recorder.scxml", "door=items.house")) +
                              world::Asset("items.bell", world::Logic("recorder.scxml")));
    w->WritePool("characters", world::Asset("characters.anna", world::Logic("house.scxml")));
    return w;
}

/** The element as one line of text; "" when it is missing. */
std::string Section(const pugi::xml_node& root, const char* name)
{
    // Joins every child of that name in document order, since a name may repeat among the
    // children.
    std::string text;
    for (pugi::xml_node child = XmlFirstElement(root, name); child; child = XmlNextElement(child, name))
        text += XmlToString(child);
    return text;
}
} // namespace

TEST(LegacyFiles, GlobalsLoadToTheValuesTheyWereSavedWithAndSurviveAnotherSave)
{
    cl_LuaWorld w;
    pugi::xml_document old;
    ASSERT_TRUE(ReadXmlFile(old, kLegacy + "globals.xml"));
    w.m_scripts.GlobalsFromXml(XmlFirstElement(old, "databinding"));
    // gtest evaluates the streamed message only when the check fails, so an empty log does no harm
    // to back() on success.
    ASSERT_TRUE(w.Lua(kCheckGlobals)) << w.m_log.Lines().back();

    // Written by this build into a file and read back: the same values again.
    pugi::xml_document again;
    w.m_scripts.GlobalsToXml(XmlAppendElement(again, "databinding"));
    cl_TempFolder temp;
    ASSERT_TRUE(SaveXmlFile(again, temp.Path("globals.xml")));
    pugi::xml_document reread;
    ASSERT_TRUE(ReadXmlFile(reread, temp.Path("globals.xml")));
    // Wipes the first load's values, so the second check can pass only on what came back through
    // the file.
    w.Lua("_globals = nil");
    w.m_scripts.GlobalsFromXml(XmlFirstElement(reread, "databinding"));
    EXPECT_TRUE(w.Lua(kCheckGlobals)) << w.m_log.Lines().back();
}

TEST(LegacyFiles, AnOldGameStateInstallsAndIsWrittenBackAsItWas)
{
    std::unique_ptr<cl_LuaWorld> w = MakeHouseWorld();
    // Pools and charts have to be loaded first, so that the install finds assets whose logics can
    // go back into their old states.
    w->Start();
    pugi::xml_document old;
    ASSERT_TRUE(ReadXmlFile(old, kLegacy + "gamestate.xml"));
    const pugi::xml_node oldRoot = XmlFirstElement(old, "gamestate");
    w->m_gameState.InstallDocument(oldRoot);
    EXPECT_TRUE(w->Lua(kCheckGlobals)) << w->m_log.Lines().back();
    // A missing asset or one without a logic counts as not in the state, so it shows as a failed
    // check and not as a crash.
    const auto inState = [&](const char* id, const char* state) {
        const cl_Asset* asset = w->m_pools.FindAsset(id);
        return asset && asset->GetLogic() && asset->GetLogic()->IsInState(state);
    };
    EXPECT_TRUE(inState("items.house", "outside"));
    EXPECT_TRUE(inState("characters.anna", "attic.dark"));
    EXPECT_EQ(w->m_pools.GetDelayedEvents().size(), 5u);

    pugi::xml_document saved;
    // Save lets the listeners write their parts into the document before it is printed, so the
    // comparison sees what they hold now and not merely the text that was installed.
    ASSERT_TRUE(ParseXml(saved, w->Save()));
    const pugi::xml_node root = XmlFirstElement(saved, "gamestate");
    // databinding is not in the list: its values were checked through Lua above, not as text.
    for (const char* section : {"items", "scenes", "topics", "logics", "delayedevent"})
        EXPECT_EQ(Section(root, section), Section(oldRoot, section)) << section;
}

TEST(LegacyFiles, AnOldConfigKeepsEveryPreferenceAndIsWrittenBackTheSame)
{
    cl_TempFolder temp;
    cl_LogCapture log;
    const std::string old = ReadFile(kLegacy + "config.xml");
    temp.Write("user/config.xml", old);
    cl_Preferences preferences(temp.Path("user") + "/", temp.Path("work") + "/", "");
    preferences.Load("config.xml");
    // The values are compared as text. The last one holds an ampersand, an angle bracket and a
    // UTF-8 letter, so unescaping is covered here and escaping by the comparison after Save.
    const std::pair<const char*, const char*> values[] = {
        {"gamedata", "./"}, {"trubdata", "scripts/"}, {"fpscap", "100"}, {"hwcursor", "true"},
        {"resolution", "1280 x 1024 @ 32-bit colour"}, {"quality", "mid"}, {"FSAA", "4"},
        {"subtitle", "true"}, {"language", "de"}, {"maxsoundchannels", "32"},
        {"sounddevice", "OpenAL Soft"}, {"music", "80"}, {"sound", "65"}, {"speach", "100"},
        {"autosave", "true"}, {"hotspots", "off"}, {"playername", "J\xC3\xBCrgen & <Co>"}};
    for (const auto& value : values)
        EXPECT_EQ(preferences.GetValue(value.first), value.second) << value.first;

    preferences.Save();
    // The declaration is written in its standard form; everything after it is as it was.
    const std::string written = temp.Read("user/config.xml");
    // Cuts off the declaration before the comparison. Without a config element find gives npos and
    // substr throws, which fails the test as well.
    const auto body = [](const std::string& text) { return text.substr(text.find("<config>")); };
    EXPECT_EQ(body(written), body(old));
    // rfind from position 0 can match only at the start, so this asks whether the text begins with
    // the declaration.
    EXPECT_EQ(written.rfind("<?xml version=\"1.0\"?>\n", 0), 0u) << written;
    EXPECT_TRUE(log.Lines().empty());
}

TEST(LegacyFiles, AnOldSaveGameReadsWithItsHeaderAndItsGameState)
{
    pugi::xml_document save;
    ASSERT_TRUE(ReadXmlFile(save, kLegacy + "savegame0.vsg"));
    const pugi::xml_node root = XmlFirstElement(save, "savegame");
    EXPECT_STREQ(XmlAttribute(root, "version"), "1.03");
    // A hex escape runs on while hex digits follow. The letters after these escapes, l and h, are
    // none, so the literal needs no split.
    EXPECT_STREQ(XmlChildText(root, "name"), "Am Brunnen \xC3\x96lm\xC3\xBChle");
    EXPECT_STREQ(XmlChildText(root, "chapter"), "ch01");
    EXPECT_STREQ(XmlChildText(root, "section"), "Marktplatz");
    EXPECT_STREQ(XmlChildText(root, "datetime"), "-123456789");
    EXPECT_STREQ(XmlChildText(root, "played"), "3725");
    const pugi::xml_node gamestate = XmlFirstElement(root, "gamestate");
    // XML holds only the text 2. That it comes back as a number is checked by the Lua script
    // below.
    EXPECT_STREQ(XmlChildText(XmlFirstElement(XmlFirstElement(gamestate, "databinding"), "_globals"),
                              "difficulty"),
                 "2");

    std::unique_ptr<cl_LuaWorld> w = MakeHouseWorld();
    w->Start();
    // The node sits inside a savegame document, so installing has to work from a nested element
    // and not only from a document's root.
    w->m_gameState.InstallDocument(gamestate);
    EXPECT_TRUE(w->Lua(kCheckGlobals)) << w->m_log.Lines().back();
}
