#pragma once
/**
 * A puppet control's ask for the body: its priority and the channels (bits
 * standing for body parts) it wants. Two requests conflict when their masks
 * share a bit; a mask of 0 conflicts with nothing.
 */
class cl_PuppetControl;

struct st_ActivationRequest
{
    cl_PuppetControl* control = nullptr;
    int priority = 0;
    unsigned mask = 0;

    bool ConflictsWith(const st_ActivationRequest& other) const { return (mask & other.mask) != 0; }
};
