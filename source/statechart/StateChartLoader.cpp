#include "statechart/StateChartLoader.h"

#include "common/Logger.h"
#include "common/StringHelpers.h"
#include "statechart/BasicState.h"
#include "statechart/ScriptAction.h"
#include "statechart/StateChartTemplate.h"
#include "statechart/Transition.h"

#include <boost/filesystem.hpp>
#include <tinyxml.h>

#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{
// What one chart needs while it is built; emptied with it.
struct st_LoaderContext
{
    const Ogre::String& name;
    // A later state with the same id replaces an earlier one: targets go to the last.
    std::unordered_map<Ogre::String, BasicState*> statesById;
    std::vector<std::pair<Transition*, Ogre::String>> pendingTargets;
};

int32_t KindOfElement(const TiXmlElement& element)
{
    const char* const name = element.Value();
    if (std::strcmp(name, "parallel") == 0)
        return STATE_KIND_PARALLEL;
    if (std::strcmp(name, "final") == 0)
        return STATE_KIND_FINAL;
    if (std::strcmp(name, "history") == 0)
    {
        const char* const type = element.Attribute("type");
        return (type && std::strcmp(type, "deep") == 0) ? STATE_KIND_DEEP_HISTORY
                                                         : STATE_KIND_SHALLOW_HISTORY;
    }
    if (std::strcmp(name, "initial") == 0)
        return STATE_KIND_INITIAL;
    return STATE_KIND_STATE;
}

// Only the first child element counts, and it must be a "script" whose first node is text.
IAction* ReadScriptContent(const TiXmlElement& element)
{
    const TiXmlElement* const script = element.FirstChildElement();
    if (!script || std::strcmp(script->Value(), "script") != 0)
        return nullptr;
    const TiXmlNode* const first = script->FirstChild();
    const TiXmlText* const text = first ? first->ToText() : nullptr;
    if (!text)
        return nullptr;
    return new cl_ScriptAction(text->Value());
}

Transition* ParseTransitionElement(st_LoaderContext& context, const TiXmlElement& element)
{
    Transition* const transition = new Transition();
    if (const char* cond = element.Attribute("cond"))
        transition->SetCond(cond);
    if (const char* event = element.Attribute("event"))
        transition->SetEvent(event);
    if (const char* target = element.Attribute("target"))
        context.pendingTargets.emplace_back(transition, target);
    if (element.FirstChildElement())
        transition->SetAction(ReadScriptContent(element));
    return transition;
}

void RegisterId(st_LoaderContext& context, BasicState* state)
{
    BasicState*& slot = context.statesById[state->GetId()];
    if (slot)
        LOG_W("State chart '%s': the id '%s' is used more than once; transitions target the last "
              "one.",
              context.name.c_str(), state->GetId().c_str());
    slot = state;
}

BasicState* ParseStateElement(st_LoaderContext& context, const TiXmlElement& element)
{
    const char* const id = element.Attribute("id");
    if (!id)
    {
        LOG_W("State chart '%s': the <%s> element in line %d has no id and is skipped.",
              context.name.c_str(), element.Value(), element.Row());
        return nullptr;
    }
    BasicState* const state = new BasicState(id, KindOfElement(element));
    RegisterId(context, state);

    for (const TiXmlElement* child = element.FirstChildElement(); child;
         child = child->NextSiblingElement())
    {
        const char* const name = child->Value();
        if (std::strcmp(name, "transition") == 0)
            state->AddTransition(ParseTransitionElement(context, *child));
        else if (std::strcmp(name, "onentry") == 0)
            state->SetOnEntry(ReadScriptContent(*child));
        else if (std::strcmp(name, "onexit") == 0)
            state->SetOnExit(ReadScriptContent(*child));
        else if (BasicState* const nested = ParseStateElement(context, *child))
            state->AddChild(nested);
    }
    return state;
}

BasicState* LookUpState(const st_LoaderContext& context, const Ogre::String& id,
                        const char* what)
{
    const auto found = context.statesById.find(id);
    if (found != context.statesById.end())
        return found->second;
    LOG_W("State chart '%s': the %s '%s' names no state and is skipped.", context.name.c_str(),
          what, id.c_str());
    return nullptr;
}

void ResolveTargets(const st_LoaderContext& context)
{
    static const char* const kBlanks = " \t\r\n";
    std::vector<BasicState*> targets;
    for (const auto& pending : context.pendingTargets)
    {
        targets.clear();
        const Ogre::String& text = pending.second;
        size_t begin = text.find_first_not_of(kBlanks);
        while (begin != Ogre::String::npos)
        {
            size_t end = text.find_first_of(kBlanks, begin);
            if (end == Ogre::String::npos)
                end = text.size();
            if (BasicState* target = LookUpState(context, text.substr(begin, end - begin), "target"))
                targets.push_back(target);
            begin = text.find_first_not_of(kBlanks, end);
        }
        pending.first->SetTargets(targets);
    }
}

void AddInitialPseudoState(const st_LoaderContext& context, StateChartTemplate& chart,
                           const char* initialState)
{
    // A chart whose initial state is unknown starts as one without "initialstate".
    BasicState* const target = LookUpState(context, initialState, "initial state");
    if (!target)
        return;
    Transition* const transition = new Transition();
    transition->SetTargets({target});
    BasicState* const initial = new BasicState(Ogre::String(), STATE_KIND_INITIAL);
    initial->AddTransition(transition);
    chart.AddTopLevelState(initial);
}
} // namespace

StateChartTemplate* LoadStateChartTemplate(const Ogre::String& path)
{
    Ogre::String fileName = path;
    ReplaceAll(fileName, "\\", "/");
    // A folder (an empty chart name joined to the chapter's path) would have the XML
    // reader ask for a buffer of impossible size and end the program.
    boost::system::error_code error;
    if (!boost::filesystem::is_regular_file(fileName, error))
        return nullptr;

    // Scripts are Lua: condensing their white space would turn a line comment
    // into a comment over the rest of the script.
    const bool condensed = TiXmlBase::IsWhiteSpaceCondensed();
    TiXmlBase::SetCondenseWhiteSpace(false);
    TiXmlDocument document;
    document.LoadFile(fileName.c_str());
    TiXmlBase::SetCondenseWhiteSpace(condensed);
    if (document.Error())
        LOG_W("State chart '%s' cannot be read: %s (row %i, column %i).", fileName.c_str(), document.ErrorDesc(),
              document.ErrorRow(), document.ErrorCol());

    return BuildStateChartTemplate(document.FirstChildElement("scxml"), fileName);
}

StateChartTemplate* BuildStateChartTemplate(const TiXmlElement* scxml, const Ogre::String& name)
{
    if (!scxml)
        return nullptr;
    st_LoaderContext context{name, {}, {}};
    StateChartTemplate* const chart = new StateChartTemplate(name);
    for (const TiXmlElement* child = scxml->FirstChildElement(); child;
         child = child->NextSiblingElement())
    {
        if (BasicState* const state = ParseStateElement(context, *child))
            chart->AddTopLevelState(state);
    }
    ResolveTargets(context);
    if (const char* const initialState = scxml->Attribute("initialstate"))
        AddInitialPseudoState(context, *chart, initialState);
    return chart;
}
