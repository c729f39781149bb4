#pragma once
/**
 * The base of every action that hands its work to a performer (a
 * character, the camera, a patch animation) and finishes when the
 * performer reports back: it is the performer's initiator, takes a token
 * of its "syncgroup" so that the actions of one group start together, and
 * ends on a time-out as if the performer had aborted.
 */
#include "assets/ISyncedActionInitiator.h"
#include "assets/sequences/SeqAction.h"

class cl_NonInstantSeqAction : public cl_SeqAction, public ISyncedActionInitiator
{
public:
    /** The base, then the attribute "syncgroup". */
    explicit cl_NonInstantSeqAction(const pugi::xml_node& element);

    /** Takes a token of the sync group when there is one. */
    void Prepare() override;
    /** Gives the sync token back. */
    void Finish(bool aborted) override;
    void WriteXml(pugi::xml_node& element) const override;

    SyncToken GetSyncToken() override { return m_syncToken; }
    /** Logs the time-out, then ends as the performer's OnDone (1) would. */
    void TimeOut(float seconds) override;
    Ogre::String GetInitiatorName() override { return m_id; }

    const Ogre::String& GetSyncGroup() const { return m_syncGroup; }

protected:
    void ReleaseSyncToken();

    Ogre::String m_syncGroup;
    SyncToken m_syncToken;
};
