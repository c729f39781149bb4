#pragma once
/**
 * "PlayMovieAction": plays its "movieref" full screen and keeps its
 * sequence waiting until no movie plays any more (the movie ended, or was
 * ended by Escape or "StopMovie"). Skipping or aborting leaves the movie on.
 */
#include "assets/sequences/SeqAction.h"

class IMovieScreen;

class cl_PlayMovieAction : public cl_SeqAction
{
public:
    explicit cl_PlayMovieAction(const pugi::xml_node& element);

    Ogre::String GetTypeName() const override { return "PlayMovieAction"; }
    void Start() override;
    void Update(float dt) override;
    void Skip() override {}
    void WriteXml(pugi::xml_node& element) const override;

private:
    IMovieScreen* Screen() const;

    Ogre::String m_movie;
};
