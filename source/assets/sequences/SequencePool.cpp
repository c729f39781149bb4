/*
 * Builds sequences from XML elements or for a click, and writes them back to XML. UpdateAsset
 * empties the sequence, adds its actions and then links them, either by the chain that a plain
 * list implies or by the triggers of a "vrelstructure", which find their actions by id. Content
 * taken from a sequence that had started goes to the retired lists and lives until the pool is
 * cleared or destroyed. Click sequences are kept apart in m_built and are deleted by a later build
 * once finished, or with the pool.
 */
#include "assets/sequences/SequencePool.h"

#include "assets/sequences/ISequenceObserver.h"
#include "assets/sequences/SeqAction.h"
#include "assets/sequences/SeqActionFactory.h"
#include "assets/sequences/SeqXml.h"
#include "assets/sequences/SequenceAsset.h"
#include "assets/sequences/SuccessActionTrigger.h"
#include "assets/sequences/TimelineActionTrigger.h"
#include "common/Logger.h"

#include <algorithm>

namespace
{
// Makes "to" follow the end of "from". The caller passes the new trigger to AddTrigger, which
// makes the sequence its owner.
cl_TimelineActionTrigger* Chain(cl_SeqAction* from, cl_SeqAction* to)
{
    cl_TimelineActionTrigger* trigger =
        new cl_TimelineActionTrigger(cl_TimelineActionTrigger::FLAGS_ON_END);
    trigger->AddInput(from);
    trigger->AddOutput(to);
    return trigger;
}

// Two of these on one condition, one with true and one with false, form the two ways out of it.
cl_SuccessActionTrigger* Branch(cl_SeqAction* condition, cl_SeqAction* to, bool onSuccess)
{
    cl_SuccessActionTrigger* trigger = new cl_SuccessActionTrigger(onSuccess);
    trigger->AddInput(condition);
    trigger->AddOutput(to);
    return trigger;
}

/** The sequence's action that a trigger's link names in the attribute; null, with an error, for none. */
cl_SeqAction* LinkedAction(cl_SequenceAsset* sequence, pugi::xml_node link, const char* attribute)
{
    const Ogre::String actionId = seqxml::GetString(link, attribute);
    // When several actions share the id, the link goes to the one added first.
    cl_SeqAction* action = sequence->FindAction(actionId);
    if (!action)
        VREL_LOG_AT(LOG_ERROR, "cl_SequencePool::TriggerFromNode", "Action with id '%s' not found in sequence '%s'",
                    actionId.c_str(), sequence->GetId().c_str());
    return action;
}
} // namespace

cl_SequencePool::~cl_SequencePool()
{
    // These sequences are held in m_built alone, so emptying the pool's own assets does not delete
    // them.
    for (cl_SequenceAsset* sequence : m_built)
        delete sequence;
    m_built.clear();
    cl_AssetPool::Clear();
    DeleteRetired();
}

void cl_SequencePool::Clear()
{
    // Sequences in m_built stay alive here, so a click sequence can outlast a cleared pool.
    cl_AssetPool::Clear();
    DeleteRetired();
}

void cl_SequencePool::DeleteRetired()
{
    for (cl_BaseActionTrigger* trigger : m_retiredTriggers)
        delete trigger;
    for (cl_SeqAction* action : m_retiredActions)
        delete action;
    // The lists must be emptied, because the pool can be cleared again and would otherwise delete
    // the same objects twice.
    m_retiredTriggers.clear();
    m_retiredActions.clear();
}

void cl_SequencePool::SetStage(ISequenceStage* stage)
{
    m_stage = stage;
    // The cast relies on the pool holding nothing but sequences, which is what CreateAsset makes.
    // The stored stage serves sequences created later.
    for (auto& entry : m_assets)
        static_cast<cl_SequenceAsset*>(entry.second)->SetStage(stage);
    for (cl_SequenceAsset* sequence : m_built)
        sequence->SetStage(stage);
}

cl_Asset* cl_SequencePool::CreateAsset(pugi::xml_node element)
{
    return CreateSequence(element);
}

cl_SequenceAsset* cl_SequencePool::CreateSequence(const pugi::xml_node& element)
{
    cl_SequenceAsset* sequence = new cl_SequenceAsset();
    sequence->SetStage(m_stage);
    if (element)
    {
        // The id is set before the content is read, because the messages logged on the way name
        // the sequence by it.
        sequence->SetId(seqxml::GetString(element, "id"));
        UpdateAsset(sequence, element);
    }
    return sequence;
}

cl_SeqAction* cl_SequencePool::ActionFromNode(const pugi::xml_node& element) const
{
    return seqfactory::CreateAction(element);
}

void cl_SequencePool::UpdateAsset(cl_Asset* asset, pugi::xml_node element)
{
    cl_SequenceAsset* sequence = dynamic_cast<cl_SequenceAsset*>(asset);
    if (!sequence)
        return;
    // The abort has to come before the content is taken away, since Abort calls Finish on the
    // actions the sequence still holds.
    if (sequence->IsRunning())
    {
        if (ISequenceObserver* player = sequence->GetObserver())
            player->AbortSequence(sequence);
        else
            sequence->Abort();
    }
    // IsStarted stays true after the end until a Reset, so the content of a finished sequence is
    // retired too. Content that was never started is deleted at once.
    if (sequence->IsStarted())
        sequence->DetachContent(m_retiredActions, m_retiredTriggers);
    else
        sequence->Clear();
    // The old start id belongs to the replaced content, and ReadStructure sets a new one only when
    // the element gives it.
    sequence->SetStartId("");

    bool unknown = false;
    const pugi::xml_node structure = element.child("vrelstructure");
    // The actions are added in both cases; with a structure only the implied links are left out.
    LinkPlainList(sequence, element, !structure, unknown);
    if (unknown)
        VREL_LOG_AT(LOG_WARNING, "cl_SequencePool::UpdateAsset",
                    "Sequence '%s' might not run properly because it's containing one ore more "
                    "unknown actions.",
                    sequence->GetId().c_str());
    // This must follow LinkPlainList, because triggers look up their actions in the sequence by
    // id.
    if (structure)
        ReadStructure(sequence, structure);
}

void cl_SequencePool::LinkPlainList(cl_SequenceAsset* sequence, const pugi::xml_node& element,
                                    bool chained, bool& unknown)
{
    cl_SeqAction* previous = nullptr;
    for (pugi::xml_node node = element.child("action"); node; node = node.next_sibling("action"))
    {
        cl_SeqAction* action = ActionFromNode(node);
        if (!action)
        {
            unknown = true; // the chain goes around the missing action
            continue;
        }
        sequence->AddAction(action);
        // For the list A, C, X, Y, Z with C a condition, the links are A to C, C to X on success,
        // X to Y, C to Y on failure, and Y to Z. X and Y are both handled in this pass. If Y is a
        // condition itself, the next pass branches from it.
        if (chained && previous && previous->GetTypeName() == "ConditionAction")
        {
            // X runs when the condition C succeeds; Y after X, or at once when C fails.
            cl_SeqAction* condition = previous;
            sequence->AddTrigger(Branch(condition, action, true));
            previous = action;
            const pugi::xml_node next = node.next_sibling("action");
            // With X last in the list there is nothing to run on failure, so the condition gets
            // its success branch alone.
            if (!next)
                break;
            // Moves the loop on to Y, so that its own step goes to the element after Y and Y is
            // not added twice.
            node = next;
            cl_SeqAction* after = ActionFromNode(next);
            if (!after)
            {
                unknown = true;
                previous = nullptr; // a new, unlinked chain starts after it
                continue;
            }
            sequence->AddAction(after);
            sequence->AddTrigger(Chain(action, after));
            sequence->AddTrigger(Branch(condition, after, false));
            previous = after;
            continue;
        }
        if (chained && previous)
            sequence->AddTrigger(Chain(previous, action));
        previous = action;
    }
}

void cl_SequencePool::ReadStructure(cl_SequenceAsset* sequence, const pugi::xml_node& structure)
{
    const Ogre::String start = seqxml::GetString(structure, "start");
    // Without a start id, GetStartAction falls back to the first action.
    if (!start.empty())
        sequence->SetStartId(start);
    // An unknown trigger type comes back as null, which AddTrigger ignores, so the other triggers
    // are still read.
    for (pugi::xml_node node = structure.child("trigger"); node; node = node.next_sibling("trigger"))
        sequence->AddTrigger(TriggerFromNode(sequence, node));
}

cl_BaseActionTrigger* cl_SequencePool::TriggerFromNode(cl_SequenceAsset* sequence,
                                                       const pugi::xml_node& element) const
{
    const Ogre::String type = seqxml::GetString(element, "type");
    cl_BaseActionTrigger* trigger = nullptr;
    if (type == "OnStart")
        trigger = new cl_TimelineActionTrigger(cl_TimelineActionTrigger::FLAG_ON_START);
    else if (type == "OnDone")
        trigger = new cl_TimelineActionTrigger(cl_TimelineActionTrigger::FLAGS_ON_END);
    else if (type == "Delayed")
    {
        cl_TimelineActionTrigger* delayed =
            new cl_TimelineActionTrigger(cl_TimelineActionTrigger::FLAG_DELAYED);
        // A missing or unreadable "delay" leaves this at 0.
        float delay = 0.0f;
        seqxml::ReadFloat(element, "delay", delay);
        delayed->SetDelay(delay);
        trigger = delayed;
    }
    else if (type == "OnSuccess" || type == "OnFailed")
        trigger = new cl_SuccessActionTrigger(type == "OnSuccess");
    if (!trigger)
        return nullptr;

    Ogre::String id;
    // The id is set only when the attribute is there; otherwise the trigger keeps the one it was
    // constructed with.
    if (seqxml::ReadString(element, "id", id))
        trigger->SetId(id);
    // A link to an unknown action is logged and left out, while the trigger keeps its other links.
    for (pugi::xml_node input = element.child("input"); input; input = input.next_sibling("input"))
        if (cl_SeqAction* action = LinkedAction(sequence, input, "actionid"))
            trigger->AddInput(action);
    for (pugi::xml_node output = element.child("output"); output; output = output.next_sibling("output"))
        if (cl_SeqAction* action = LinkedAction(sequence, output, "listenerid"))
            trigger->AddOutput(action);
    return trigger;
}

void cl_SequencePool::WriteAsset(pugi::xml_node element, cl_Asset* asset)
{
    const cl_SequenceAsset* sequence = dynamic_cast<const cl_SequenceAsset*>(asset);
    if (!sequence)
        return;
    // The element may already have content. Its "action" children whose id matches no action of
    // the sequence stay, and the sequence's own actions are appended after them in order.
    seqxml::SetString(element, "id", sequence->GetId());
    seqxml::SetString(element, "hash", "");
    for (const cl_SeqAction* action : sequence->GetActions())
    {
        // An element without "id" counts as the empty id, so that an action
        // without one is not written twice.
        const Ogre::String id = action->GetId();
        for (pugi::xml_node node = element.child("action"); node;)
        {
            // Fetched before the removal, after which the node could not be used to go on.
            const pugi::xml_node next = node.next_sibling("action");
            if (id == node.attribute("id").value())
                element.remove_child(node);
            node = next;
        }
        pugi::xml_node written = element.append_child("action");
        action->WriteXml(written);
    }
    pugi::xml_node structure = element.child("vrelstructure");
    if (!structure)
        structure = element.append_child("vrelstructure");
    // An existing structure is emptied and reused, so that triggers and attributes from an earlier
    // write do not pile up beside the new ones.
    while (structure.first_child())
        structure.remove_child(structure.first_child());
    while (structure.first_attribute())
        structure.remove_attribute(structure.first_attribute());
    // The resolved start action is written, so a sequence without a start id gets its first action
    // named here.
    if (const cl_SeqAction* start = sequence->GetStartAction())
        seqxml::SetString(structure, "start", start->GetId());
    // The triggers made for a plain list are written as well. They have to be, since the
    // "vrelstructure" written here switches off the implied chain on the next read.
    for (const cl_BaseActionTrigger* trigger : sequence->GetTriggers())
    {
        pugi::xml_node written = structure.append_child("trigger");
        trigger->WriteXml(written);
    }
}

cl_SequenceAsset* cl_SequencePool::BuildInteractionSequence(bool walkFirst)
{
    // Deleting inside the predicate works because remove_if applies it exactly once to each
    // element. A pointer returned by an earlier call must not be used after this point if its
    // sequence has finished, which includes an aborted one.
    m_built.erase(std::remove_if(m_built.begin(), m_built.end(),
                                 [](cl_SequenceAsset* sequence) {
                                     // A sequence that was built but not yet started counts as
                                     // unfinished and is kept.
                                     if (!sequence->IsFinished())
                                         return false;
                                     delete sequence;
                                     return true;
                                 }),
                  m_built.end());
    cl_SequenceAsset* sequence = new cl_SequenceAsset();
    sequence->SetStage(m_stage);
    cl_SeqAction* interaction = seqfactory::CreateAction("AutoInteractionAction");
    if (walkFirst)
    {
        cl_SeqAction* walk = seqfactory::CreateAction("MoveToInteractionTargetAction");
        // While an interruptible action is activated, OnActivated leaves the interaction flag set,
        // so the walk does not end the interaction phase.
        walk->SetInterruptible(true);
        // The walk is added first because no start id is set, and GetStartAction then takes the
        // first action.
        sequence->AddAction(walk);
        sequence->AddAction(interaction);
        sequence->AddTrigger(Chain(walk, interaction));
    }
    else
        sequence->AddAction(interaction);
    // m_built keeps the ownership; the caller gets a pointer it must not delete.
    m_built.push_back(sequence);
    return sequence;
}
