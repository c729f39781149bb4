#pragma once
/** "FadeToBlackAction": closes the curtain over "duration" seconds; a skip leaves the screen black. */
#include "assets/sequences/actions/CurtainSeqAction.h"

class cl_FadeToBlackAction : public cl_CurtainSeqAction
{
public:
    explicit cl_FadeToBlackAction(const pugi::xml_node& element) : cl_CurtainSeqAction(element, true) {}
    Ogre::String GetTypeName() const override { return "FadeToBlackAction"; }
};
