#pragma once
/**
 * A character's cheap shadows: one textured quad per chosen bone (usually
 * the feet), lying on the ground below it, growing and fading as the bone
 * rises. The character loader builds it from the description's "blobshadow"
 * element, the character places it once a frame while active, and the
 * "ShowBlobShadow"/"HideBlobShadow" commands put it into and out of the scene.
 */
#include <OgrePrerequisites.h>
#include <OgreVector.h>

#include <memory>
#include <vector>

class cl_Navmesh;
class cl_SceneObject;
class cl_ShadowPane;

class cl_BlobShadow
{
public:
    /** One quad and the bone it follows. */
    struct st_Element
    {
        Ogre::String boneName;
        Ogre::Bone* bone = nullptr; // null when the puppet's skeleton has no such bone: the node's origin
        float defaultDistance = 0.0f;
        float doubleDistance = 0.0f;
        std::unique_ptr<cl_ShadowPane> pane;
        Ogre::SceneNode* node = nullptr;
        Ogre::Vector3 offset = Ogre::Vector3::ZERO;
        float rotation = 0.0f; // degrees about world y
        float scale = 1.0f;
        int groundTriangle = -1; // the navigation-mesh triangle found under the bone last time
    };

    /** The owner's puppet gives the bones and its node the placement; nodes are made in the scene manager. */
    cl_BlobShadow(cl_SceneObject* owner, Ogre::SceneManager* sceneManager);
    ~cl_BlobShadow();
    cl_BlobShadow(const cl_BlobShadow&) = delete;
    cl_BlobShadow& operator=(const cl_BlobShadow&) = delete;

    /**
     * A quad of that size with "blob01.tga" under the bone, in the scene:
     * default distance 0, double distance sqrt(width * height), no offset,
     * rotation or extra scale. The new element's index.
     */
    int AddElement(int width, int height, const Ogre::String& boneName);
    /** Nothing for an index out of range. */
    void SetTexture(int index, const Ogre::String& texture);
    void SetDoubleDistance(int index, float distance);
    void SetDefaultDistance(int index, float distance);
    void SetRotation(int index, float degrees);
    void SetOffset(int index, const Ogre::Vector3& offset);
    /** The character's scale, for every element. */
    void SetScale(float scale);

    /** Every element without a node gets one under "_game" with its quad. */
    void Show();
    /** The quads leave the scene and the element nodes are destroyed. */
    void Hide();
    bool IsShown() const;

    /**
     * Places every element below its bone: on the navigation mesh when the
     * ray straight down meets it, else on the plane y = 0. A bone at the
     * default distance gives the base size and a full shadow; at the double
     * distance twice the size and a quarter of it. The size stays within
     * 0.5 to 8 times. An element whose scale is 0 or less stays as it is.
     */
    void Update(const cl_Navmesh* ground);

    const std::vector<st_Element>& GetElements() const { return m_elements; }

private:
    /** The ground's height under the point: the last triangle when the point is still over it, else a search. */
    static bool GroundHeight(const cl_Navmesh& ground, const Ogre::Vector3& point, int& triangle, float& height);
    st_Element* Find(int index);
    Ogre::SceneNode* MakeNode(cl_ShadowPane* pane);
    void DestroyNode(st_Element& element);

    cl_SceneObject* m_owner = nullptr;
    Ogre::SceneManager* m_sceneManager = nullptr;
    std::vector<st_Element> m_elements;
};
