#pragma once
/**
 * Executable content of a state chart (onentry, onexit, transition content).
 * The chart owns its actions; the data binding decides how to run each kind.
 */
class IAction
{
public:
    virtual ~IAction() = default;
};
