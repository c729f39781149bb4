#pragma once
/**
 * The HUD's inventory bar. The HUD owns it and the GUI system ticks it on
 * the channel "gui". This form has no bar yet: its tick does nothing.
 */
class cl_InventoryGui
{
public:
    virtual ~cl_InventoryGui() = default;

    virtual void Update(float dt) {}
};
