#pragma once
/**
 * The base of every action that hands its work to a performer (a
 * character, the camera, a patch animation) and finishes when the
 * performer reports back: it is the performer's initiator, takes a token
 * of its "syncgroup" so that the actions of one group start together, and
 * ends on a time-out as if the performer had aborted. Each run hands the
 * performer an initiator of its own, so that a report of an earlier run
 * (after a reset and a restart) reaches nothing.
 */
#include "assets/ISyncedActionInitiator.h"
#include "assets/sequences/SeqAction.h"

#include <memory>
#include <vector>

class IStageCharacter;

class cl_NonInstantSeqAction : public cl_SeqAction, public ISyncedActionInitiator
{
public:
    /** The base, then the attribute "syncgroup". */
    explicit cl_NonInstantSeqAction(const pugi::xml_node& element);
    /**
     * Initiators a performer still holds outlive the action and report to
     * nothing; each is freed when its performer reports or lets it go.
     */
    ~cl_NonInstantSeqAction() override;

    /** Initiators of deleted actions that performers still hold. */
    static size_t CountOrphanedInitiators();

    /** A new run: the initiator of the last one reports to nothing from here on. */
    void Reset() override;

    /** Takes a token of the sync group when there is one. */
    void Prepare() override;
    /** Gives the sync token back. */
    void Finish(bool aborted) override;
    void WriteXml(pugi::xml_node& element) const override;

    /** The performer has started: the action's listeners hear it. */
    void OnActionStarted() override { NotifyStarted(); }
    SyncToken GetSyncToken() override { return m_syncToken; }
    /** Logs the time-out, then ends as the performer's OnDone (1) would. */
    void TimeOut(float seconds) override;
    Ogre::String GetInitiatorName() override { return m_id; }

    const Ogre::String& GetSyncGroup() const { return m_syncGroup; }

protected:
    void ReleaseSyncToken();
    /**
     * The initiator to hand a performer in this run: it passes reports on to
     * this action while the run lasts and drops them after the next reset.
     */
    ISyncedActionInitiator* RunInitiator();
    /** This run's initiator when one was handed out, else null. */
    ISyncedActionInitiator* HandedInitiator() const;
    /** The performer let go of this run's initiator without a report. */
    void RunInitiatorDropped();
    /**
     * Stops the character's current action when this run's initiator still
     * holds it; the character goes idle without calling the action back.
     */
    void StopRunOn(IStageCharacter* character);

    Ogre::String m_syncGroup;
    SyncToken m_syncToken;

private:
    class cl_RunInitiator;

    /** The initiators of this and earlier runs; one whose report has come is used again. */
    std::vector<std::unique_ptr<cl_RunInitiator>> m_runInitiators;
    cl_RunInitiator* m_runInitiator = nullptr;
};
