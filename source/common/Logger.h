#pragma once
/**
 * The one logger every subsystem writes through, and the log macros.
 *
 * A line carries level bits (1 error, 2 warning, 4 information, 32 dialogue
 * trace, 64 character category, 128 puppet-control category) and passes only
 * when all its bits are in the mask. The macros test the mask before anything
 * is formatted, so a dropped line costs a load and a compare. The concrete
 * logger (history, Ogre log) lives with the application's services.
 */
#include "common/ILogListener.h"
#include "common/ISingleton.h"

#include <OgrePrerequisites.h>

#include <cstdarg>
#include <cstdint>
#include <set>

namespace pugi
{
class xml_node;
}

enum : int
{
    LOG_ERROR = 1,
    LOG_WARNING = 2,
    LOG_INFO = 4,
    LOG_UNUSED = 16,
    LOG_TRACE = 32,
    LOG_CHARACTER = 64,
    LOG_PUPPETCONTROL = 128,
};

class cl_Logger : public ISingleton<cl_Logger>
{
public:
    cl_Logger() = default;
    ~cl_Logger() override = default;

    virtual bool Log(const Ogre::String& line, int levelBits) = 0;
    virtual void ClearHistory() = 0;
    virtual void WriteHistoryToXml(pugi::xml_node node, int mask) = 0;

    void SetMask(int32_t mask) { m_mask = mask; }
    int32_t GetMask() const { return m_mask; }

    void AddListener(ILogListener* listener) { m_listeners.insert(listener); }
    void RemoveListener(ILogListener* listener) { m_listeners.erase(listener); }

    /** True when a logger exists and every bit of levelBits is switched on. */
    static bool Passes(int levelBits)
    {
        const cl_Logger* logger = GetSingletonPtr();
        return logger && (levelBits & logger->m_mask) == levelBits;
    }

    /** Formats the message and the line "%s -> %s(%i) <%s>", then logs it. */
    static void Write(int levelBits, const char* file, int line, const char* prettyFunction,
                      const char* format, ...) __attribute__((format(printf, 5, 6)));
    /** As Write, with the function's name given as it should appear ("cl_Class::Method"). */
    static void WriteNamed(int levelBits, const char* file, int line, const char* functionName,
                           const char* format, ...) __attribute__((format(printf, 5, 6)));
    /** Formats the message and logs it as the whole line (the dialogue trace). */
    static void WriteBare(int levelBits, const char* format, ...)
        __attribute__((format(printf, 2, 3)));

    /** "cl_Class::Method" out of a compiler's full function signature. */
    static Ogre::String ShortFunctionName(const char* prettyFunction);

protected:
    static void WriteLine(int levelBits, const char* file, int line, const char* functionName,
                          const char* format, va_list args);

    std::set<ILogListener*> m_listeners;
    int32_t m_mask = 0;
};

#define VREL_LOG(bits, ...)                                                                  \
    do                                                                                       \
    {                                                                                        \
        if (cl_Logger::Passes(bits))                                                         \
            cl_Logger::Write((bits), __FILE__, __LINE__, __PRETTY_FUNCTION__, __VA_ARGS__);  \
    } while (0)

#define VREL_LOG_BARE(bits, ...)                                                             \
    do                                                                                       \
    {                                                                                        \
        if (cl_Logger::Passes(bits))                                                         \
            cl_Logger::WriteBare((bits), __VA_ARGS__);                                       \
    } while (0)

#define VREL_LOG_AT(bits, functionName, ...)                                                 \
    do                                                                                       \
    {                                                                                        \
        if (cl_Logger::Passes(bits))                                                         \
            cl_Logger::WriteNamed((bits), __FILE__, __LINE__, (functionName), __VA_ARGS__);  \
    } while (0)

#define LOG_E(...) VREL_LOG(LOG_ERROR, __VA_ARGS__)
#define LOG_W(...) VREL_LOG(LOG_WARNING, __VA_ARGS__)
#define LOG_I(...) VREL_LOG(LOG_INFO, __VA_ARGS__)
#define LOG_TRACE(...) VREL_LOG_BARE(LOG_TRACE, __VA_ARGS__)
