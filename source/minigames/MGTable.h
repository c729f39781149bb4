#pragma once
/**
 * The altar table (type "table"): a scene minigame with three stacked stone
 * discs that turn in steps of 40 degrees, ten push buttons (backdrop patches
 * "knopf1" to "knopf10" with their click boxes) and the candle holder's
 * mirror cylinder in the middle. Stage 0: the discs turn one by one and
 * eight buttons may be set; the first button pattern with every disc at 0
 * plays stage 1, which moves every button into its second position and
 * raises the cylinder; in stage 2 the discs turn together and the second
 * pattern wins. Everything it knows lives in _globals ("mg_table_" + key),
 * so the puzzle survives leaving the location and saving the game; the
 * owner hears of progress through events. Parts the scene lacks are warned
 * once at each entry and left out.
 */
#include "minigames/SceneMinigame.h"

#include <OgreVector.h>

#include <memory>
#include <vector>

class IMinigameLocation;
class cl_AnimatedPatch;
class cl_Patch;

/** One disc turning by 40 degrees. */
struct st_DiscRotation
{
    int disc = 1;
    /** The node of the disc's entity; null when the scene lacks the disc. */
    Ogre::SceneNode* node = nullptr;
    bool forward = true;
    float angle = 0.0f;
    /** Degrees per second: 40 over the duration. */
    float speed = 40.0f;
};

/** One button's patch playing towards a frame. */
struct st_ButtonAnimation
{
    int index = 1;
    cl_AnimatedPatch* patch = nullptr;
    /** The target frame lies above the start frame. */
    bool forward = true;
    int target = 0;
};

/** The cylinder's node rising. */
struct st_CylinderMove
{
    Ogre::SceneNode* node = nullptr;
    Ogre::Vector3 direction = Ogre::Vector3::UNIT_Y;
    float speed = 0.0f;
    float distance = 0.0f;
    float travelled = 0.0f;
};

/** The cylinder's texture scrolling by an amount. */
struct st_TextureScroll
{
    Ogre::TextureUnitState* unit = nullptr;
    float u = 0.0f;
    float v = 0.0f;
    float speed = 0.0f;
    float amount = 0.0f;
    float done = 0.0f;
};

class cl_MGTable : public cl_SceneMinigame
{
public:
    static constexpr int DISC_COUNT = 3;
    static constexpr int BUTTON_COUNT = 10;
    static constexpr int POSITIONS = 9;
    static constexpr float DISC_STEP = 40.0f;
    static constexpr float CYLINDER_LIFT = 24.934f;
    static constexpr float BUTTON_SPEED = 14.0f;
    static constexpr uint32_t PICK_MASK = 9;
    static constexpr const char* CYLINDER = "ao_Spiegelzylinder";
    static constexpr const char* CANDLE_HOLDER = "tasks_items_silberner_kerzenhalter";

    /** Without a location the game's own is used. */
    explicit cl_MGTable(IMinigameLocation* location = nullptr);
    ~cl_MGTable() override;

    /** The four kinds of animation; always true: the table never ends itself. */
    bool Update(float seconds) override;
    void OnMouseMoved(float x, float y) override;
    void OnMousePressed(float x, float y, int button) override;
    /** 1 sets stage 0, 2 plays stage 1, 3 sets stage 2 (the stage field only). */
    void OnKeyPressed(int key) override;
    /** "scene" (the base) and the eight sound ids of "sounds". */
    void FromXml(pugi::xml_node element) override;
    void Start(const Ogre::String& name) override;
    /** Goes back, gives the HUD back and drops the running animations (the globals hold the outcome). */
    void Stop() override;
    void OnSceneReady(const Ogre::String& name) override;

    /**
     * Hangs the click entity "co_" + name on the node "co_positions_" + name
     * when it hangs nowhere yet; false when the scene lacks either. The
     * symbol lock and the paint canvas use it too.
     */
    static bool AttachButton(const Ogre::String& name, IMinigameLocation* location = nullptr);
    /** The frame a button shows in a stage, on or off. */
    static int ButtonFrame(int index, int stage, bool on);
    /** Buttons 3 and 8: locked in stage 0, without a glow. */
    static bool IsSpecialButton(int index) { return index == 3 || index == 8; }

    int GetStage() const { return m_stage; }
    int GetTransitionStep() const { return m_transitionStep; }
    const std::vector<st_DiscRotation>& GetDiscRotations() const { return m_discRotations; }
    const std::vector<st_ButtonAnimation>& GetButtonAnimations() const { return m_buttonAnimations; }
    const st_CylinderMove* GetCylinderMove() const { return m_cylinderMove.get(); }
    const st_TextureScroll* GetTextureScroll() const { return m_textureScroll.get(); }

private:
    enum en_Sound : int
    {
        SOUND_WHEEL1,
        SOUND_WHEEL2,
        SOUND_WHEEL3,
        SOUND_WHEELS,
        SOUND_BUTTON_ON,
        SOUND_BUTTON_OFF,
        SOUND_BUTTON_SWITCH,
        SOUND_CYLINDER,
        SOUND_COUNT
    };

    // The globals.
    int GetGlobalInt(const char* key);
    bool GetGlobalBool(const char* key);
    void SetGlobalInt(const char* key, int value);
    void SetGlobalBool(const char* key, bool value);
    bool GetButton(int index);
    void SetStage(int stage);

    // The scene at entry.
    void FindSceneParts();
    void Lacks(const char* kind, const Ogre::String& name);
    void InitButtons();
    void RestoreDiscs();
    void SetupCylinder();
    void SetDiscAngle(int disc, int position);
    void SetDiscMaterials(const char* first, const char* second, const char* third);
    void SetButtonGlow(int index, bool on);

    // The rules.
    bool IsFirstPatternComplete();
    bool IsSecondPatternComplete();
    bool MayTurnDisc(int disc) const;
    bool MayUseButton(int index) const;
    bool MayTakeCylinder();
    bool MayUseCylinder();
    /** Each returns false when an event stopped or restarted the table: the caller returns at once. */
    bool CheckProgress(bool report);
    bool CheckDiscs(bool& succeeded);
    bool PlayTransitionStep();
    bool Send(const char* event);

    // The actions.
    void RotateDisc(int disc);
    void PressButton(int index);
    void UseCylinder();
    void StartDiscRotation(int disc, bool forward, float duration);
    void StartButtonAnimation(int index, int from, int to);
    void StartCylinderMove(float duration, const Ogre::Vector3& direction, float distance);
    void StartTextureScroll(float duration, float amount, float u, float v);
    void PlaySound(en_Sound sound);
    void DropAnimations();

    // The ticks; false when an event inside stopped or restarted the table.
    bool UpdateButtons();
    bool UpdateDiscs(float seconds);
    bool UpdateCylinder(float seconds);
    bool UpdateScroll(float seconds);

    /** The entity under the point and what it is: a disc (1 to 3), a button (1 to 10) or the cylinder. */
    Ogre::String PickAt(float x, float y, int& disc, int& button);

    IMinigameLocation* m_location;
    int m_stage = 0;
    int m_transitionStep = 0;
    std::vector<st_DiscRotation> m_discRotations;
    std::vector<st_ButtonAnimation> m_buttonAnimations;
    std::unique_ptr<st_CylinderMove> m_cylinderMove;
    std::unique_ptr<st_TextureScroll> m_textureScroll;
    const float m_cylinderLift = CYLINDER_LIFT;
    Ogre::String m_sounds[SOUND_COUNT];
    bool m_buttonsReported = false;
    /** Counts starts and stops: an event that changed it stopped or restarted the table. */
    unsigned m_run = 0;

    // Found at each entry; null for what the scene lacks.
    Ogre::SceneNode* m_discNodes[DISC_COUNT] = {};
    cl_AnimatedPatch* m_buttonPatches[BUTTON_COUNT] = {};
    cl_Patch* m_glowPatches[BUTTON_COUNT] = {};
    Ogre::SceneNode* m_cylinderNode = nullptr;
    Ogre::TextureUnitState* m_cylinderUnit = nullptr;
};
