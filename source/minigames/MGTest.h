#pragma once
/**
 * The developers' object viewer (built-in "minigames_test"), full screen:
 * one object at a time (a test plane or a mesh of the element's "object"
 * list) under one light, with every material or texture the render engine
 * knows listed ten to a page, filtered by resource group, to put on it.
 * The pointer turns the object; keys move it and the light, change the
 * ambient light and pick the object; EXIT or Escape leave. It sends no
 * events and changes no game state.
 */
#include "minigames/FullscreenMinigame.h"

#include <OgreColourValue.h>
#include <OgreMaterial.h>
#include <OgreResourceManager.h>
#include <OgreString.h>
#include <OgreVector.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace Ogre
{
class Entity;
class Overlay;
class OverlayContainer;
class OverlayElement;
}

/** Resources of the material or texture manager in the group; "" and "ALL" count every one. */
uint32_t CountMaterialsInGroup(const Ogre::String& group);
uint32_t CountTexturesInGroup(const Ogre::String& group);

class cl_MGTest : public cl_FullscreenMinigame
{
public:
    static constexpr uint16_t PAGE_SIZE = 10;
    static constexpr float CHAR_HEIGHT = 0.0375f;

    cl_MGTest();
    ~cl_MGTest() override;

    bool Update(float seconds) override { return true; }
    void OnMouseMoved(float x, float y) override;
    void OnMousePressed(float x, float y, int button) override;
    void OnMouseReleased(float x, float y, int button) override { m_dragging = false; }
    void OnKeyPressed(int key) override;
    /** No cheat here. */
    void OnKeyReleased(int key) override {}
    /** Appends the "objfile" of every "object" child; a file already listed is warned of and not added again. */
    void FromXml(pugi::xml_node element) override;
    void Start(const Ogre::String& name) override;
    void Stop() override;

    // The screen's fixed regions (x, y from 0 to 1, y down).
    static bool InModeButton(float x, float y) { return x > 0.75f && y > 0.95f; }
    static bool InExitButton(float x, float y) { return x < 0.1f && y > 0.95f; }
    static bool InAlphaButton(float x, float y) { return x > 0.9f && y < 0.05f; }
    static bool InAlphaHover(float x, float y) { return x > 0.85f && y < 0.05f; }
    /** The first of the five page numbers shown on page currentPage (from 0) of pages. */
    static unsigned FirstPageNumber(unsigned currentPage, unsigned pages);
    /** The ambient light a tenth darker (never below 0) or brighter, while its red is above 0.01 or below 0.99; alpha as it is. */
    static Ogre::ColourValue DarkerAmbient(const Ogre::ColourValue& ambient);
    static Ogre::ColourValue BrighterAmbient(const Ogre::ColourValue& ambient);

    // What the screen shows, for tests.
    const std::vector<Ogre::String>& GetObjectFiles() const { return m_objectFiles; }
    uint16_t GetCurrentPage() const { return m_currentPage; }
    bool IsMaterialMode() const { return m_materialMode; }
    bool IsAlphaBlend() const { return m_alphaBlend; }
    bool IsDragging() const { return m_dragging; }
    uint16_t GetCurrentEntity() const { return m_currentEntity; }
    uint16_t GetEntityCount() const { return m_entityCount; }
    /** The captions of the name buttons, the shown page numbers ("" for hidden ones), and the info text. */
    std::vector<Ogre::String> GetListCaptions() const;
    std::vector<Ogre::String> GetPageNumbers() const;
    Ogre::String GetInfoCaption() const;
    /** The alpha button's top colour (normal, hovered or selected). */
    Ogre::ColourValue GetAlphaButtonColour() const;
    Ogre::ColourValue GetAmbientLight() const;
    /** The group buttons' captions, "ALL" first. */
    std::vector<Ogre::String> GetGroupCaptions() const;
    /** Chooses the group button of the caption, as a press on it does; false when there is none. */
    bool SelectGroupByName(const Ogre::String& group);
    /** The material on the object shown. */
    Ogre::String GetShownMaterial() const;

private:
    using Iterator = Ogre::ResourceManager::ResourceMapIterator;

    void CreateTestMaterials();
    void CreateObjects();
    void ResetObjectNode();
    void CreateListButtons();
    void CreatePageNumberButtons();
    void CreateGroupButtons();
    void DestroyButtons();
    Ogre::OverlayElement* ListEntryAt(float x, float y) const;
    Ogre::OverlayElement* PageButtonAt(float x, float y) const;
    Ogre::OverlayElement* GroupButtonAt(float x, float y) const;
    void ShowMaterial(const Ogre::String& name, bool filterByGroup);
    void ShowTexture(const Ogre::String& name, bool filterByGroup);
    void MarkShownEntry();
    void ApplyAlphaMode();
    void ToggleMode();
    void SelectGroup(Ogre::OverlayElement* element);
    void OnPageButton(Ogre::OverlayElement* element);
    void FillListPage();
    void UpdatePageButtons();
    void MoveObject(const Ogre::Vector3& by);
    void MoveLight(const Ogre::Vector3& by);
    void SetLightMarkerVisible(bool visible);

    Ogre::OverlayElement* MakeText(const Ogre::String& name, float x, float y, const Ogre::String& caption,
                                   bool button);
    void SetCaption(Ogre::OverlayElement* element, const Ogre::String& caption);
    bool Passes(const Ogre::ResourcePtr& resource) const;
    /** Takes the next resource of the iterator (past those the group filter rejects); null at its end. */
    Ogre::ResourcePtr Take(Iterator& iterator, bool filterByGroup) const;
    std::unique_ptr<Iterator> NewIterator(bool materials) const;

    Ogre::Overlay* m_screenOverlay = nullptr;
    Ogre::OverlayContainer* m_screenPanel = nullptr;
    Ogre::OverlayElement* m_infoText = nullptr;
    Ogre::OverlayElement* m_toggleButton = nullptr;
    Ogre::OverlayElement* m_exitButton = nullptr;
    Ogre::OverlayElement* m_alphaButton = nullptr;
    Ogre::MaterialPtr m_testMaterial;
    std::vector<Ogre::OverlayElement*> m_listEntries;
    /** [0] back, [1] forward, [2] to [6] the page numbers. */
    std::vector<Ogre::OverlayElement*> m_pageButtons;
    /** [0] "ALL", then one per resource group. */
    std::vector<Ogre::OverlayElement*> m_groupButtons;
    Ogre::OverlayElement* m_hoveredElement = nullptr;
    Ogre::OverlayElement* m_selectedGroup = nullptr;
    /** The selected group button's caption, the list's filter. */
    Ogre::String m_selectedGroupName = "ALL";
    uint16_t m_currentPage = 0;
    uint16_t m_pageSize = PAGE_SIZE;
    uint32_t m_textureCount = 0;
    uint32_t m_materialCount = 0;
    std::vector<Ogre::String> m_objectFiles;
    std::vector<Ogre::Entity*> m_objectEntities;
    uint16_t m_entityCount = 0;
    uint16_t m_currentEntity = 0;
    std::unique_ptr<Iterator> m_materialIterator;
    std::unique_ptr<Iterator> m_textureIterator;
    bool m_materialMode = true;
    bool m_alphaBlend = false;
    bool m_dragging = false;
    float m_lastX = 0.0f;
    float m_lastY = 0.0f;
    bool m_lightMarkerVisible = true;
    bool m_running = false;
};
