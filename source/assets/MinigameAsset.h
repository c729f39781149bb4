#pragma once
/**
 * A minigame as the game's data names it, with the events it may send.
 */
#include "assets/Asset.h"

#include <vector>

class cl_MinigameAsset : public cl_Asset
{
public:
    Ogre::String GetTypeName() const override { return "minigame"; }
    virtual void AddPossibleEvent(const Ogre::String& name) { m_possibleEvents.push_back(name); }
    void ClearPossibleEvents() { m_possibleEvents.clear(); }
    const std::vector<Ogre::String>& GetPossibleEvents() const { return m_possibleEvents; }

private:
    std::vector<Ogre::String> m_possibleEvents;
};
