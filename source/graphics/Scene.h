#pragma once
/**
 * A loaded location as the application frame sees it: its backdrop (the
 * hover pick runs only while there is one), the item under a point, the
 * exit at the screen edge and the ray into the scene for click-to-move.
 * Sequences ask it for its asset and for the node from which a character
 * interacts. The scene loader builds the real scenes; this base answers
 * "nothing there" to every question.
 */
#include <OgrePrerequisites.h>
#include <OgreVector.h>

class cl_Backdrop;
class cl_ItemAsset;
class cl_SceneAsset;

/** What a ray from the scene's camera through a viewport point hit. */
struct st_ScreenRayResult
{
    Ogre::Entity* entity = nullptr;
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
    bool hit = false;
};

class cl_Scene
{
public:
    cl_Scene() = default;
    virtual ~cl_Scene() = default;

    /** The scene pool's asset of the scene; null when it has none. */
    virtual cl_SceneAsset* GetAsset() const { return nullptr; }
    /** The node from which the character ("" or "avatar": the current one) interacts; null when none. */
    virtual Ogre::SceneNode* GetInteractionNode(const Ogre::String& characterName) { return nullptr; }
    /** Null when the scene has no backdrop. */
    virtual cl_Backdrop* GetBackdrop() const { return nullptr; }
    /** The item under the point (x, y from 0 to 1 across the viewport), or null. */
    virtual cl_ItemAsset* PickItem(float x, float y) { return nullptr; }
    /** True when the point lies at an edge exit and the exit scene was requested. */
    virtual bool HandleEdgeClick(float x, float y) { return false; }
    /** The nearest entity with the query mask on the ray through the point. */
    virtual void QueryScreenRay(st_ScreenRayResult& result, float x, float y, uint32_t queryMask)
    {
        result = st_ScreenRayResult();
    }
};
