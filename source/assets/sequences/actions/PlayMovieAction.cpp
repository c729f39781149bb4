/*
 * Hands the movie's name to the movie screen once, then asks that screen on each update whether it
 * still plays. The screen is looked up anew for every call, so no pointer to it is kept between
 * updates.
 */
#include "assets/sequences/actions/PlayMovieAction.h"

#include "assets/PoolManager.h"
#include "assets/sequences/IMovieScreen.h"
#include "assets/sequences/SeqXml.h"
#include "assets/sequences/SequencePool.h"

cl_PlayMovieAction::cl_PlayMovieAction(const pugi::xml_node& element) : cl_SeqAction(element)
{
    if (element)
        seqxml::ReadString(element, "movieref", m_movie);
}

IMovieScreen* cl_PlayMovieAction::Screen() const
{
    cl_PoolManager* pools = cl_PoolManager::GetSingletonPtr();
    return pools ? pools->GetSequencePool().GetMovieScreen() : nullptr;
}

void cl_PlayMovieAction::Start()
{
    NotifyStarted();
    if (IMovieScreen* screen = Screen())
        screen->StartMovie(m_movie);
}

void cl_PlayMovieAction::Update(float dt)
{
    if (m_done)
        return;
    IMovieScreen* screen = Screen();
    // A screen that has gone away counts as finished, otherwise the sequence would wait for ever.
    if (!screen || !screen->IsPlaying())
        Done(true);
}

void cl_PlayMovieAction::WriteXml(pugi::xml_node& element) const
{
    cl_SeqAction::WriteXml(element);
    seqxml::SetString(element, "movieref", m_movie);
}
