#pragma once
/**
 * The full-screen curtain as the fade actions drive it: listeners told when
 * a fade ends, the two fades, and ending a fade at once without telling
 * anyone (a skipped fade). The scene manager's curtain implements it.
 */
class ICurtainListener;

class IStageCurtain
{
public:
    /** A listener already there is not added twice. */
    virtual void AddListener(ICurtainListener* listener) = 0;
    virtual void RemoveListener(ICurtainListener* listener) = 0;
    /** 0 seconds or less: black at once, the listeners told before it returns. */
    virtual void FadeToBlack(float seconds) = 0;
    virtual void FadeFromBlack(float seconds) = 0;
    /** Stops a running fade and shows the end state at once: black when closed, else clear. */
    virtual void EndFadeAt(bool closed) = 0;

protected:
    ~IStageCurtain() = default;
};
