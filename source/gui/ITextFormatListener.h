#pragma once

/** Told by the HUD after its font size changed, so that its texts take the new format. */
class ITextFormatListener
{
public:
    virtual void OnTextFormatChanged() = 0;

protected:
    ~ITextFormatListener() = default;
};
