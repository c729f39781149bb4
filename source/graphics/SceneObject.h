#pragma once
/**
 * What stands in a scene with a puppet: scene items and characters. Binds
 * the puppet to an asset reference, places its node (remembering the
 * placement before the last move), keeps a free focus node others aim at,
 * and writes the puppet's look into the game state. Sequences, commands and
 * picking find scene objects by id through the free functions below.
 */
#include "assets/sequences/IStageObject.h"
#include "graphics/items/VisualStateHolder.h"

#include <OgrePrerequisites.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <pugixml.hpp>

#include <set>

class cl_ControlledPuppet;
class cl_Puppet;
class cl_PuppetEventTrigger;
class IActionInitiator;

/** A parent node (or none), a position and an orientation relative to it. */
struct st_NodePlacement
{
    Ogre::SceneNode* parent = nullptr;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    Ogre::Quaternion orientation = Ogre::Quaternion::IDENTITY;

    bool operator==(const st_NodePlacement& other) const
    {
        return parent == other.parent && position == other.position && orientation == other.orientation;
    }
    bool operator!=(const st_NodePlacement& other) const { return !(*this == other); }
};

class cl_SceneObject : public cl_VisualStateHolder, public IStageObject
{
public:
    /** Makes and owns a controlled puppet named like the asset reference. */
    cl_SceneObject(Ogre::SceneManager* sceneManager, const Ogre::String& assetRef);
    /** Uses a puppet it does not own (never deleted, saved or picked). */
    cl_SceneObject(Ogre::SceneManager* sceneManager, cl_Puppet* puppet, const Ogre::String& assetRef);
    ~cl_SceneObject() override;

    virtual void WritePuppetStatus(pugi::xml_node element);
    /** One visual state for sequences and the holder alike ("" is "default"). */
    void SetVisualState(const Ogre::String& name) override { cl_VisualStateHolder::SetVisualState(name); }
    virtual void PlayAnimation(const Ogre::String& path, const Ogre::String& position, const Ogre::Vector3& offset,
                               const Ogre::Quaternion& orientation, IActionInitiator* initiator) = 0;
    virtual void PerformAnimation(const Ogre::String& path, IActionInitiator* initiator) = 0;
    virtual void AbortAnimation() = 0;
    virtual void Reset() = 0;
    virtual Ogre::SceneManager* GetSceneManager() const { return m_sceneManager; }
    virtual cl_Puppet* GetPuppet() const { return m_puppet; }
    Ogre::SceneNode* GetSceneNode() const override;
    void SetActive(bool active) override;
    virtual void SetScale(float scale);
    /** The material (autodetect group) on one sub-entity of the submesh; nothing when either is missing. */
    virtual void ChangeMaterial(const Ogre::String& subMesh, int subEntity, const Ogre::String& material);
    /** Below "_game" at the node's place; false for a null node or a scene without "_game". */
    bool SetLocation(Ogre::SceneNode* node) override;
    /** At the scene node of that name; a warning and false when there is none. */
    bool SetLocation(const Ogre::String& location) override;
    /** The current placement changes nothing (the previous one stays); a null parent detaches. */
    virtual bool SetLocation(const st_NodePlacement& placement);
    /** The placement form, for sequence actions. */
    void SetLocation(Ogre::SceneNode* parent, const Ogre::Vector3& position,
                     const Ogre::Quaternion& orientation) override;
    /** Brings the focus node up to date, for callers that read positions next. */
    void UpdateAttachment() override { UpdateFocusNode(); }
    /**
     * The target node at the animation's start. Without animation trees the
     * start is where the object stands.
     */
    Ogre::SceneNode* PlaceAnimationOrigin(const Ogre::String& animationName) override;
    virtual void WriteStatus(pugi::xml_node element);
    /** Submesh and hidden-slave looks, updated in place; nothing for a borrowed puppet. */
    virtual void SaveState(pugi::xml_node element);
    virtual void LoadState(pugi::xml_node element);

    Ogre::String GetAssetRef() const { return m_assetRef; }
    void SetAssetRef(const Ogre::String& assetRef) { m_assetRef = assetRef; }
    void SetFocusPoint(const Ogre::String& bone, const Ogre::String& slave);
    Ogre::String GetFocusBone() const { return m_focusBone; }
    Ogre::String GetFocusSlave() const { return m_focusSlave; }
    /** Brings the focus node to the puppet node or the focus bone; call before reading it. */
    void UpdateFocusNode();
    Ogre::SceneNode* GetFocusNode() const { return m_focusNode; }
    Ogre::SceneNode* GetTargetNode() const { return m_targetNode; }
    st_NodePlacement GetPlacement() const;
    /** Back to the placement before the last real move; false when already there. */
    bool ApplyStoredPlacement();
    const st_NodePlacement& GetPreviousPlacement() const { return m_previous; }
    void ChangeSlaveMaterial(const Ogre::String& slave, int subEntity, const Ogre::String& material);
    void SetSubMeshAlpha(int textureUnit, const Ogre::String& subMesh, int subEntity, int pass, float alpha);
    /** The same on a slave object's entity; nothing when the slave, sub-entity, pass or unit is missing. */
    void SetSlaveAlpha(const Ogre::String& slave, Ogre::uint16 subEntity, Ogre::uint16 pass, Ogre::uint16 textureUnit,
                       float alpha) override;
    void SetQueryFlags(Ogre::uint32 flags) override;
    void AddLightMask(unsigned mask);
    void RemoveLightMask(unsigned mask);
    bool IsPuppetBorrowed() const { return m_puppetBorrowed; }
    bool IsPersistent() const { return m_persistent; }
    void SetPersistent(bool persistent) { m_persistent = persistent; }
    cl_ControlledPuppet* GetControlledPuppet() const;
    cl_PuppetEventTrigger* GetEventTrigger() const { return m_eventTrigger; }

private:
    void CreateNodes();
    /** Moves the node to the placement and marks the puppet as moved. */
    void ApplyPlacement(const st_NodePlacement& placement);
    unsigned CurrentLightMask() const;

    cl_PuppetEventTrigger* m_eventTrigger = nullptr;
    Ogre::String m_focusBone;
    Ogre::String m_focusSlave;
    st_NodePlacement m_previous;
    cl_Puppet* m_puppet = nullptr;
    bool m_puppetBorrowed = false;
    Ogre::SceneManager* m_sceneManager = nullptr;
    Ogre::String m_assetRef;
    Ogre::SceneNode* m_focusNode = nullptr;
    Ogre::SceneNode* m_targetNode = nullptr;
    bool m_persistent = false;
};

/** "" and "avatar" are the current character; then a character of that id; then a loaded item. */
cl_SceneObject* FindSceneObject(const Ogre::String& id);
/** FindSceneObject, else the item loaded and placed; null when it cannot load. */
cl_SceneObject* FindOrLoadSceneObject(const Ogre::String& id);
/** The active characters and the present items, each once. */
void CollectSceneObjects(std::set<cl_SceneObject*>& objects);
/** The id an entity stands for: its object's, or the other asset its submesh or slave names; "" for none. */
Ogre::String FindAssetRefOfEntity(const Ogre::String& entityName);
