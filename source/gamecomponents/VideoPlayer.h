#pragma once
/**
 * Plays one Ogg Theora movie at a time full screen: decodes it through our
 * Theora layer, copies each due frame into a dynamic texture shown by a
 * letterboxed quad in a scene of its own, pauses music and sound effects and
 * restores camera, curtain, HUD and channels at the end. Owned by the game
 * components; "StartMovie", the movie action and Escape drive it.
 */
#include "assets/sequences/IMovieScreen.h"
#include "common/IGameTimeListener.h"

#include <OgrePrerequisites.h>
#include <OgreTexture.h>

#include <memory>

class IVideoScreenHost;
class TheoraAudioInterfaceFactory;
class TheoraVideoManager;
class cl_TheoraVideoClip;
class cl_TheoraVideoFrame;

class cl_VideoPlayer : public IGameTimeListener, public IMovieScreen
{
public:
    /** Registers on the game-time channel "default" with order 999 when the game time exists. */
    cl_VideoPlayer();
    virtual ~cl_VideoPlayer();
    cl_VideoPlayer(const cl_VideoPlayer&) = delete;
    cl_VideoPlayer& operator=(const cl_VideoPlayer&) = delete;

    /** Ends the movie at its end, then advances the clip and copies its due frame. */
    void Update(float dt) override;
    /**
     * Stops a running movie, shows the video screen and plays the file of
     * the default resource group. A file that is missing or holds no Theora
     * movie is logged and nothing is shown.
     */
    void StartMovie(const Ogre::String& fileName) override;
    /** Ends the running movie; nothing while none plays. */
    virtual void StopMovie();
    virtual void ShowVideoScreen();
    virtual void HideVideoScreen();

    /** True exactly while a clip exists. */
    bool IsPlaying() const override { return m_clip != nullptr; }

    void SetHost(IVideoScreenHost* host) { m_host = host; }
    /** The file the last StartMovie named. */
    const Ogre::String& GetLastFile() const { return m_lastFile; }
    cl_TheoraVideoClip* GetClip() const { return m_clip; }
    Ogre::Camera* GetCamera() const { return m_camera; }
    const Ogre::TexturePtr& GetTexture() const { return m_texture; }
    /** The quad's half width and height in the identity projection. */
    float GetHalfWidth() const { return m_halfWidth; }
    float GetHalfHeight() const { return m_halfHeight; }
    /** Frames copied into the texture, and frames skipped because they did not fit it. */
    int GetCopiedFrameCount() const { return m_copiedFrames; }
    int GetSkippedFrameCount() const { return m_skippedFrames; }

    /** Copies one frame into the locked texture buffer row by row; false (and nothing written) when it does not fit. */
    static bool CopyFrame(const cl_TheoraVideoFrame& frame, unsigned char* destination, size_t rowPitchBytes,
                          size_t destinationRows);
    /** The next power of two of the size; 1 or less gives 1. */
    static int NextPowerOfTwo(int size);
    /** The quad's half sizes for a picture on a viewport (width / height each). */
    static void Letterbox(float clipAspect, float viewportAspect, float& halfWidth, float& halfHeight);

private:
    void InitVideoScene();
    void CreateVideoTexture();
    void CopyReadyFrame();

    IVideoScreenHost* m_host = nullptr;
    Ogre::String m_lastFile;
    cl_TheoraVideoClip* m_clip = nullptr;
    std::unique_ptr<TheoraVideoManager> m_videoManager;
    std::unique_ptr<TheoraAudioInterfaceFactory> m_audioFactory;
    Ogre::SceneManager* m_sceneManager = nullptr;
    Ogre::Camera* m_camera = nullptr;
    Ogre::SceneNode* m_root = nullptr;
    Ogre::ManualObject* m_quad = nullptr;
    Ogre::TexturePtr m_texture;
    float m_halfWidth = 1.0f;
    float m_halfHeight = 1.0f;
    int m_copiedFrames = 0;
    int m_skippedFrames = 0;
    bool m_hudWasShown = false;
    bool m_screenShown = false;
    bool m_listening = false;
};
