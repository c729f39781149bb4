#pragma once

/**
 * Told of the steps of a long data load (the asset pools of a chapter), so
 * that a loading screen can show progress between them.
 */
class IDataLoadListener
{
public:
    virtual void OnDataLoadStarted(int stepCount) = 0;
    virtual void OnDataLoadStep() = 0;
    virtual void OnDataLoadFinished() = 0;

protected:
    ~IDataLoadListener() = default;
};
