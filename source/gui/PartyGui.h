#pragma once
/**
 * The HUD's party panel: one portrait per party member in the top-left
 * corner, the controlled character's marked ("_active") and the one under
 * the pointer lit ("_selected"); shown only while the party has two or more
 * members. The HUD owns and places it and asks it for the member under the
 * pointer; the game components activate the clicked member. It listens to
 * the party and to the game components.
 */
#include "gamecomponents/IGameComponentListener.h"
#include "gamecomponents/IPartyListener.h"

#include <OgrePrerequisites.h>

#include <vector>

namespace Ogre
{
class Overlay;
class OverlayContainer;
}  // namespace Ogre
class cl_Party;

/** One member's portrait; its element bears the character's id. */
struct st_PartyIcon
{
    Ogre::String characterId;
    Ogre::String tag;
    Ogre::OverlayContainer* element = nullptr;
    /** The controlled character. */
    bool active = false;
    bool hovered = false;
};

class cl_PartyGui : public IPartyListener, public IGameComponentListener
{
public:
    /** A sixteenth of the screen's width. */
    static constexpr float ICON_WIDTH = 0.0625f;

    cl_PartyGui();
    ~cl_PartyGui() override;
    cl_PartyGui(const cl_PartyGui&) = delete;
    cl_PartyGui& operator=(const cl_PartyGui&) = delete;

    /** Tests hand their own; null: the game components' party. */
    void SetParty(cl_Party* party) { m_partySource = party; }

    /** Creates "_party_container" in the overlay, joins the listener lists and shows the members. */
    void Init(Ogre::Overlay* overlay);
    /** Undoes Init; nothing when Init never ran. */
    void Shutdown();
    /** The container's place and size (relative units) and the viewport's aspect, from the HUD's layout. */
    void SetLayout(float x, float y, float width, float height, float viewportAspect);
    /** Places the portraits from the left, each with its material; the container shows with two or more. */
    void Layout();
    /** The member whose portrait holds the point (it lights up), "" for none or while hidden. */
    Ogre::String GetMemberAt(float x, float y);
    /** The portraits of the party's members, in the game state's order. */
    void Rebuild();
    /** The HUD's reset and a chapter's loading: the container hides until the next layout. */
    void HideContainer();
    /** The HUD's show: the container shows exactly with two or more members. */
    void ShowContainerByMembers();

    bool IsContainerShown() const { return m_containerShown; }
    const std::vector<st_PartyIcon>& GetIcons() const { return m_icons; }
    const Ogre::String& GetCurrentCharacterId() const { return m_currentCharacterId; }
    Ogre::OverlayContainer* GetContainer() const { return m_container; }

    /**
     * "icon_" + id, "_" + tag with a tag, then "_active" when active, else
     * "_selected" when hovered. Made in "GAMEDATA" (unlit, no depth writing,
     * alpha blended, the texture of its name + ".tga") when it does not exist.
     */
    static Ogre::String GetPartyIconMaterial(const Ogre::String& id, const Ogre::String& tag, bool active,
                                             bool hovered);

    // IPartyListener
    void OnMemberAdded(const Ogre::String& characterId) override;
    void OnMemberRemoved(const Ogre::String& characterId) override;
    void OnPartyChanged() override;
    // IGameComponentListener
    void OnHoveredItemChanged(cl_ItemAsset*) override {}
    void OnHeldItemChanged(cl_ItemAsset*) override {}
    void OnCurrentCharacterChanged(const Ogre::String& characterId) override;

private:
    cl_Party* Party() const;
    void AddIcon(const Ogre::String& characterId);
    void RemoveIcon(const Ogre::String& characterId);
    void ClearIcons();
    void ReadCurrentCharacter();
    void ShowContainer(bool shown);

    cl_Party* m_partySource = nullptr;
    cl_Party* m_joinedParty = nullptr;
    bool m_joinedGame = false;
    Ogre::Overlay* m_overlay = nullptr;
    Ogre::OverlayContainer* m_container = nullptr;
    std::vector<st_PartyIcon> m_icons;
    Ogre::String m_currentCharacterId;
    bool m_containerShown = true;
    float m_x = 0.0f;
    float m_y = 0.0f;
    float m_viewportAspect = 4.0f / 3.0f;
};
