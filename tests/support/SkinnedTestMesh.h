#pragma once
/**
 * A skinned mesh for headless tests of puppets and their controls: one
 * triangle bound to a bone "body" of a skeleton built in memory, with
 * animations of the given names and lengths (each turns the bone a little,
 * so its states are real skeletal ones). Made once per Ogre root and name.
 */
#include <OgreAnimation.h>
#include <OgreBone.h>
#include <OgreKeyFrame.h>
#include <OgreMesh.h>
#include <OgreMeshManager.h>
#include <OgreSkeleton.h>
#include <OgreSkeletonManager.h>
#include <OgreSubMesh.h>

#include "support/TestMeshes.h"

#include <string>
#include <utility>
#include <vector>

struct st_TestClip
{
    std::string name;
    float length;
};

inline void MakeSkinnedTestMesh(const std::string& name, const std::vector<st_TestClip>& clips)
{
    if (Ogre::MeshManager::getSingleton().resourceExists(name, Ogre::RGN_DEFAULT))
        return;
    const std::string skeletonName = name + ".skeleton";
    Ogre::SkeletonPtr skeleton = Ogre::SkeletonManager::getSingleton().create(skeletonName, Ogre::RGN_DEFAULT, true);
    Ogre::Bone* body = skeleton->createBone("body", 0);
    skeleton->setBindingPose();
    for (const st_TestClip& clip : clips)
    {
        Ogre::Animation* animation = skeleton->createAnimation(clip.name, clip.length);
        Ogre::NodeAnimationTrack* track = animation->createNodeTrack(0, body);
        track->createNodeKeyFrame(0.0f);
        track->createNodeKeyFrame(clip.length)->setRotation(Ogre::Quaternion(Ogre::Degree(30), Ogre::Vector3::UNIT_Y));
    }

    Ogre::MeshPtr mesh = Ogre::MeshManager::getSingleton().createManual(name, Ogre::RGN_DEFAULT);
    Ogre::SubMesh* part = mesh->createSubMesh();
    part->useSharedVertices = false;
    part->vertexData = new Ogre::VertexData();
    part->vertexData->vertexCount = 3;
    Ogre::VertexDeclaration* declaration = part->vertexData->vertexDeclaration;
    declaration->addElement(0, 0, Ogre::VET_FLOAT3, Ogre::VES_POSITION);
    Ogre::HardwareVertexBufferSharedPtr buffer = Ogre::HardwareBufferManager::getSingleton().createVertexBuffer(
        declaration->getVertexSize(0), 3, Ogre::HardwareBuffer::HBU_STATIC_WRITE_ONLY, true);
    const float positions[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    buffer->writeData(0, sizeof(positions), positions, true);
    part->vertexData->vertexBufferBinding->setBinding(0, buffer);
    SetTestTriangles(part, {0, 1, 2}, false, true);
    for (unsigned vertex = 0; vertex < 3; ++vertex)
        part->addBoneAssignment(Ogre::VertexBoneAssignment{vertex, 0, 1.0f});
    mesh->_setBounds(Ogre::AxisAlignedBox(0, 0, 0, 1, 1, 1));
    mesh->setSkeletonName(skeletonName);
    mesh->_compileBoneAssignments();
    mesh->load();
}
