#pragma once
class cl_GameState;

/**
 * A manager that keeps state of its own objects in memory: it reads its
 * element when a game state is loaded and writes it when a game is saved.
 * Listeners are told in registration order.
 */
class IGameStateListener
{
public:
    /** The document was dropped. */
    virtual void OnReset() {}
    /** The chapter's data path changed; the pools are about to be reloaded. */
    virtual void OnPathChanged() {}
    /** A new document is in place; told to every listener before any OnLoad. */
    virtual void OnBeforeLoad() {}
    /** Read the listener's own element from the new document. */
    virtual void OnLoad(cl_GameState& gameState) {}
    /** Write the listener's own element into the document. */
    virtual void NotifyGameStateSaving(cl_GameState& gameState) {}

protected:
    ~IGameStateListener() = default;
};
