#pragma once
/** "FadeFromBlackAction": opens the curtain over "duration" seconds; a skip leaves the screen clear. */
#include "assets/sequences/actions/CurtainSeqAction.h"

class cl_FadeFromBlackAction : public cl_CurtainSeqAction
{
public:
    explicit cl_FadeFromBlackAction(const pugi::xml_node& element) : cl_CurtainSeqAction(element, false) {}
    Ogre::String GetTypeName() const override { return "FadeFromBlackAction"; }
};
