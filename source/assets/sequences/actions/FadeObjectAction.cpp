#include "assets/sequences/actions/FadeObjectAction.h"

#include "assets/sequences/ISequenceStage.h"
#include "assets/sequences/IStageObject.h"
#include "assets/sequences/SeqXml.h"
#include "assets/sequences/actions/FadePatchAction.h"
#include "common/Logger.h"

cl_FadeObjectAction::cl_FadeObjectAction(const pugi::xml_node& element) : cl_SeqAction(element)
{
    if (!element)
        return;
    seqxml::ReadString(element, "object", m_object);
    seqxml::ReadString(element, "submesh", m_slave);
    seqxml::ReadInt(element, "subEntity", m_subEntity);
    seqxml::ReadInt(element, "pass", m_pass);
    seqxml::ReadInt(element, "textureUnit", m_textureUnit);
    seqxml::ReadFloat(element, "startalpha", m_startAlpha);
    seqxml::ReadFloat(element, "endalpha", m_endAlpha);
    seqxml::ReadFloat(element, "fadetime", m_fadeTime);
}

bool cl_FadeObjectAction::Apply(float alpha) const
{
    ISequenceStage* stage = GetStage();
    IStageObject* object = stage ? stage->FindSceneObject(m_object) : nullptr;
    if (!object)
        return false;
    object->SetSlaveAlpha(m_slave, static_cast<Ogre::uint16>(m_subEntity), static_cast<Ogre::uint16>(m_pass),
                          static_cast<Ogre::uint16>(m_textureUnit), alpha);
    return true;
}

void cl_FadeObjectAction::Start()
{
    NotifyStarted();
    m_elapsed = 0.0f;
    m_running = Apply(m_startAlpha);
    if (m_running)
        return;
    VREL_LOG_AT(LOG_ERROR, "cl_FadeObjectAction::Start", "unable to fade object with name %s. Object was not found!",
                m_object.c_str());
    Done(true); // nothing to wait for
}

void cl_FadeObjectAction::Update(float dt)
{
    if (!m_running)
        return;
    m_elapsed += dt;
    const bool present = Apply(FadeAlpha(m_startAlpha, m_endAlpha, m_elapsed, m_fadeTime));
    if (present && m_elapsed < m_fadeTime)
        return;
    m_running = false;
    Done(true);
}

void cl_FadeObjectAction::WriteXml(pugi::xml_node& element) const
{
    cl_SeqAction::WriteXml(element);
    seqxml::SetString(element, "object", m_object);
    seqxml::SetString(element, "submesh", m_slave);
    seqxml::SetString(element, "subEntity", std::to_string(m_subEntity));
    seqxml::SetString(element, "pass", std::to_string(m_pass));
    seqxml::SetString(element, "textureUnit", std::to_string(m_textureUnit));
    seqxml::SetFloat(element, "startalpha", m_startAlpha);
    seqxml::SetFloat(element, "endalpha", m_endAlpha);
    seqxml::SetFloat(element, "fadetime", m_fadeTime);
}
