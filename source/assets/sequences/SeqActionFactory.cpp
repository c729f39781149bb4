/*
 * Turns a type name into a new action by looking it up in a static table of names and creator
 * functions. Both CreateAction overloads go through FindCreator and call the function it gives;
 * they differ in what the action is built from and in whether a failure is logged. The templates
 * supply the creators, so an action class needs no factory code of its own beyond its row.
 */
#include "assets/sequences/SeqActionFactory.h"

#include "assets/sequences/ConditionSeqAction.h"
#include "assets/sequences/LogicalAndSeqAction.h"
#include "assets/sequences/actions/AutoInteractionSeqAction.h"
#include "assets/sequences/actions/CameraControlAction.h"
#include "assets/sequences/actions/EmotionSeqAction.h"
#include "assets/sequences/actions/EyeSweepAction.h"
#include "assets/sequences/actions/FadeFromBlackAction.h"
#include "assets/sequences/actions/FadeObjectAction.h"
#include "assets/sequences/actions/FadePatchAction.h"
#include "assets/sequences/actions/FadeToBlackAction.h"
#include "assets/sequences/actions/FocusSeqAction.h"
#include "assets/sequences/actions/GoToSeqAction.h"
#include "assets/sequences/actions/InteractSeqAction.h"
#include "assets/sequences/actions/MarkerSeqAction.h"
#include "assets/sequences/actions/MoveToAnimoSeqAction.h"
#include "assets/sequences/actions/MoveToCharacterSeqAction.h"
#include "assets/sequences/actions/MoveToInteractionTargetSeqAction.h"
#include "assets/sequences/actions/MoveToPositionSeqAction.h"
#include "assets/sequences/actions/MoveToSeqAction.h"
#include "assets/sequences/actions/PlaceAction.h"
#include "assets/sequences/actions/PlayAnimationAction.h"
#include "assets/sequences/actions/PlaceAtAnimoAction.h"
#include "assets/sequences/actions/ScriptSeqAction.h"
#include "assets/sequences/actions/StubSeqAction.h"
#include "assets/sequences/actions/TurnToSeqAction.h"
#include "assets/sequences/actions/UnFocusSeqAction.h"
#include "assets/sequences/actions/VisualStateSeqAction.h"
#include "assets/sequences/actions/WaitAction.h"
#include "common/Logger.h"

#include <cstring>

namespace
{
using Creator = cl_SeqAction* (*)(const pugi::xml_node&);

// Each instantiation is a plain function that fits the Creator pointer type. T must derive from
// cl_SeqAction and be constructible from an element, which may be null when the action is made by
// name alone.
template <typename T>
cl_SeqAction* Make(const pugi::xml_node& element)
{
    return new T(element);
}

// For classes that serve two type names: the mode is fixed in the table at compile time.
// "ScriptAction" builds cl_ScriptSeqAction with false, "VrelScriptAction" builds the same class
// with true.
template <typename T, bool mode>
cl_SeqAction* MakeInMode(const pugi::xml_node& element)
{
    return new T(element, mode);
}

// A row pairs the exact spelling used in the "type" attribute with its creator. Several names may
// share one creator, which receives just the element and is not told which row was matched.
struct st_ActionType
{
    const char* name;
    Creator create; // null: a kind this program does not build yet
};

// In the order the names are compared; the first equal name wins.
const st_ActionType kActionTypes[] = {
    {"FocusAction", &Make<cl_FocusSeqAction>},
    {"UnFocusAction", &Make<cl_UnFocusSeqAction>},
    {"TurnToAction", &Make<cl_TurnToSeqAction>},
    {"EmotionAction", &Make<cl_EmotionSeqAction>},
    {"SpeachAction", nullptr},
    {"OnScreenTextAction", nullptr},
    {"MoveToInteractionTargetAction", &Make<cl_MoveToInteractionTargetSeqAction>},
    {"MoveToAction", &Make<cl_MoveToSeqAction>},
    {"MoveToCharacterAction", &Make<cl_MoveToCharacterSeqAction>},
    {"MoveToPositionAction", &Make<cl_MoveToPositionSeqAction>},
    {"MoveToAnimoAction", &Make<cl_MoveToAnimoSeqAction>},
    {"AutoInteractionAction", &Make<cl_AutoInteractionSeqAction>},
    {"InteractAction", &Make<cl_InteractSeqAction>},
    {"ScriptAction", &MakeInMode<cl_ScriptSeqAction, false>},
    {"VrelScriptAction", &MakeInMode<cl_ScriptSeqAction, true>},
    {"StubAction", &Make<cl_StubSeqAction>},
    {"MarkerAction", &Make<cl_MarkerSeqAction>},
    {"GoToAction", &Make<cl_GoToSeqAction>},
    {"PlayAnimationAction", &Make<cl_PlayAnimationAction>},
    {"PlayItemAnimationAction", &Make<cl_PlayAnimationAction>},
    {"PlayCharacterAnimationAction", &Make<cl_PlayAnimationAction>},
    {"PlaySoundAction", nullptr},
    {"FadePatchAction", &Make<cl_FadePatchAction>},
    {"FadeObjectAction", &Make<cl_FadeObjectAction>},
    {"StopSoundAction", nullptr},
    {"CameraControlAction", &Make<cl_CameraControlAction>},
    {"WaitAction", &Make<cl_WaitAction>},
    {"LogicalAndAction", &Make<cl_LogicalAndSeqAction>},
    {"VisualStateAction", &Make<cl_VisualStateSeqAction>},
    {"PlaceAction", &Make<cl_PlaceAction>},
    {"PlaceAtAnimoAction", &Make<cl_PlaceAtAnimoAction>},
    {"SpeachPositionAction", nullptr},
    {"EyeSweepAction", &Make<cl_EyeSweepAction>},
    {"FadeFromBlackAction", &Make<cl_FadeFromBlackAction>},
    {"FadeToBlackAction", &Make<cl_FadeToBlackAction>},
    {"ConditionAction", &MakeInMode<cl_ConditionSeqAction, false>},
    {"VrelConditionAction", &MakeInMode<cl_ConditionSeqAction, true>},
    {"PlayMovieAction", nullptr},
};

// Gives null both for a name without a row and for a row whose creator is null, so callers cannot
// tell the two apart. "PlaySoundAction" stops at its row and returns null; "playsoundaction" runs
// through the whole table, as case counts.
Creator FindCreator(const char* type)
{
    for (const st_ActionType& entry : kActionTypes)
    {
        if (std::strcmp(entry.name, type) == 0)
            return entry.create;
    }
    return nullptr;
}
} // namespace

namespace seqfactory
{
// The result comes from new as a raw pointer, so the caller must take ownership of it.
cl_SeqAction* CreateAction(const pugi::xml_node& element)
{
    const pugi::xml_attribute type = element.attribute("type");
    // Tests that the attribute exists, not that it has text: type="" passes here, matches no row
    // and ends in the log message below.
    if (!type)
        return nullptr;
    if (Creator create = FindCreator(type.value()))
        return create(element);
    VREL_LOG_AT(LOG_ERROR, "cl_SequencePool::ActionFromNode",
                "Failed to create SequenceAction. Requested type '%s' is unknown!", type.value());
    return nullptr;
}

// Unlike the overload above, this one logs nothing, so a caller that wants a failure noticed must
// check for null.
cl_SeqAction* CreateAction(const Ogre::String& type)
{
    Creator create = FindCreator(type.c_str());
    // The empty node is a null element, for which the cl_SeqAction constructor leaves id and
    // condition empty.
    return create ? create(pugi::xml_node()) : nullptr;
}
} // namespace seqfactory
