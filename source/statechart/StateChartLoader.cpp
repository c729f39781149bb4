/*
 * Turns an "scxml" element into a chart in two passes. The first walks the elements recursively,
 * creates the states and transitions, registers each state under its id and sets the text of
 * "target" attributes aside, because a target may name a state further down. The second pass looks
 * these ids up when all states are registered. The initial pseudo-state needs the same lookup and
 * so comes after the walk. The id map and the pending targets live in a context that lasts for one
 * build.
 */
#include "statechart/StateChartLoader.h"

#include "common/Logger.h"
#include "common/StringHelpers.h"
#include "common/XmlHelpers.h"
#include "statechart/BasicState.h"
#include "statechart/ScriptAction.h"
#include "statechart/StateChartTemplate.h"
#include "statechart/Transition.h"

#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

namespace
{
// What one chart needs while it is built; emptied with it.
struct st_LoaderContext
{
    // Only a reference: the string passed to BuildStateChartTemplate has to outlive the context,
    // which it does because the context is a local there.
    const Ogre::String& name;
    // A later state with the same id replaces an earlier one: targets go to the last.
    std::unordered_map<Ogre::String, BasicState*> statesById;
    // The attribute text as written, so one entry can hold several ids.
    std::vector<std::pair<Transition*, Ogre::String>> pendingTargets;
};

int32_t KindOfElement(const pugi::xml_node& element)
{
    const char* const name = element.name();
    if (std::strcmp(name, "parallel") == 0)
        return STATE_KIND_PARALLEL;
    if (std::strcmp(name, "final") == 0)
        return STATE_KIND_FINAL;
    if (std::strcmp(name, "history") == 0)
    {
        const char* const type = XmlAttribute(element, "type", nullptr);
        // Only the exact text "deep" selects deep history; a missing or different type gives
        // shallow history.
        return (type && std::strcmp(type, "deep") == 0) ? STATE_KIND_DEEP_HISTORY
                                                         : STATE_KIND_SHALLOW_HISTORY;
    }
    if (std::strcmp(name, "initial") == 0)
        return STATE_KIND_INITIAL;
    // Any other element name ends up here, a misspelt one included, so an unexpected element with
    // an id becomes an ordinary state of the chart.
    return STATE_KIND_STATE;
}

// Only the first child element counts, and it must be a "script" whose first node is text.
IAction* ReadScriptContent(const pugi::xml_node& element)
{
    const pugi::xml_node script = XmlFirstElement(element);
    if (!script || std::strcmp(script.name(), "script") != 0)
        return nullptr;
    // An empty script has a null first child, whose type is neither of the two, so it gives no
    // action either.
    const pugi::xml_node first = script.first_child();
    if (first.type() != pugi::node_pcdata && first.type() != pugi::node_cdata)
        return nullptr;
    return new cl_ScriptAction(first.value());
}

Transition* ParseTransitionElement(st_LoaderContext& context, const pugi::xml_node& element)
{
    Transition* const transition = new Transition();
    if (const char* cond = XmlAttribute(element, "cond", nullptr))
        transition->SetCond(cond);
    if (const char* event = XmlAttribute(element, "event", nullptr))
        transition->SetEvent(event);
    if (const char* target = XmlAttribute(element, "target", nullptr))
        context.pendingTargets.emplace_back(transition, target);
    if (XmlFirstElement(element))
        transition->SetAction(ReadScriptContent(element));
    return transition;
}

void RegisterId(st_LoaderContext& context, BasicState* state)
{
    // The lookup creates a null slot for a new id, so a filled slot means the id was seen before.
    // The earlier state stays in the tree with its transitions; it just can't be targeted any
    // more.
    BasicState*& slot = context.statesById[state->GetId()];
    if (slot)
        LOG_W("State chart '%s': the id '%s' is used more than once; transitions target the last "
              "one.",
              context.name.c_str(), state->GetId().c_str());
    slot = state;
}

BasicState* ParseStateElement(st_LoaderContext& context, const pugi::xml_node& element)
{
    const char* const id = XmlAttribute(element, "id", nullptr);
    if (!id)
    {
        LOG_W("State chart '%s': the <%s> element in line %d has no id and is skipped.",
              context.name.c_str(), element.name(), XmlRow(element));
        // The children are not visited, so the whole subtree is missing from the chart and none of
        // its ids can be targeted. This applies to "initial" and "history" elements too.
        return nullptr;
    }
    BasicState* const state = new BasicState(id, KindOfElement(element));
    // Registering before the children are parsed makes the last one in document order win: a
    // nested state that repeats its parent's id takes over the slot.
    RegisterId(context, state);

    for (pugi::xml_node child = XmlFirstElement(element); child; child = XmlNextElement(child))
    {
        const char* const name = child.name();
        if (std::strcmp(name, "transition") == 0)
            state->AddTransition(ParseTransitionElement(context, child));
        else if (std::strcmp(name, "onentry") == 0)
            state->SetOnEntry(ReadScriptContent(child));
        else if (std::strcmp(name, "onexit") == 0)
            state->SetOnExit(ReadScriptContent(child));
        else if (BasicState* const nested = ParseStateElement(context, child))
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
        // Splits the text at runs of blanks. For "run  idle" with two spaces, begin 0 and end 3
        // give "run", then begin 5 finds no further blank, so end becomes 9 and gives "idle"; the
        // next search finds nothing and ends the loop.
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
        // An unknown id drops only itself, so the transition keeps its other targets, in the order
        // written.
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
    // This state is not registered in the context, so a "target" attribute can't reach it.
    BasicState* const initial = new BasicState(Ogre::String(), STATE_KIND_INITIAL);
    initial->AddTransition(transition);
    chart.AddTopLevelState(initial);
}
} // namespace

StateChartTemplate* LoadStateChartTemplate(const Ogre::String& path)
{
    Ogre::String fileName = path;
    ReplaceAll(fileName, "\\", "/");
    // A missing file is the caller's to report; a broken one is logged with its position.
    pugi::xml_document document;
    if (!LoadXmlFile(document, fileName, false, kStateChartXmlOptions))
        return nullptr;
    return BuildStateChartTemplate(XmlFirstElement(document, "scxml"), fileName);
}

StateChartTemplate* BuildStateChartTemplate(const pugi::xml_node& scxml, const Ogre::String& name)
{
    if (!scxml)
        return nullptr;
    st_LoaderContext context{name, {}, {}};
    StateChartTemplate* const chart = new StateChartTemplate(name);
    for (pugi::xml_node child = XmlFirstElement(scxml); child; child = XmlNextElement(child))
    {
        if (BasicState* const state = ParseStateElement(context, child))
            chart->AddTopLevelState(state);
    }
    ResolveTargets(context);
    // Has to follow the loop above, which fills the id map that the initial state is looked up in.
    if (const char* const initialState = XmlAttribute(scxml, "initialstate", nullptr))
        AddInitialPseudoState(context, *chart, initialState);
    return chart;
}
