#pragma once
/**
 * Walks a character ("movingchar") to the start point of one of its
 * animations ("animationname"), exactly or loosely ("exactMatch").
 */
#include "assets/sequences/NonInstantSeqAction.h"

class cl_MoveToAnimoSeqAction : public cl_NonInstantSeqAction
{
public:
    explicit cl_MoveToAnimoSeqAction(const pugi::xml_node& element);

    Ogre::String GetTypeName() const override { return "MoveToAnimoAction"; }
    void Skip() override {}
    void Start() override;
    void Finish(bool aborted) override;
    void WriteXml(pugi::xml_node& element) const override;

    void OnDone(int code) override;

private:
    void LogFailure(const char* function) const;

    Ogre::String m_animationName;
    Ogre::String m_movingCharacter;
    bool m_exactMatch = true;
};
