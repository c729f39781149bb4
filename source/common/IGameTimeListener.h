#pragma once

/** Ticked once per frame by the game clock with the step of its time channel. */
class IGameTimeListener
{
public:
    virtual void Update(float dt) = 0;

protected:
    ~IGameTimeListener() = default;
};
