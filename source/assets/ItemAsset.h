#pragma once
/**
 * A thing in a location that the player can look at, use, pick up or use
 * other things on. Everything that changes while the game runs lives in its
 * item state in the game-state document: interaction mode and flags, visual
 * state, current scene, hover texts and the sequence of each interaction.
 */
#include "assets/Asset.h"

#include <pugixml.hpp>

class cl_ItemAsset : public cl_Asset
{
public:
    /** The item cannot be interacted with or examined. */
    static constexpr int FLAG_NO_INTERACTION = 0x10000;
    /** The item shows no hover text. */
    static constexpr int FLAG_NO_MOUSEOVER = 0x20000;

    Ogre::String GetTypeName() const override { return "item"; }
    void BindGameState(cl_GameState& gameState) override;
    Ogre::String GetThingType() const override { return "item"; }

    virtual Ogre::String GetCurrentMouseOverTextId(const cl_Asset* heldItem) const;
    virtual Ogre::String GetInteractionSequence(const Ogre::String& mode) const;

    Ogre::String GetInteractionMode() const;
    void SetInteractionMode(const Ogre::String& mode);
    Ogre::String GetVisualisation() const;
    void SetVisualisation(const Ogre::String& name);
    Ogre::String GetCurrentScene() const;
    void SetCurrentScene(const Ogre::String& sceneId);
    int GetInteractionFlags() const;
    void SetInteractionFlags(int flags);
    Ogre::String GetNameRef() const;
    void SetNameRef(const Ogre::String& textId);
    bool IsInteractive() const;

    void SetInteractionSequence(const Ogre::String& mode, const Ogre::String& sequenceId);
    Ogre::String GetUsedBySequence(const cl_Asset* heldItem) const;
    void SetUsedByInteractionSequence(const Ogre::String& heldItemId, const Ogre::String& sequenceId,
                                      const Ogre::String& condition);
    void SetMouseOverText(const Ogre::String& textId, const Ogre::String& heldItemId,
                          const Ogre::String& condition);

    pugi::xml_node GetStateElement() const { return m_stateElement; }

protected:
    Ogre::String GetStateAttribute(const char* name) const;
    void SetStateAttribute(const char* name, const Ogre::String& value);

    pugi::xml_node m_stateElement;
};
