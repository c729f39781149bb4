#pragma once
/**
 * The HUD's dialog panel. The HUD owns it and the GUI system ticks it on
 * the channel "gui". This form has no panel yet: its tick does nothing.
 */
class cl_DialogGui
{
public:
    virtual ~cl_DialogGui() = default;

    virtual void Update(float dt) {}
};
