#pragma once
/**
 * Turns a scene's description into live objects when the scene is entered
 * and tears them down when it is left: click objects, environment, quality
 * rules, value sources, triggers, backdrops, the exported 3D scene with its
 * lights, helpers, cameras, fog and shadows, shots, controllers, effects,
 * music and the init and exit scripts. A member of the scene manager, which
 * loads, unloads and reloads the current scene through it. Its fields
 * describe the scene being loaded and are reset at the start of each load.
 */
#include <OgreColourValue.h>
#include <OgrePrerequisites.h>
#include <OgreQuaternion.h>
#include <OgreVector.h>

#include <pugixml.hpp>

#include <cstdint>
#include <map>
#include <set>

class cl_Scene;

class cl_SceneLoader
{
public:
    /** The scene must hold its element and have been lent the Ogre scene manager and camera. */
    void LoadScene(cl_Scene* scene, bool reload, int qualityLevel, const Ogre::String& backdrop);
    /** Tears down what LoadScene made; the scene is not loaded afterwards. */
    void UnloadScene(cl_Scene* scene, bool reload);
    /** Unloads and loads the (current) scene again, with a new element when one is given. */
    void ReloadScene(pugi::xml_node element, cl_Scene* scene, int qualityLevel);

    /** A name without a constraint is allowed; else min <= quality level <= max. */
    bool IsWithinConstraint(const Ogre::String& name) const;
    /** The quality rules of an exported light (see the import). */
    bool IsLightAllowed(pugi::xml_node light, bool castsShadows) const;

    int GetQualityLevel() const { return m_qualityLevel; }
    int GetShadowTextureSize() const { return m_shadowTextureSize; }
    int GetShadowTextureCount() const { return m_shadowTextureCount; }
    bool UsesOldShadowTechnique() const { return m_oldShadows; }
    bool UsesNewShadowTechnique() const { return m_newShadows; }

    static Ogre::Vector3 parseVector3(pugi::xml_node element);
    static Ogre::Quaternion parseQuaternion(pugi::xml_node element);
    static Ogre::ColourValue parseColour(pugi::xml_node element);

private:
    struct st_Constraint
    {
        int min = 0;
        int max = 0;
    };

    // The description's sections.
    void createClickMaterials();
    void loadSceneAttributes(pugi::xml_node scene);
    void loadClickObjects(pugi::xml_node clickObjects);
    void loadEnvironment(pugi::xml_node environment);
    void loadQuality(pugi::xml_node quality);
    void loadBackdrops(pugi::xml_node scene);
    void createBackdrop(pugi::xml_node element, const Ogre::String& name);
    void loadShots(pugi::xml_node shots);
    void loadSound(pugi::xml_node sound);

    // The exported scene.
    void loadOsmData(pugi::xml_node osmData, Ogre::SceneNode* parent);
    void loadOsmFile(pugi::xml_node osmData, Ogre::SceneNode* parent, std::set<Ogre::String>& openFiles,
                     const Ogre::String& fileName);
    void loadCameras(pugi::xml_node cameras, Ogre::SceneNode* parent);
    void loadEntities(pugi::xml_node entities, Ogre::SceneNode* parent);
    void loadEntity(pugi::xml_node entry, Ogre::SceneNode* parent);
    void loadLights(pugi::xml_node lights, Ogre::SceneNode* parent);
    void loadLight(pugi::xml_node element, Ogre::SceneNode* parent);
    void loadHelpers(pugi::xml_node helpers, Ogre::SceneNode* parent);
    void loadShadowTechnique(pugi::xml_node shadowTechnique);
    void loadFog(pugi::xml_node fogMode);
    Ogre::SceneNode* createNode(pugi::xml_node element, Ogre::SceneNode* defaultParent, const Ogre::String& prefix,
                                const Ogre::String& name);
    void createNodeAnimations(pugi::xml_node animations, Ogre::SceneNode* node);
    /** The click helper "positions_" + name for a click object, made with the entry's placement when missing. */
    void ensureClickHelper(pugi::xml_node entry, const Ogre::String& name, Ogre::SceneNode* parent);
    void InitShadows();

    // The unload's steps past the scene's own tables.
    void destroySceneContent();

    cl_Scene* m_scene = nullptr;
    int m_qualityLevel = 0;
    std::map<Ogre::String, st_Constraint> m_constraints;
    bool m_oldShadows = false;
    bool m_newShadows = false;
    uint32_t m_lightMaskBit = 1;
    int m_shadowTextureSize = 0;
    int m_shadowTextureCount = 0;
};
