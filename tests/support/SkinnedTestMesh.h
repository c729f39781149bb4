#pragma once
/**
 * Skinned resources built in memory for the puppet tests and benchmarks: a
 * skeleton from a list of bones and keyframed animations (a manual resource
 * whose loader builds it again whenever Ogre reloads it), and a mesh whose
 * vertices all follow one bone, with optional poses that move one vertex.
 * For the tests of puppet controls, also one triangle bound to a bone "body"
 * of a skeleton with animations of the given names and lengths (each turns
 * the bone a little, so its states are real skeletal ones), made once per
 * Ogre root and name.
 */
#include <OgreAnimation.h>
#include <OgreAnimationTrack.h>
#include <OgreBone.h>
#include <OgreKeyFrame.h>
#include <OgreManualObject.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgrePose.h>
#include <OgreResource.h>
#include <OgreSceneManager.h>
#include <OgreSkeleton.h>
#include <OgreSkeletonManager.h>
#include <OgreSubMesh.h>
#include <OgreVertexBoneAssignment.h>

#include "support/TestMeshes.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

struct st_TestKey
{
    float time = 0.0f;
    Ogre::Vector3 translation = Ogre::Vector3::ZERO;
    Ogre::Quaternion rotation = Ogre::Quaternion::IDENTITY;
};

struct st_TestTrack
{
    std::string bone;
    std::vector<st_TestKey> keys;
};

struct st_TestAnimation
{
    std::string name;
    float length = 1.0f;
    std::vector<st_TestTrack> tracks; // an animation without tracks still has its length
};

struct st_TestBone
{
    std::string name;
    std::string parent; // "" for a root bone
    Ogre::Vector3 position = Ogre::Vector3::ZERO;
};

struct st_TestSkeleton
{
    std::vector<st_TestBone> bones;
    std::vector<st_TestAnimation> animations;
};

/** Builds a test skeleton into the resource Ogre loads. */
class cl_TestSkeletonLoader : public Ogre::ManualResourceLoader
{
public:
    explicit cl_TestSkeletonLoader(st_TestSkeleton description) : m_description(std::move(description)) {}

    void loadResource(Ogre::Resource* resource) override
    {
        auto* skeleton = static_cast<Ogre::Skeleton*>(resource);
        for (const st_TestBone& bone : m_description.bones)
        {
            Ogre::Bone* made = skeleton->createBone(bone.name);
            made->setPosition(bone.position);
            if (!bone.parent.empty())
                skeleton->getBone(bone.parent)->addChild(made);
        }
        skeleton->setBindingPose();
        for (const st_TestAnimation& animation : m_description.animations)
        {
            Ogre::Animation* made = skeleton->createAnimation(animation.name, animation.length);
            for (const st_TestTrack& track : animation.tracks)
            {
                Ogre::Bone* bone = skeleton->getBone(track.bone);
                Ogre::NodeAnimationTrack* nodeTrack = made->createNodeTrack(bone->getHandle(), bone);
                for (const st_TestKey& key : track.keys)
                {
                    Ogre::TransformKeyFrame* frame = nodeTrack->createNodeKeyFrame(key.time);
                    frame->setTranslate(key.translation);
                    frame->setRotation(key.rotation);
                }
            }
        }
    }

private:
    st_TestSkeleton m_description;
};

/** The loaders of the test skeletons, alive while Ogre may reload them. */
inline std::map<std::string, std::unique_ptr<cl_TestSkeletonLoader>>& TestSkeletonLoaders()
{
    static std::map<std::string, std::unique_ptr<cl_TestSkeletonLoader>> loaders;
    return loaders;
}

/** Declares the skeleton under the name in the default group (replacing one of that name). */
inline void MakeTestSkeleton(const std::string& name, const st_TestSkeleton& description)
{
    Ogre::SkeletonManager& skeletons = Ogre::SkeletonManager::getSingleton();
    if (skeletons.resourceExists(name, Ogre::RGN_DEFAULT))
        skeletons.remove(name, Ogre::RGN_DEFAULT);
    auto& loader = TestSkeletonLoaders()[name];
    loader = std::make_unique<cl_TestSkeletonLoader>(description);
    skeletons.create(name, Ogre::RGN_DEFAULT, true, loader.get());
}

/** A pose of the test mesh: vertex 0 moved by the offset. */
struct st_TestPose
{
    std::string name;
    Ogre::Vector3 offset;
};

/**
 * A square of four vertices (0,0,0) (1,0,0) (1,1,0) (0,1,0), all on the bone,
 * with the skeleton and the poses; replaces a mesh of that name.
 */
inline Ogre::MeshPtr MakeSkinnedTestMesh(Ogre::SceneManager* sceneManager, const std::string& name,
                                         const std::string& skeleton, unsigned short bone,
                                         const std::vector<st_TestPose>& poses = {})
{
    Ogre::MeshManager& meshes = Ogre::MeshManager::getSingleton();
    if (meshes.resourceExists(name, Ogre::RGN_DEFAULT))
        meshes.remove(name, Ogre::RGN_DEFAULT);
    Ogre::ManualObject* shape = sceneManager->createManualObject();
    shape->begin("BaseWhite", Ogre::RenderOperation::OT_TRIANGLE_LIST);
    const Ogre::Vector3 corners[] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (const Ogre::Vector3& corner : corners)
    {
        shape->position(corner);
        shape->normal(Ogre::Vector3::UNIT_Z);
    }
    shape->triangle(0, 1, 2);
    shape->triangle(0, 2, 3);
    shape->end();
    Ogre::MeshPtr mesh = shape->convertToMesh(name, Ogre::RGN_DEFAULT);
    sceneManager->destroyManualObject(shape);
    mesh->setSkeletonName(skeleton);
    for (size_t i = 0; i < 4; ++i)
        mesh->getSubMesh(0)->addBoneAssignment(Ogre::VertexBoneAssignment{static_cast<unsigned>(i), bone, 1.0f});
    mesh->_compileBoneAssignments();
    for (const st_TestPose& pose : poses)
        mesh->createPose(1, pose.name)->addVertex(0, pose.offset);
    return mesh;
}

/** Drops the test meshes and skeletons of these names. */
inline void RemoveSkinnedTestResources(const std::vector<std::string>& meshNames,
                                       const std::vector<std::string>& skeletonNames)
{
    for (const std::string& name : meshNames)
    {
        if (Ogre::MeshManager::getSingleton().resourceExists(name, Ogre::RGN_DEFAULT))
            Ogre::MeshManager::getSingleton().remove(name, Ogre::RGN_DEFAULT);
    }
    for (const std::string& name : skeletonNames)
    {
        if (Ogre::SkeletonManager::getSingleton().resourceExists(name, Ogre::RGN_DEFAULT))
            Ogre::SkeletonManager::getSingleton().remove(name, Ogre::RGN_DEFAULT);
    }
}
