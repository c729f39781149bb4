#pragma once
/**
 * The common part of "FadeToBlackAction" and "FadeFromBlackAction": a fade
 * of the full-screen curtain over "duration" seconds that completes when
 * the curtain reports the end. The action listens to the curtain only
 * while it waits, and leaves it when its sequence ends or is aborted.
 */
#include "assets/sequences/ICurtainListener.h"
#include "assets/sequences/SeqAction.h"

class IStageCurtain;

class cl_CurtainSeqAction : public cl_SeqAction, public ICurtainListener
{
public:
    /** closing: a fade to black, else from black. */
    cl_CurtainSeqAction(const pugi::xml_node& element, bool closing);

    void Start() override;
    /** Ends the fade at once: black and aborted, or clear and done. */
    void Skip() override;
    void Finish(bool aborted) override;
    void WriteXml(pugi::xml_node& element) const override;

    void OnCurtainClosed() override;
    void OnCurtainOpened() override;

private:
    void Leave();
    void Complete();

    bool m_closing;
    float m_duration = 0.0f;
    IStageCurtain* m_curtain = nullptr; // set while listening
};
