#pragma once
/**
 * The dance (type "dance"): pairs of arrow symbols scroll down a panel of
 * the overlay "Minigame/Tanzen" over the running scene, and the player holds
 * the two arrow keys of the lowest pair while it crosses the hit band. A
 * dancer of the scene works through a list of animations meanwhile; when the
 * last one ends the owner hears "win" or "wrong". Every third loss, counted
 * in _globals.mg_dance_fail_count, allows one more miss (up to five).
 * Without a dancer, or once an animation ends other than finished, the
 * verdict comes when every pair made has been judged.
 */
#include "assets/ISyncedActionInitiator.h"
#include "minigames/Minigame.h"

#include <OgreString.h>

#include <memory>
#include <vector>

namespace Ogre
{
class Overlay;
class OverlayContainer;
class TextureUnitState;
class OverlayElement;
}
class cl_SceneObject;
class cl_SoundMixer;

/** One arrow symbol a step can ask for. */
struct st_DanceArrow
{
    Ogre::String id;
    /** OIS key code; 0 while unset. */
    int key = 0;
    float u0 = 0.0f, v0 = 0.0f, u1 = 1.0f, v1 = 1.0f;
    /** Fractions of the background panel's width and height. */
    float width = 0.0f, height = 0.0f;
    /** The material holding the symbols. */
    Ogre::String image;
};

/** One pair to press. */
struct st_DanceStep
{
    Ogre::String script;
    std::vector<Ogre::String> arrows;
    Ogre::String rightEvent;
    Ogre::String wrongEvent;
    /** Seconds after the previous step's pair. */
    float timeToWait = 0.0f;
    Ogre::String where;
};

/** A pair on the screen. */
struct st_DancePart
{
    st_DanceArrow arrows[2];
    /** The top-left corner, relative to the background panel's. */
    float x = 0.0f, y = 0.0f;
    Ogre::OverlayElement* elements[2] = {nullptr, nullptr};
    /** The clone both elements use ("new_mat%i"); empty without a render engine. */
    Ogre::String material;
    /** The clone's first texture unit, which fades and tints the pair; null without a render engine. */
    Ogre::TextureUnitState* unit = nullptr;
    /** 1 invisible, 0 fully shown. */
    float fade = 1.0f;
    int step = 0;
};

/** A pair that has been judged, shrinking and fading out. */
struct st_JudgedPart
{
    std::unique_ptr<st_DancePart> part;
    /** 0 right, 1 wrong. */
    int verdict = 0;
    float time = 0.0f;
};

class cl_MGDance : public cl_Minigame, public ISyncedActionInitiator
{
public:
    static constexpr int KEY_LEFT = 203;
    static constexpr int KEY_RIGHT = 205;
    static constexpr int KEY_UP = 200;
    static constexpr int KEY_DOWN = 208;
    static constexpr const char* OVERLAY = "Minigame/Tanzen";
    static constexpr const char* MUSIC = "chapter4\\part1\\polka";
    static constexpr const char* CRASH_MUSIC = "chapter4\\part1\\polka_crash";
    static constexpr const char* OK_SOUND = "chapter4\\part1\\tanz_ok_click";
    static constexpr const char* FAIL_SOUND = "chapter4\\part1\\tanz_fail_click";
    /** Seconds after Start before the polka. */
    static constexpr float MUSIC_DELAY = 2.0f;
    /** The resource group of the background material and the pairs' clones, made at Start, destroyed at Stop. */
    static constexpr const char* GROUP = "MGDance";
    /** The marks of misses, "falsch1" to "falsch5". */
    static constexpr const char* MARKER_FORMAT = "Minigame/Tanzen/BG/unten/falsch%i";
    static constexpr int MARKER_COUNT = 5;

    cl_MGDance();
    ~cl_MGDance() override;

    bool Update(float seconds) override;
    void OnKeyPressed(int key) override;
    void OnKeyReleased(int key) override;
    void FromXml(pugi::xml_node element) override;
    void Reset() override;
    void Start(const Ogre::String& name) override;
    void Stop() override;

    // ISyncedActionInitiator: the dancer has finished an animation.
    void OnDone(int code) override;
    void OnActionStarted() override {}
    void TimeOut(float seconds) override {}
    /** The dancer lets the dance go without a report. */
    void OnLetGo() override;

    /** Allowed misses for a fail count: 3 below 3, 4 from 3 to 5, 5 from 6 on. */
    static int AllowedMisses(int failCount);
    /** The step's pair: its first two ids, the second not matched against the arrow of the first; false without. */
    bool FindPair(const st_DanceStep& step, const st_DanceArrow*& a, const st_DanceArrow*& b) const;

    /** Null: the shared mixer. */
    void SetMixer(cl_SoundMixer* mixer) { m_mixer = mixer; }

    const std::vector<st_DanceArrow>& GetArrows() const { return m_arrows; }
    const std::vector<st_DanceStep>& GetSteps() const { return m_steps; }
    const std::vector<std::unique_ptr<st_DancePart>>& GetActiveParts() const { return m_active; }
    const std::vector<st_JudgedPart>& GetJudgedParts() const { return m_judged; }
    int GetHits() const { return m_hits; }
    int GetMisses() const { return m_misses; }
    int GetAllowedMisses() const { return m_allowedMisses; }
    int GetFailCount() const { return m_failCount; }
    bool HasFailed() const { return m_failed; }
    /** Steps that make a pair: the dance is won when all of them are judged within the allowed misses. */
    int GetPairedStepCount() const { return m_pairedSteps; }
    float GetBandTop() const { return m_bandTop; }
    float GetBandHeight() const { return m_bandHeight; }
    float GetSpeed() const { return m_speed; }
    bool IsWithoutDancer() const { return m_withoutDancer; }

private:
    void ReadArrows(pugi::xml_node element);
    void ReadSequence(pugi::xml_node element);
    void CountPairedSteps();
    void ReadFailCount();
    void CreateGroup();
    void MakeBackgroundMaterial();
    void SetUpOverlay();
    void NarrowLayout(Ogre::OverlayContainer* background);
    void FindDancer();
    void Perform(const Ogre::String& animation);
    /** False when the owner stopped or restarted the dance inside an event. */
    bool Send(const Ogre::String& event);
    bool StillRunning(unsigned run) const { return m_running && run == m_runs; }
    bool MoveParts(float seconds);
    void PlayJudgedParts(float seconds);
    bool MakeDuePair(float seconds);
    void MakePair(const st_DanceStep& step, int index);
    Ogre::OverlayElement* MakeElement(const st_DanceArrow& arrow, const Ogre::String& material);
    void PlacePart(st_DancePart& part);
    void SetFade(st_DancePart& part, float alpha);
    void Tint(st_DancePart& part, bool right);
    void Judge(std::unique_ptr<st_DancePart> part, int verdict);
    /** Both return false when the owner stopped or restarted the dance inside an event. */
    bool Hit(size_t index);
    bool Miss(size_t index);
    void Fail();
    void ShowMarker(int number);
    bool CheckVerdictWithoutDancer();
    void SendVerdict();
    void DestroyPart(st_DancePart& part);
    /** Every part on its way and every judged part still showing its verdict. */
    void DestroyParts();
    void PlayMusic(const Ogre::String& id, float fadeOut, bool loop);
    void PlaySound(const Ogre::String& id);
    cl_SoundMixer* Mixer() const;
    /** A render engine with materials and textures: without one (headless) nothing is drawn. */
    static bool HasMaterials();
    static Ogre::OverlayElement* FindElement(const Ogre::String& name);

    // What the element gives.
    Ogre::String m_picture;
    Ogre::String m_stuffMaterial;
    float m_sizeX = 0.0f, m_sizeY = 0.0f;
    float m_u = 1.0f, m_v = 1.0f;
    float m_speed = 0.0f;
    float m_fadeInRate = 0.0f, m_fadeOutRate = 0.0f;
    Ogre::String m_dancerId;
    float m_bandLeft = 0.0f, m_bandTop = 0.0f, m_bandWidth = 0.0f, m_bandHeight = 0.0f;
    std::vector<st_DanceArrow> m_arrows;
    std::vector<st_DanceStep> m_steps;
    float m_sequenceWait = 0.0f;
    Ogre::String m_startAnimation;
    Ogre::String m_failAnimation;
    std::vector<Ogre::String> m_animations;
    Ogre::String m_where;
    int m_pairedSteps = 0;

    // The run.
    int m_hits = 0;
    int m_misses = 0;
    int m_allowedMisses = 3;
    int m_failCount = 0;
    bool m_failed = false;
    size_t m_nextStep = 0;
    float m_spawnTimer = 0.0f;
    float m_currentWait = 0.0f;
    int m_elementCounter = 0;
    bool m_pairArmed = false;
    std::vector<int> m_heldKeys;
    std::vector<Ogre::String> m_animationQueue;
    float m_musicTimer = -1.0f;
    std::vector<std::unique_ptr<st_DancePart>> m_active;
    std::vector<st_JudgedPart> m_judged;
    Ogre::Overlay* m_overlay = nullptr;
    Ogre::OverlayContainer* m_background = nullptr;
    float m_panelWidth = 1.0f, m_panelHeight = 1.0f;
    cl_SceneObject* m_dancer = nullptr;
    /** A dancer holds the dance as the initiator of an animation. */
    bool m_awaitingDancer = false;
    /** No dancer, or one whose animation ended other than finished: the pairs alone decide. */
    bool m_withoutDancer = false;
    bool m_verdictSent = false;
    bool m_running = false;
    unsigned m_runs = 0;
    cl_SoundMixer* m_mixer = nullptr;
};
