/*
 * Supplies the object side of the fade: Apply finds the scene object and sets the alpha, and the
 * base class drives the timing and decides what a missing object means.
 */
#include "assets/sequences/actions/FadeObjectAction.h"

#include "assets/sequences/ISequenceStage.h"
#include "assets/sequences/IStageObject.h"
#include "assets/sequences/SeqXml.h"
#include "common/Logger.h"

cl_FadeObjectAction::cl_FadeObjectAction(const pugi::xml_node& element) : cl_BaseFadeAction(element)
{
    if (!element)
        return;
    seqxml::ReadString(element, "object", m_object);
    seqxml::ReadString(element, "submesh", m_slave);
    seqxml::ReadInt(element, "subEntity", m_subEntity);
    seqxml::ReadInt(element, "pass", m_pass);
    seqxml::ReadInt(element, "textureUnit", m_textureUnit);
}

bool cl_FadeObjectAction::Apply(float alpha) const
{
    // Looked up by name on each call and never kept, so an object removed during the fade gives
    // false here, which ends the fade.
    ISequenceStage* stage = GetStage();
    IStageObject* object = stage ? stage->FindSceneObject(m_object) : nullptr;
    if (!object)
        return false;
    // The indices are read as int and narrowed to 16 bits, so they must lie between 0 and 65535;
    // -1 would turn into 65535.
    object->SetSlaveAlpha(m_slave, static_cast<Ogre::uint16>(m_subEntity), static_cast<Ogre::uint16>(m_pass),
                          static_cast<Ogre::uint16>(m_textureUnit), alpha);
    // True only says that the object was found, not that the slave mesh or the indices matched
    // anything.
    return true;
}

void cl_FadeObjectAction::LogMissing() const
{
    VREL_LOG_AT(LOG_ERROR, "cl_FadeObjectAction::Start", "unable to fade object with name %s. Object was not found!",
                m_object.c_str());
}

void cl_FadeObjectAction::WriteTarget(pugi::xml_node& element) const
{
    seqxml::SetString(element, "object", m_object);
    seqxml::SetString(element, "submesh", m_slave);
    seqxml::SetString(element, "subEntity", std::to_string(m_subEntity));
    seqxml::SetString(element, "pass", std::to_string(m_pass));
    seqxml::SetString(element, "textureUnit", std::to_string(m_textureUnit));
}
