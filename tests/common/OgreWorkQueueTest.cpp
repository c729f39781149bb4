// The render engine's log takes no lock in this build of Ogre, so the root
// the program and the tests start must run no worker thread that logs
// beside the main thread: a full start and end of such a root logs nothing
// from a work queue thread.
#include "common/OgreTestFixture.h"
#include "support/OgreLogLines.h"

#include <OgreLog.h>
#include <OgreLogManager.h>
#include <OgreRoot.h>
#include <OgreWorkQueue.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>

TEST(OgreWorkQueue, AStartedRootRunsNoWorkerThreadThatLogs)
{
    cl_OgreLogLines keeper;
    {
        Ogre::LogManager logs;
        logs.createLog("work-queue-test.log", true, false, true)->addListener(&keeper);
        auto root = std::make_unique<Ogre::Root>("", "", "");
        std::string error;
        ASSERT_NE(StartGlWindow(*root, error), nullptr) << error;
        auto* queue = dynamic_cast<Ogre::DefaultWorkQueueBase*>(root->getWorkQueue());
        ASSERT_NE(queue, nullptr);
        EXPECT_EQ(queue->getWorkerThreadCount(), 0u);
        root.reset();  // joins whatever threads the queue had started
    }
    int workerLines = 0;
    for (const std::string& line : keeper.lines)
        workerLines += line.find("WorkerFunc") != std::string::npos;
    EXPECT_EQ(workerLines, 0);
    EXPECT_FALSE(keeper.lines.empty());
}
