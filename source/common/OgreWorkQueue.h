#pragma once
/**
 * The render engine's work queue kept on the main thread. This Ogre is built
 * to thread its work queue only, so its log takes no lock: a worker thread
 * that logs its start while the main thread logs can swallow a line of
 * either, and two at once corrupt a log listener. Nothing here queues
 * background work, so the queue starts no worker thread.
 */
namespace Ogre
{
class Root;
}

/** Call before the root is initialised (which starts the queue). */
void KeepOgreWorkOnMainThread(Ogre::Root& root);
