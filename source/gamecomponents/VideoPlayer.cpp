/*
 * Plays one Theora movie at a time in an Ogre scene of its own, drawn on a quad that ignores the
 * camera's matrices. StartMovie opens the file, creates the clip, takes over the screen and then
 * builds texture and quad to the clip's size. From then on Update advances the decoder and copies
 * the ready frame into the texture, until the clip's time reaches its duration and StopMovie gives
 * back camera, HUD and sound. m_clip carries the state: it is set only while a movie runs. Scene
 * and video manager are built once, on first need, and kept until the destructor.
 */
#include "gamecomponents/VideoPlayer.h"

#include "common/GameTime.h"
#include "common/Logger.h"
#include "gamecomponents/DialogSystem.h"
#include "gamecomponents/GameComponents.h"
#include "gamecomponents/IVideoScreenHost.h"
#include "platform/theora/TheoraVideoClip.h"
#include "platform/theora/TheoraVideoFrame.h"
#include "platform/theora/TheoraVideoManager.h"
#include "sound/OgreTheoraDataStream.h"
#include "sound/Sound.h"
#include "sound/SoundChannel.h"
#include "sound/SoundPlaybackInterfaceFactory.h"

#include <OgreCamera.h>
#include <OgreHardwarePixelBuffer.h>
#include <OgreManualObject.h>
#include <OgreMaterialManager.h>
#include <OgreRoot.h>
#include <OgreSceneManager.h>
#include <OgreSceneNode.h>
#include <OgreTechnique.h>
#include <OgreTextureManager.h>
#include <OgreViewport.h>

#include <cstring>

namespace
{
const int MUSIC_CHANNEL = 0;
const int EFFECT_CHANNEL = 2;

void DiscardTheoraMessage(const std::string&) {}

// Touches only the music and effect channels, so sounds on other channels are not paused by a
// movie. A missing sound system or channel is skipped silently.
void SetEffectAndMusicPaused(bool paused)
{
    cl_Sound* sound = cl_Sound::GetSingletonPtr();
    if (!sound)
        return;
    for (int index : {EFFECT_CHANNEL, MUSIC_CHANNEL})
    {
        cl_SoundChannel* channel = sound->GetChannel(index);
        if (!channel)
            continue;
        if (paused)
            channel->Pause();
        else
            channel->Resume();
    }
}
}  // namespace

cl_VideoPlayer::cl_VideoPlayer()
{
    if (cl_GameTime* time = cl_GameTime::GetSingletonPtr())
    {
        time->AddListener(this, "default", 999);
        m_listening = true;
    }
}

cl_VideoPlayer::~cl_VideoPlayer()
{
    // The clock is looked up again because it may have been destroyed before the player.
    if (m_listening && cl_GameTime::GetSingletonPtr())
        cl_GameTime::GetSingleton().RemoveListener(this);
    // The clip must go before the manager that created it. Resetting the manager here, ahead of
    // the automatic destruction of the members, also keeps it from outliving m_audioFactory, to
    // which it was given a raw pointer.
    if (m_clip && m_videoManager)
        m_videoManager->DestroyVideoClip(m_clip);
    m_clip = nullptr;
    m_videoManager.reset();
    m_texture.reset();
    if (m_sceneManager && Ogre::Root::getSingletonPtr())
        Ogre::Root::getSingleton().destroySceneManager(m_sceneManager);
}

// Doubles from 1 until the size fits: 640 gives 1024, 512 stays 512, and zero or a negative size
// gives 1.
int cl_VideoPlayer::NextPowerOfTwo(int size)
{
    int result = 1;
    while (result < size)
        result <<= 1;
    return result;
}

// Yields the quad's half extents in clip space, where 1 reaches the screen edge; the side that
// would overflow is shrunk. A 16:9 clip on a 4:3 viewport has r = 1.333, so the halves are 1 and
// 0.75 (bars above and below); a 4:3 clip on 16:9 has r = 0.75 and gets 0.75 and 1 (bars left and
// right).
void cl_VideoPlayer::Letterbox(float clipAspect, float viewportAspect, float& halfWidth, float& halfHeight)
{
    const float r = viewportAspect > 0.0f ? clipAspect / viewportAspect : 1.0f;
    halfWidth = r < 1.0f ? r : 1.0f;
    halfHeight = r > 1.0f ? 1.0f / r : 1.0f;
}

// Copies four bytes per pixel and refuses, without writing anything, when the destination is null
// or too small or the frame's buffer is shorter than its own dimensions claim.
bool cl_VideoPlayer::CopyFrame(const cl_TheoraVideoFrame& frame, unsigned char* destination, size_t rowPitchBytes,
                               size_t destinationRows)
{
    const size_t rowBytes = static_cast<size_t>(frame.GetStride()) * 4;
    const size_t rows = static_cast<size_t>(frame.GetHeight());
    if (!destination || rowBytes > rowPitchBytes || rows > destinationRows || frame.GetBufferSize() < rowBytes * rows)
        return false;
    const unsigned char* source = frame.GetBuffer();
    if (rowBytes == rowPitchBytes)
    {
        std::memcpy(destination, source, rowBytes * rows);
        return true;
    }
    // The texture is usually wider than the clip, so each row starts at its own pitch: a stride of
    // 640 copies 2560 bytes, while rows in a texture 1024 wide lie at least 4096 bytes apart.
    for (size_t row = 0; row < rows; ++row)
        std::memcpy(destination + row * rowPitchBytes, source + row * rowBytes, rowBytes);
    return true;
}

void cl_VideoPlayer::InitVideoScene()
{
    Ogre::Root& root = Ogre::Root::getSingleton();
    m_sceneManager = root.createSceneManager(Ogre::DefaultSceneManagerFactory::FACTORY_TYPE_NAME, "video_");
    m_camera = m_sceneManager->createCamera("video_cam");
    m_camera->setFOVy(Ogre::Degree(45.0f));
    m_camera->setNearClipDistance(5.0f);
    m_root = m_sceneManager->getRootSceneNode()->createChildSceneNode("video_root");
    // 100 units before the quad, upright, looking at it.
    Ogre::SceneNode* eye = m_root->createChildSceneNode("video_eye", Ogre::Vector3(0.0f, 0.0f, -100.0f));
    eye->setFixedYawAxis(true);
    eye->lookAt(Ogre::Vector3::ZERO, Ogre::Node::TS_WORLD);
    eye->attachObject(m_camera);
    m_quad = m_sceneManager->createManualObject("video_quad");
    // With identity view and projection the quad's positions are clip-space coordinates directly,
    // which is what Letterbox computes. The infinite box keeps the quad from being culled.
    m_quad->setUseIdentityProjection(true);
    m_quad->setUseIdentityView(true);
    m_quad->setBoundingBox(Ogre::AxisAlignedBox::BOX_INFINITE);
    m_root->attachObject(m_quad);

    m_videoManager.reset(new TheoraVideoManager());
    m_audioFactory.reset(new SoundPlaybackInterfaceFactory());
    m_videoManager->setAudioInterfaceFactory(m_audioFactory.get());
}

void cl_VideoPlayer::ShowVideoScreen()
{
    if (!m_sceneManager)
        InitVideoScene();
    m_screenShown = true;
    // Read before the HUD is hidden below, because HideVideoScreen brings it back only if it was
    // up before the movie.
    m_hudWasShown = m_host && m_host->IsHudShown();
    if (m_host)
    {
        m_host->SetVideoCamera(m_camera);
        m_host->SetCurtainShown(false);
    }
    if (cl_GameComponents* game = cl_GameComponents::GetSingletonPtr())
        if (cl_DialogSystem* dialogs = game->GetDialogSystem())
            dialogs->ExitDialog();
    if (m_host)
    {
        if (m_hudWasShown)
            m_host->SetHudShown(false);
        m_host->ClearWaitPointer();
    }
    SetEffectAndMusicPaused(true);
}

void cl_VideoPlayer::HideVideoScreen()
{
    // Without this guard a call with no screen up would resume channels that something else had
    // paused.
    if (!m_screenShown)
        return;
    m_screenShown = false;
    SetEffectAndMusicPaused(false);
    if (m_host)
    {
        m_host->SetCurtainShown(true);
        if (m_hudWasShown)
            m_host->SetHudShown(true);
        m_host->RestoreCamera();
    }
}

void cl_VideoPlayer::StartMovie(const Ogre::String& fileName)
{
    m_lastFile = fileName;
    // Stopping the old movie also restores the HUD, so the ShowVideoScreen below records its real
    // state and not the one hidden by the previous movie.
    if (m_clip)
        StopMovie();
    if (!Ogre::Root::getSingletonPtr())
    {
        VREL_LOG(LOG_INFO, "The movie '%s' is not shown without the render engine", fileName.c_str());
        return;
    }
    // Needed ahead of ShowVideoScreen, since the clip is created by the video manager that
    // InitVideoScene sets up.
    if (!m_sceneManager)
        InitVideoScene();
    TheoraVideoManager::SetLogFunction(DiscardTheoraMessage);
    auto* source = new OgreTheoraDataStream(fileName, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    if (!source->IsOpen())
    {
        delete source;  // the data source has logged the missing file by its name
        return;
    }
    m_clip = m_videoManager->createVideoClip(source, TheoraOutputMode::Bgrx, 0, true);
    if (!m_clip)
    {
        VREL_LOG(LOG_ERROR, "The movie '%s' holds no Theora picture that can be played", fileName.c_str());
        return;
    }
    // The screen is taken over only once a clip exists, so a file that fails to open leaves the
    // game's view and sound alone. The host receives the camera before CreateVideoTexture asks
    // that camera for its viewport.
    ShowVideoScreen();
    CreateVideoTexture();
    m_clip->Restart();
    m_clip->Play();
}

void cl_VideoPlayer::StopMovie()
{
    if (!m_clip)
        return;
    m_videoManager->DestroyVideoClip(m_clip);
    // Cleared before the screen is handed back, so nothing called from there finds a destroyed
    // clip.
    m_clip = nullptr;
    HideVideoScreen();
}

void cl_VideoPlayer::CreateVideoTexture()
{
    const int width = NextPowerOfTwo(m_clip->GetWidth());
    const int height = NextPowerOfTwo(m_clip->GetHeight());
    // The name carries the size, so movies that round up to the same size share one texture: 640 x
    // 480 and 800 x 500 both use "video_tex_1024_512".
    const Ogre::String name = "video_tex_" + std::to_string(width) + "_" + std::to_string(height);
    Ogre::TextureManager& textures = Ogre::TextureManager::getSingleton();
    m_texture = textures.getByName(name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME);
    if (!m_texture)
        m_texture = textures.createManual(name, Ogre::ResourceGroupManager::DEFAULT_RESOURCE_GROUP_NAME,
                                          Ogre::TEX_TYPE_2D, width, height, 1, 0, Ogre::PF_X8R8G8B8,
                                          Ogre::TU_DYNAMIC_WRITE_ONLY);

    // The clip fills only the top left part of the texture, and the texture transform shrinks the
    // quad's 0 to 1 coordinates to that part: 640 x 480 in 1024 x 512 gives 0.625 and 0.9375.
    const float uScale = static_cast<float>(m_clip->GetWidth()) / width;
    const float vScale = static_cast<float>(m_clip->GetHeight()) / height;
    Ogre::MaterialPtr material = Ogre::MaterialManager::getSingleton().getByName("video_material");
    if (material && material->getNumTechniques() > 0 && material->getTechnique(0)->getNumPasses() > 0)
    {
        Ogre::Pass* pass = material->getTechnique(0)->getPass(0);
        Ogre::TextureUnitState* unit =
            pass->getNumTextureUnitStates() > 0 ? pass->getTextureUnitState(0) : pass->createTextureUnitState();
        unit->setTexture(m_texture);
        unit->setTextureFiltering(Ogre::FO_LINEAR, Ogre::FO_LINEAR, Ogre::FO_NONE);
        unit->setTextureAddressingMode(Ogre::TextureUnitState::TAM_CLAMP);
        Ogre::Matrix4 transform = Ogre::Matrix4::IDENTITY;
        transform.setScale(Ogre::Vector3(uScale, vScale, 1.0f));
        unit->setTextureTransform(transform);
    }
    else
        VREL_LOG(LOG_ERROR, "The material 'video_material' is missing; the movie is not shown");

    // Assumed when the camera has no viewport yet or one without height.
    float viewportAspect = 4.0f / 3.0f;
    if (m_camera && m_camera->getViewport() && m_camera->getViewport()->getActualHeight() > 0)
        viewportAspect = static_cast<float>(m_camera->getViewport()->getActualWidth()) /
                         m_camera->getViewport()->getActualHeight();
    Letterbox(static_cast<float>(m_clip->GetWidth()) / std::max(1, m_clip->GetHeight()), viewportAspect, m_halfWidth,
              m_halfHeight);
    const float hx = m_halfWidth;
    const float hy = m_halfHeight;
    // The quad is rebuilt for each movie, since its extents depend on the clip's aspect. Texture v
    // runs downward, so the upper corners get v = 0.
    m_quad->clear();
    m_quad->begin("video_material", Ogre::RenderOperation::OT_TRIANGLE_LIST);
    m_quad->position(hx, -hy, 0.0f);
    m_quad->textureCoord(1.0f, 1.0f);
    m_quad->position(hx, hy, 0.0f);
    m_quad->textureCoord(1.0f, 0.0f);
    m_quad->position(-hx, hy, 0.0f);
    m_quad->textureCoord(0.0f, 0.0f);
    m_quad->position(-hx, hy, 0.0f);
    m_quad->textureCoord(0.0f, 0.0f);
    m_quad->position(hx, -hy, 0.0f);
    m_quad->textureCoord(1.0f, 1.0f);
    m_quad->position(-hx, -hy, 0.0f);
    m_quad->textureCoord(0.0f, 1.0f);
    m_quad->end();

    Ogre::HardwarePixelBufferSharedPtr buffer = m_texture->getBuffer();
    // Blackens the whole texture before the first frame arrives, as a reused one still holds the
    // last movie's picture. The row pitch counts pixels, hence the factor 4.
    const Ogre::PixelBox& box = buffer->lock(Ogre::Box(0, 0, width, height), Ogre::HardwareBuffer::HBL_DISCARD);
    const size_t pitchBytes = box.rowPitch * 4;
    for (int row = 0; row < height; ++row)
        std::memset(static_cast<unsigned char*>(box.data) + row * pitchBytes, 0, static_cast<size_t>(width) * 4);
    buffer->unlock();
}

// Moves at most one decoded frame to the texture per call; when none is ready the previous picture
// stays.
void cl_VideoPlayer::CopyReadyFrame()
{
    cl_TheoraVideoFrame* frame = m_clip->GetNextFrame();
    if (!frame)
        return;
    if (m_texture)
    {
        Ogre::HardwarePixelBufferSharedPtr buffer = m_texture->getBuffer();
        buffer->lock(Ogre::HardwareBuffer::HBL_DISCARD);
        const Ogre::PixelBox& box = buffer->getCurrentLock();
        const bool copied =
            CopyFrame(*frame, static_cast<unsigned char*>(box.data), box.rowPitch * 4, box.getHeight());
        buffer->unlock();
        // The counter is raised on every misfit but only its first one is logged, so a movie that
        // never fits does not flood the log.
        if (copied)
            ++m_copiedFrames;
        else if (m_skippedFrames++ == 0)
            VREL_LOG(LOG_WARNING, "A frame of the movie '%s' (%i x %i) does not fit the texture '%s' and is skipped",
                     m_clip->GetName().c_str(), frame->GetStride(), frame->GetHeight(), m_texture->getName().c_str());
    }
    // Popped even when it was skipped; otherwise the same frame would come back at every tick and
    // block the queue.
    m_clip->PopFrame();
}

void cl_VideoPlayer::Update(float dt)
{
    // The end is tested before the clip advances, so the frame copied in the last tick stays up
    // until this one. StopMovie clears m_clip, which the next check relies on.
    if (m_clip && m_clip->GetTimePosition() >= m_clip->GetDuration())
        StopMovie();
    if (!m_clip)
        return;
    m_videoManager->Update(dt);
    CopyReadyFrame();
}
