/*
 * Owns the named float sources, builds them from XML, advances them with the game clock and serves
 * script commands on them. LoadFromXml passes each row through CreateFromXml to AddFloatSource;
 * modifiers and operators look up the sources they follow while they are built, so those must
 * already be in the map. Removal by name or pointer goes through Erase, which shares m_next with
 * Update so that a walk in progress can go on. An added source belongs to the manager, which
 * deletes it when it is replaced or removed, or when the manager itself ends.
 */
#include "common/ValueSourceManager.h"

#include "common/Command.h"
#include "common/FloatCosine.h"
#include "common/FloatModifier.h"
#include "common/FloatNoise.h"
#include "common/FloatOperator.h"
#include "common/FloatSine.h"
#include "common/FloatTime.h"
#include "common/GameTime.h"
#include "common/Logger.h"
#include "common/ScriptSystem.h"
#include "common/StaticFloat.h"
#include "common/UnstableFloatNoise.h"
#include "common/XmlHelpers.h"

#include <OgreStringConverter.h>

#include <cstdio>

namespace
{
const char* const RECEIVER_NAME = "valuemanager";

/** Reads the attribute with "%lf"; an absent or unreadable one keeps the default. */
bool ReadsAsNumber(const char* text, float& value)
{
    double number = 0.0;
    // sscanf is content with a leading number and ignores the rest, so "2nd" reads as 2. A source
    // used in a two-operand operator therefore needs a name that doesn't start like a number.
    if (!text || std::sscanf(text, "%lf", &number) != 1)
        return false;
    value = static_cast<float>(number);
    return true;
}

// Matches the name in any letter case; null or an unknown name gives FLOAT_OP_NONE.
FloatOperation OperationByName(const char* text)
{
    if (!text)
        return FLOAT_OP_NONE;
    const Ogre::String name = [text] {
        Ogre::String lower = text;
        Ogre::StringUtil::toLowerCase(lower);
        return lower;
    }();
    // The index is cast straight to FloatOperation, so this order must match the enum's, counted
    // from 0: "mul" gives the value 2. A new name also needs the loop limit below raised.
    static const char* const NAMES[] = {"add", "sub", "mul", "div", "pow", "min",
                                        "max", "mod", "abs", "inv", "sqrt"};
    for (int i = 0; i < 11; ++i)
    {
        if (name == NAMES[i])
            return static_cast<FloatOperation>(i);
    }
    return FLOAT_OP_NONE;
}

// Surplus arguments are accepted; too few are logged, and the caller then skips the command.
bool HasArguments(const cl_Command& command, int count)
{
    if (command.GetArguments().GetCount() >= count)
        return true;
    LOG_W("Command '%s' needs %i arguments.", command.GetNameText(), count);
    return false;
}
} // namespace

// m_next is initialised from m_sources, so the map has to be declared before it in the class.
cl_ValueSourceManager::cl_ValueSourceManager() : m_next(m_sources.end())
{
    // Order 0 lets the values advance before the tag controllers, which register with order 1.
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->AddListener(this, "default", 0);
    if (cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr())
        scripts->RegisterCmdReceiver(RECEIVER_NAME, this);
}

cl_ValueSourceManager::~cl_ValueSourceManager()
{
    if (cl_GameTime* clock = cl_GameTime::GetSingletonPtr())
        clock->RemoveListener(this);
    if (cl_ScriptSystem* scripts = cl_ScriptSystem::GetSingletonPtr())
    {
        // If another receiver has taken over the name, its registration must stay.
        if (scripts->FindReceiver(RECEIVER_NAME) == this)
            scripts->UnRegisterCmdReceiver(RECEIVER_NAME);
    }
    // The sources go last, when neither the clock nor a script command can reach this manager any
    // more.
    DeleteAll();
}

// False means a missing or wrongly named element. A faulty row is skipped and the rows after it
// still load, so true doesn't promise that every source was created.
bool cl_ValueSourceManager::LoadFromXml(const pugi::xml_node& element)
{
    if (!element)
        return false;
    if (Ogre::String(element.name()) != "valuesources")
    {
        LOG_E("Couldn't load valuesources from xml - valuesources node expected.");
        return false;
    }
    for (pugi::xml_node child = XmlFirstElement(element, "float"); child;
         child = XmlNextElement(child, "float"))
    {
        const char* type = XmlAttribute(child, "type", nullptr);
        const char* name = XmlAttribute(child, "name", nullptr);
        if (!type || !*type || !name || !*name)
        {
            LOG_W("A float source without type or name is skipped (row %i).", XmlRow(child));
        }
        else
        {
            const pugi::xml_node params = XmlFirstElement(child, "params");
            cl_FloatSource* source = nullptr;
            // A time source takes no parameters, so it is the one type that may come without a
            // params element.
            if (params || Ogre::String(type) == "time")
                source = CreateFromXml(type, params);
            else
                LOG_W("Float source '%s' has no params and is skipped.", name);
            // Null stands for an unknown type or a followed source that wasn't found; such a row
            // adds nothing, and a source already under the name stays.
            if (source)
                AddFloatSource(name, source);
        }

        // Also for a source created earlier under the name.
        const char* active = XmlAttribute(child, "active", nullptr);
        // Just the exact text "false" has an effect; "true" or any other text leaves the source's
        // state as it is.
        if (name && active && Ogre::String(active) == "false")
        {
            if (cl_FloatSource* existing = GetFloatSource(name))
                existing->SetActive(0.0f);
        }
    }
    return true;
}

// Returns a new source that the caller must take over, or null when the type is unknown or a
// needed source can't be found. Type names are compared exactly, including letter case.
cl_FloatSource* cl_ValueSourceManager::CreateFromXml(const Ogre::String& type, const pugi::xml_node& params)
{
    if (type == "static")
        return new cl_StaticFloat(XmlAttributeFloat(params, "value", 0.0f));
    if (type == "time")
        return new cl_FloatTime();
    if (type == "noise")
    {
        return new cl_FloatNoise(XmlAttributeFloat(params, "min", 0.0f), XmlAttributeFloat(params, "max", 0.0f),
                                 XmlAttributeFloat(params, "freq", 0.0f));
    }
    if (type == "sine" || type == "cosine")
    {
        const float frequency = XmlAttributeFloat(params, "freq", 1.0f);
        const float amplitude = XmlAttributeFloat(params, "amp", 1.0f);
        const float offset = XmlAttributeFloat(params, "offset", 1.0f);
        const float phase = XmlAttributeFloat(params, "phase", 0.0f);
        if (type == "sine")
            return new cl_FloatSine(frequency, amplitude, offset, phase);
        return new cl_FloatCosine(frequency, amplitude, offset, phase);
    }
    if (type == "unstablenoise")
    {
        // Omitted timings default to noise that never drops out for long:
        // up for a second, down for no time.
        const char* defaultOnDown = XmlAttribute(params, "defaultondown", nullptr);
        return new cl_UnstableFloatNoise(
            XmlAttributeFloat(params, "min", 0.0f), XmlAttributeFloat(params, "max", 0.0f),
            XmlAttributeFloat(params, "freq", 0.0f), XmlAttributeFloat(params, "mindowntime", 0.0f),
            XmlAttributeFloat(params, "maxdowntime", 0.0f), XmlAttributeFloat(params, "uptime", 1.0f),
            defaultOnDown && Ogre::String(defaultOnDown) == "true",
            XmlAttributeFloat(params, "default", 0.0f));
    }
    if (type == "modifier")
    {
        const char* sourceName = XmlAttribute(params, "src", nullptr);
        // The followed source has to exist by now: one declared further down in the same XML isn't
        // found, and the modifier isn't created.
        cl_FloatSource* source = sourceName ? GetFloatSource(sourceName) : nullptr;
        if (!source)
            return nullptr;
        return new cl_FloatModifier(source, XmlAttributeFloat(params, "constant", 0.0f),
                                    XmlAttributeFloat(params, "linear", 0.0f),
                                    XmlAttributeFloat(params, "quadratic", 0.0f),
                                    XmlAttributeFloat(params, "cubic", 0.0f));
    }
    if (type == "operator")
        return CreateOperatorFromXml(params);
    return nullptr;
}

// Builds an operator on one or two operands. With src2 given, each operand may be a number or a
// source name, but at least one must turn out to be a source. An op that isn't recognised doesn't
// stop the creation; the operator then gets FLOAT_OP_NONE.
cl_FloatSource* cl_ValueSourceManager::CreateOperatorFromXml(const pugi::xml_node& params)
{
    const FloatOperation operation = OperationByName(XmlAttribute(params, "op", nullptr));
    const char* first = XmlAttribute(params, "src1", nullptr);
    const char* second = XmlAttribute(params, "src2", nullptr);
    if (!first)
        return nullptr;
    // With a single operand, src1 is taken as a name even if it looks like a number.
    if (!second)
    {
        // Like a modifier, an operator needs the one source it follows.
        cl_FloatSource* source = GetFloatSource(first);
        return source ? new cl_FloatOperator(source, operation) : nullptr;
    }

    float firstConstant = 0.0f;
    float secondConstant = 0.0f;
    // The number reading is tried first. With src1 "2" and src2 "lamp", firstConstant becomes 2,
    // firstSource stays null and secondSource is the source named lamp, so the constructor taking
    // a constant and then a source is chosen.
    cl_FloatSource* firstSource = ReadsAsNumber(first, firstConstant) ? nullptr : GetFloatSource(first);
    cl_FloatSource* secondSource =
        ReadsAsNumber(second, secondConstant) ? nullptr : GetFloatSource(second);
    if (firstSource && secondSource)
        return new cl_FloatOperator(firstSource, secondSource, operation);
    // A null pointer here means a number or a name that wasn't found. In the second case the
    // constant is still 0, and the operator works with that.
    if (firstSource)
        return new cl_FloatOperator(firstSource, secondConstant, operation);
    if (secondSource)
        return new cl_FloatOperator(firstConstant, secondSource, operation);
    // Two constants, or names that aren't found, leave no source to follow.
    return nullptr;
}

// Removes the sources named in an element of the kind LoadFromXml reads, so the same XML can serve
// for both. Only the names matter: types and parameters aren't compared, and unknown names are
// passed over.
bool cl_ValueSourceManager::RemoveByXml(const pugi::xml_node& element)
{
    if (!element)
        return false;
    if (Ogre::String(element.name()) != "valuesources")
    {
        LOG_E("Couldn't remove valuesources from xml - valuesources node expected.");
        return false;
    }
    for (pugi::xml_node child = XmlFirstElement(element, "float"); child;
         child = XmlNextElement(child, "float"))
    {
        const char* name = XmlAttribute(child, "name");
        if (!*name)
            continue;
        const SourceMap::iterator it = m_sources.find(name);
        if (it != m_sources.end())
            Erase(it);
    }
    return true;
}

// Takes ownership of the source. A name already in use keeps its map entry and just gets the new
// pointer, so the iterator saved in m_next stays valid when this happens during Update.
void cl_ValueSourceManager::AddFloatSource(const Ogre::String& name, cl_FloatSource* source)
{
    if (!source)
    {
        LOG_E("Can't add a NULL ptr, stupid!");
        return;
    }
    const SourceMap::iterator it = m_sources.find(name);
    if (it != m_sources.end())
    {
        if (it->second == source)
            return; // deleting it would leave the entry dangling
        // The entry is switched over before the old source is deleted, so a lookup made during the
        // deletion finds the new one.
        cl_FloatSource* old = it->second;
        it->second = source;
        delete old;
        return;
    }
    m_sources.emplace(name, source);
}

// The manager keeps ownership: the pointer is good until the source is removed or replaced under
// its name.
cl_FloatSource* cl_ValueSourceManager::GetFloatSource(const Ogre::String& name) const
{
    const SourceMap::const_iterator it = m_sources.find(name);
    return it == m_sources.end() ? nullptr : it->second;
}

// An unknown name reads as 0, which can't be told apart from a source whose value is 0.
float cl_ValueSourceManager::GetValue(const Ogre::String& name) const
{
    const cl_FloatSource* source = GetFloatSource(name);
    return source ? source->GetValue() : 0.0f;
}

void cl_ValueSourceManager::RemoveFloatSource(cl_FloatSource* source)
{
    if (!source)
        return;
    // The map is keyed by name, so a source known by its pointer has to be searched for. The loop
    // must end after Erase, which invalidates the iterator.
    for (SourceMap::iterator it = m_sources.begin(); it != m_sources.end(); ++it)
    {
        if (it->second == source)
        {
            Erase(it);
            return;
        }
    }
}

void cl_ValueSourceManager::Erase(SourceMap::iterator it)
{
    // The entry about to go is the one Update would visit next, so the saved iterator moves on
    // first. If A is being updated, B is next and B is removed, the walk goes on with the entry
    // after B.
    if (m_updating && it == m_next)
        ++m_next;
    // The entry leaves the map before the source is deleted, so a lookup during the deletion can't
    // return a pointer to it.
    cl_FloatSource* source = it->second;
    m_sources.erase(it);
    delete source;
}

void cl_ValueSourceManager::DeleteAll()
{
    // The map is emptied before the first deletion, so lookups made meanwhile find nothing.
    // Setting m_next to the end stops a walk that is under way.
    SourceMap sources;
    sources.swap(m_sources);
    m_next = m_sources.end();
    for (auto& entry : sources)
        delete entry.second;
}

void cl_ValueSourceManager::Update(float dt)
{
    // A listener told of a change may remove sources; the saved next entry
    // keeps the walk valid.
    m_updating = true;
    for (SourceMap::iterator it = m_sources.begin(); it != m_sources.end(); it = m_next)
    {
        // Saved in a member rather than a local so that Erase and DeleteAll can move it while the
        // source below updates.
        m_next = std::next(it);
        cl_FloatSource* source = it->second;
        // An inactive source is still updated, with a dt of 0, so its Update runs though no time
        // passes for it.
        source->Update(source->IsActive() ? dt : 0.0f);
    }
    // Outside a walk Erase must leave m_next alone, hence the flag is cleared and the iterator
    // parked at the end.
    m_updating = false;
    m_next = m_sources.end();
}

// Runs the script commands sent to this receiver; the first argument names the source. SetValue
// and SetActive do nothing for a name that isn't found, while GetValue answers 0.
bool cl_ValueSourceManager::ExecuteCmd(cl_Command& command)
{
    const std::string_view name = command.Name();
    cl_ArgList& arguments = command.GetArguments();
    if (name == "GetValue")
    {
        if (HasArguments(command, 1))
            command.GetResults().Get(-1)->SetDouble(GetValue(arguments.Get(0)->GetString()));
    }
    else if (name == "SetValue")
    {
        if (HasArguments(command, 2))
        {
            // The cast gives null both for an unknown name and for a source that isn't a
            // cl_SettableFloat; either way the command changes nothing.
            cl_SettableFloat* source =
                dynamic_cast<cl_SettableFloat*>(GetFloatSource(arguments.Get(0)->GetString()));
            const cl_Argument* value = arguments.Get(1);
            // The type is checked before the value is used, so a text argument can't overwrite the
            // source's value.
            const bool isNumber = value->GetType() == cl_Argument::TYPE_DOUBLE ||
                                  value->GetType() == cl_Argument::TYPE_INT;
            if (!isNumber)
                value->GetDouble(); // logs the argument's type warning; nothing is set
            else if (source)
                source->SetValue(static_cast<float>(value->GetDouble()));
        }
    }
    else if (name == "SetActive")
    {
        if (HasArguments(command, 2))
        {
            // SetActive takes a float, so the script's true and false are passed on as 1 and 0.
            if (cl_FloatSource* source = GetFloatSource(arguments.Get(0)->GetString()))
                source->SetActive(arguments.Get(1)->GetBool() ? 1.0f : 0.0f);
        }
    }
    else
    {
        LOG_W("Unknown command '%s'.", command.GetNameText());
    }
    // The results travel in the command; the receiver reports false for every command.
    return false;
}
