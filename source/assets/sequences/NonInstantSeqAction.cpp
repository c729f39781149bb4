#include "assets/sequences/NonInstantSeqAction.h"

#include "assets/sequences/SeqXml.h"
#include "common/Logger.h"

cl_NonInstantSeqAction::cl_NonInstantSeqAction(const pugi::xml_node& element)
    : cl_SeqAction(element)
{
    if (element)
        seqxml::ReadString(element, "syncgroup", m_syncGroup);
}

void cl_NonInstantSeqAction::Prepare()
{
    if (m_syncGroup.empty())
        return;
    if (cl_SyncManager* sync = cl_SyncManager::GetSingletonPtr())
    {
        ReleaseSyncToken(); // a token left from an earlier run goes back first
        m_syncToken = sync->GetToken(m_syncGroup);
    }
}

void cl_NonInstantSeqAction::Finish(bool aborted)
{
    ReleaseSyncToken();
}

void cl_NonInstantSeqAction::ReleaseSyncToken()
{
    cl_SyncManager* sync = cl_SyncManager::GetSingletonPtr();
    if (sync && !m_syncToken.IsEmpty())
        sync->ReleaseToken(m_syncToken);
    m_syncToken.Clear();
}

void cl_NonInstantSeqAction::WriteXml(pugi::xml_node& element) const
{
    cl_SeqAction::WriteXml(element);
    if (!m_syncGroup.empty())
        seqxml::SetString(element, "syncgroup", m_syncGroup);
}

void cl_NonInstantSeqAction::TimeOut(float seconds)
{
    const Ogre::String type = GetTypeName();
    if (seconds != 0.0f)
        VREL_LOG_AT(LOG_WARNING, "cl_NonInstantSeqAction::TimeOut",
                    "The '%s' Action with the Id '%s' suffered a TimeOut after %f seconds.",
                    type.c_str(), m_id.c_str(), static_cast<double>(seconds));
    else
        VREL_LOG_AT(LOG_WARNING, "cl_NonInstantSeqAction::TimeOut",
                    "The '%s' Action with the Id '%s' suffered a TimeOut.", type.c_str(),
                    m_id.c_str());
    OnDone(IActionInitiator::DONE_ABORTED_WHILE_PROCESSING);
}
