#pragma once
/** "FadePatchAction": fades the alpha of a patch of the current scene, found by "patchname". */
#include "assets/sequences/actions/BaseFadeAction.h"

class cl_FadePatchAction : public cl_BaseFadeAction
{
public:
    explicit cl_FadePatchAction(const pugi::xml_node& element);

    Ogre::String GetTypeName() const override { return "FadePatchAction"; }

protected:
    bool Apply(float alpha) const override;
    void LogMissing() const override;
    void WriteTarget(pugi::xml_node& element) const override;

private:
    Ogre::String m_patch;
};
