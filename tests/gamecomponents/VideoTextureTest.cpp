#include "common/OgreTestFixture.h"
#include "platform/TheoraTestSupport.h"

#include <OgreHardwarePixelBuffer.h>
#include <OgreTextureManager.h>

#include <cstring>

namespace
{
class VideoTextureTest : public OgreTestFixture
{
};
}  // namespace

// The video player's way: a dynamic write-only PF_X8R8G8B8 texture of the
// power-of-two size, locked with discard, the frame's stride x height x 4
// bytes copied in. Read back from the GPU it shows the frame's colours.
TEST_F(VideoTextureTest, FrameCopiedIntoTheTextureReadsBackWithItsColours)
{
    TheoraVideoManager manager;
    cl_TheoraVideoClip* clip = manager.createVideoClip(new cl_MemoryDataSource(MakeClipBytes(SmallClip(10))),
                                                       TheoraOutputMode::Bgrx, 0, true);
    ASSERT_NE(clip, nullptr);
    clip->Play();
    manager.Update(0.12f);
    cl_TheoraVideoFrame* frame = WaitForFrame(clip, 3);
    ASSERT_NE(frame, nullptr);
    ASSERT_EQ(frame->GetFrameNumber(), 3);
    ASSERT_EQ(frame->GetStride(), 256);

    Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
        "video_tex_256_128", Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME, Ogre::TEX_TYPE_2D, 256, 128, 1, 0,
        Ogre::PF_X8R8G8B8, Ogre::TU_DYNAMIC_WRITE_ONLY);
    Ogre::HardwarePixelBufferSharedPtr buffer = texture->getBuffer();
    buffer->lock(Ogre::HardwareBuffer::HBL_DISCARD);
    const Ogre::PixelBox& locked = buffer->getCurrentLock();
    ASSERT_EQ(locked.rowPitch, 256u);
    std::memset(locked.data, 0, 256 * 128 * 4);
    std::memcpy(locked.data, frame->GetBuffer(), frame->GetBufferSize());
    buffer->unlock();
    clip->PopFrame();

    std::vector<unsigned char> readBack(256 * 128 * 4, 0);
    buffer->blitToMemory(Ogre::PixelBox(256, 128, 1, Ogre::PF_X8R8G8B8, readBack.data()));
    cl_TheoraVideoFrame shown(160, 90, 256);
    std::memcpy(shown.GetBuffer(), readBack.data(), shown.GetBufferSize());
    shown.SetFrameNumber(3, 0.12);
    EXPECT_TRUE(HasColour(shown, ClipColour(3)));
    // Below the picture the texture stays black.
    EXPECT_EQ(readBack[(100 * 256 + 10) * 4 + 2], 0);
    Ogre::TextureManager::getSingleton().remove(texture);
}
