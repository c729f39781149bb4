// The video player's main-thread work for a ready 640 x 360 frame: lock the
// 1024 x 512 dynamic texture with discard, copy the frame in row by row by
// the buffer's pitch, unlock. Runs on RenderSystem_GL under Xvfb.
#include "gamecomponents/VideoPlayer.h"
#include "platform/theora/TheoraVideoFrame.h"
#include "BenchRoot.h"

#include <OgreHardwarePixelBuffer.h>
#include <OgreLogManager.h>
#include <OgreRenderWindow.h>
#include <OgreRoot.h>
#include <OgreTextureManager.h>

#include <benchmark/benchmark.h>

#include <memory>

namespace
{
void BM_VideoFrameLockCopyUnlock(benchmark::State& state)
{
    std::string error;
    if (!BenchRoot(&error))
    {
        state.SkipWithError(error.c_str());
        return;
    }
    Ogre::TexturePtr texture = Ogre::TextureManager::getSingleton().createManual(
        "video_tex_1024_512", "General", Ogre::TEX_TYPE_2D, 1024, 512, 1, 0, Ogre::PF_X8R8G8B8,
        Ogre::TU_DYNAMIC_WRITE_ONLY);
    cl_TheoraVideoFrame frame(640, 360, 1024);
    for (size_t i = 0; i < frame.GetBufferSize(); ++i)
        frame.GetBuffer()[i] = static_cast<unsigned char>(i * 13);
    Ogre::HardwarePixelBufferSharedPtr buffer = texture->getBuffer();
    for (auto _ : state)
    {
        buffer->lock(Ogre::HardwareBuffer::HBL_DISCARD);
        const Ogre::PixelBox& box = buffer->getCurrentLock();
        const bool copied =
            cl_VideoPlayer::CopyFrame(frame, static_cast<unsigned char*>(box.data), box.rowPitch * 4, box.getHeight());
        buffer->unlock();
        benchmark::DoNotOptimize(copied);
    }
    buffer.reset();
    Ogre::TextureManager::getSingleton().remove(texture);
    texture.reset();
}
BENCHMARK(BM_VideoFrameLockCopyUnlock)->Unit(benchmark::kMicrosecond)->Teardown(EndBenchRoot);
}  // namespace
