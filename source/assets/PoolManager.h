#pragma once
/**
 * The owner of the asset pools, reached as a singleton. Until the pools exist
 * this is its least form: the application creates and deletes it in its fixed
 * order, and the game state calls ReloadAll when a chapter's path changes.
 */
#include "common/ISingleton.h"

#include <OgrePrerequisites.h>

class IDataLoadListener;

class cl_PoolManager : public ISingleton<cl_PoolManager>
{
public:
    cl_PoolManager() = default;
    ~cl_PoolManager() override = default;

    /** Reloads every pool from the chapter path, then the common path; there are no pools yet. */
    void ReloadAll(IDataLoadListener* listener, const Ogre::String& commonPath,
                   const Ogre::String& chapterPath);
};
