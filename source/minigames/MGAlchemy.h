#pragma once
/**
 * The cooking pot (built-in "minigames_kopftopf"): a pot seen from above in
 * a kitchen picture, a shelf of seven ingredients at the right edge and
 * seven spoken instructions. The player carries ingredients into the pot
 * with two clicks and stirs with circles of the pointer; a step machine
 * checks every action, colours the brew and sends "wrong" for a wrong
 * action (without an owner the recipe starts again) and "right" for a click
 * once the recipe is done. Everything it shows is made at Start and removed
 * at Stop, except the pot's plane mesh "mixture_plane".
 */
#include "minigames/FullscreenMinigame.h"
#include "minigames/IAlchemyBrew.h"

#include <OgreString.h>
#include <OgreVector.h>

#include <memory>
#include <vector>

namespace Ogre
{
class Entity;
class Overlay;
class OverlayContainer;
class OverlayElement;
}
class cl_Backdrop;
class cl_FloatNoise;
class cl_LightPatch;
class cl_SoundMixer;

/** One place on the shelf. */
struct st_Ingredient
{
    enum en_State
    {
        ON_SHELF = 0,
        HOVERED = 1,
        HELD = 2,
        USED = 3,
    };

    Ogre::String itemId;
    /** Centre and size relative to the shelf panel, in relative overlay units. */
    Ogre::Vector2 centre = Ogre::Vector2::ZERO;
    Ogre::Vector2 size = Ogre::Vector2::ZERO;
    int state = ON_SHELF;
    float scale = 1.0f;
    /** False for a place without a picture (its item or icon is missing): it can never be picked. */
    bool pictured = false;
    /** The picture is shown (also without a render engine, where there is no element). */
    bool shown = false;
    Ogre::OverlayContainer* element = nullptr;
};

class cl_MGAlchemy : public cl_FullscreenMinigame
{
public:
    static constexpr int SECTOR_COUNT = 8;
    /** Seconds of the opening zoom and of the shelf's slide. */
    static constexpr float OPENING_ZOOM_TIME = 3.0f;

    cl_MGAlchemy();
    ~cl_MGAlchemy() override;

    void OnPause() override;
    void OnResume() override;
    /** The frame: brew, timers, colours, shelf, stirring sound, then one recipe step. Always true. */
    bool Update(float seconds) override;
    void OnMouseMoved(float x, float y) override;
    void OnMouseReleased(float x, float y, int button) override;
    void Start(const Ogre::String& name) override;
    void Stop() override;

    // The recipe and its inputs; the input handlers call them, tests call them with synthetic input.
    /** One step of the recipe machine; every frame and after every drop. False when an event ended this run. */
    bool AdvanceRecipe();
    /** An ingredient (item id) dropped at the world point; false when an event ended this run. */
    bool DropIngredient(const Ogre::String& itemId, const Ogre::Vector3& point);
    void OnStirSector(int sector);
    void SetIngredientState(const Ogre::String& itemId, int state);
    /** The shown place whose picture holds the point (fractions of the window), last first; null for none. */
    st_Ingredient* IngredientAt(float x, float y);
    bool IsInPot(float x, float y) const;
    /** 0 to 7 clockwise on the screen from straight up. */
    int SectorAt(float x, float y) const;
    /** The item manager's "mpt" icon material; "" (with a warning) when the item or its picture is missing. */
    virtual Ogre::String GetIngredientIcon(const Ogre::String& itemId);

    /** The quadratic ease-in-out over 0 to 2. */
    static float Ease(float t);
    /** Screen's width over height divided by 4:3. */
    static float WidthFactor(float aspect) { return aspect / 1.3333334f; }
    /** The width of one pillar box on a screen wider than 16:10, else 0. */
    static float PillarBoxWidth(float aspect) { return aspect > 1.6f ? (1.0f - 1.6f / aspect) / 2.0f : 0.0f; }

    int GetStep() const { return m_step; }
    void SetStep(int step) { m_step = step; }
    float GetStepTimer() const { return m_stepTimer; }
    void SetStepTimer(float seconds) { m_stepTimer = seconds; }
    float GetNoiseTimer() const { return m_noiseTimer; }
    bool IsStirring() const { return m_stirring; }
    int GetClockwiseSteps() const { return m_clockwiseSteps; }
    int GetCounterClockwiseSteps() const { return m_counterClockwiseSteps; }
    int GetLastSector() const { return m_lastSector; }
    const Ogre::String& GetDroppedIngredient() const { return m_droppedIngredient; }
    const Ogre::String& GetExpectedIngredient() const { return m_expectedIngredient; }
    const Ogre::String& GetHeldIngredient() const { return m_heldIngredient; }
    const std::vector<st_Ingredient>& GetIngredients() const { return m_ingredients; }
    const Ogre::Vector2& GetPotCentre() const { return m_potCentre; }
    float GetAspect() const { return m_aspect; }
    float GetPanelHiddenX() const { return m_panelHiddenX; }
    float GetPanelShownX() const { return m_panelShownX; }
    /** The shelf panels' left edge now. */
    float GetPanelX() const { return m_panelX; }
    const Ogre::String& GetStepTitle() const { return m_stepTitle; }
    const Ogre::String& GetInstruction() const { return m_instruction; }
    /** The hover text the pointer last gave the HUD. */
    const Ogre::String& GetMouseOverText() const { return m_mouseOverText; }
    IAlchemyBrew* GetBrew() const { return m_brew.get(); }
    cl_Backdrop* GetBackdrop() const { return m_backdrop.get(); }
    bool IsRunning() const { return m_running; }

protected:
    /** The brew on the node; null when the particle layer cannot make it. */
    virtual std::unique_ptr<IAlchemyBrew> CreateBrew(Ogre::SceneManager* sceneManager, Ogre::SceneNode* node);
    /** The window's width over height at Start; 4:3 without a window. */
    virtual float ViewportAspect() const;
    /** Whether the picture of the icon exists in the resources. */
    virtual bool HasPicture(const Ogre::String& file) const;
    /** The sound system's mixer; null without one. */
    virtual cl_SoundMixer* Mixer() const;

private:
    // Start's parts
    void BuildScene();
    void BuildBackdrop();
    void BuildOverlay();
    void BuildShelf();
    void BuildTexts();
    void AddNoises();
    // Stop's parts
    void StopSounds();
    void DestroyOverlay();
    void RemoveNoises();
    // Update's parts
    void UpdateTimers(float seconds);
    void UpdateColour();
    void UpdateShelf(float seconds);
    void UpdateStirSound();
    void PlaceShelfPanels(float left);

    void ShowStep(int number);
    void ResetRecipe();
    /** "wrong" to the owner, or the recipe from the start without one; false when the event ended this run. */
    bool Fail();
    /** Fail for a waiting step's condition: once, again only after it cleared or the step changed. */
    bool FailWhile(bool condition);
    /** Where the pointer's ray meets the pot's surface. */
    bool PotPoint(float x, float y, Ogre::Vector3& point) const;
    void ShowPicture(st_Ingredient& entry, bool shown);
    int PlayPotSound(const Ogre::String& soundId) const;

    int m_step = 0;
    float m_stepTimer = 0.0f;
    float m_noiseTimer = 0.0f;
    bool m_stirring = false;
    float m_panelHiddenX = 1.0f;
    float m_panelShownX = 0.75f;
    float m_panelX = 1.0f;
    Ogre::String m_droppedIngredient;
    Ogre::String m_expectedIngredient;
    Ogre::String m_heldIngredient;
    Ogre::Vector2 m_potCentre = Ogre::Vector2(0.5f, 0.5f);
    int m_sectorCount = SECTOR_COUNT;
    int m_lastSector = 0;
    int m_counterClockwiseSteps = -1;
    int m_clockwiseSteps = -1;
    float m_aspect = 1.3333334f;
    int m_waterPlayback = 0;
    int m_stirPlayback = -1;
    Ogre::String m_name;
    Ogre::String m_stepTitle;
    Ogre::String m_instruction;
    Ogre::String m_mouseOverText;
    /** The step whose waiting condition last sent "wrong"; NO_FAIL when it cleared. */
    int m_failedStep;
    /** Counts starts and stops, so that an event's caller sees when the owner ended or restarted the run. */
    unsigned m_run = 0;
    bool m_running = false;

    std::vector<st_Ingredient> m_ingredients;
    std::unique_ptr<IAlchemyBrew> m_brew;
    std::unique_ptr<cl_Backdrop> m_backdrop;
    cl_LightPatch* m_potLight = nullptr;
    cl_LightPatch* m_potionLight = nullptr;
    cl_FloatNoise* m_mixtureNoise = nullptr;
    Ogre::Entity* m_potEntity = nullptr;
    Ogre::SceneNode* m_mixtureNode = nullptr;
    Ogre::Overlay* m_overlay = nullptr;
    Ogre::OverlayContainer* m_stepPanel = nullptr;
    Ogre::OverlayContainer* m_endPanel = nullptr;
    Ogre::OverlayContainer* m_shelfPanel = nullptr;
    Ogre::OverlayElement* m_instructionText = nullptr;
    Ogre::OverlayElement* m_stepTitleText = nullptr;
};
