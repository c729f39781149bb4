/*
 * Checks OgreTheoraDataStream as a movie source over Ogre's resource system: reading and seeking
 * in a plain file, opening from another group or a zip archive, and staying harmlessly empty when
 * the movie is missing. The fixture starts a bare Ogre root for each test and registers a
 * temporary folder and the archive in one group. Some streams are then handed to a
 * TheoraVideoManager to see whether a clip comes of them.
 */
#include "sound/OgreTheoraDataStream.h"

#include "common/TempFolder.h"
#include "platform/theora/TheoraVideoClip.h"
#include "platform/theora/TheoraVideoManager.h"
#include "support/LogCapture.h"

#include <OgreArchiveManager.h>
#include <OgreLogManager.h>
#include <OgreResourceGroupManager.h>
#include <OgreRoot.h>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace
{
// A movie data source over Ogre's resources: a plain file in "GAMEDATA" and
// a clip packed in a zip archive (data/movies.zip holds "zipped.ogv", a
// 160 x 90 clip of ten frames, 4003 bytes).
class OgreTheoraDataStreamTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Must exist before the root, which would otherwise create a log manager of its own. This
        // one writes no file.
        m_ogreLog = std::make_unique<Ogre::LogManager>();
        m_ogreLog->createLog("theora-stream-test.log", true, false, true);
        m_root = std::make_unique<Ogre::Root>("", "", "");
        std::string bytes;
        for (int i = 0; i < 1000; ++i)
            bytes.push_back(static_cast<char>(i * 7));
        m_folder.Write("plain.ogv", bytes);
        Groups().addResourceLocation(m_folder.Path(), "FileSystem", "GAMEDATA");
        Groups().addResourceLocation(std::string(VREL_TEST_DATA) + "/movies.zip", "Zip", "GAMEDATA");
        Groups().initialiseResourceGroup("GAMEDATA");
    }
    void TearDown() override
    {
        // The root goes first because it still logs while shutting down.
        m_root.reset();
        m_ogreLog.reset();
    }

    static Ogre::ResourceGroupManager& Groups() { return Ogre::ResourceGroupManager::getSingleton(); }

    cl_LogCapture m_log;
    cl_TempFolder m_folder;
    std::unique_ptr<Ogre::LogManager> m_ogreLog;
    std::unique_ptr<Ogre::Root> m_root;
};
}  // namespace

TEST_F(OgreTheoraDataStreamTest, ReadsSeeksAndTellsThroughTheResourceSystem)
{
    OgreTheoraDataStream stream("plain.ogv", "GAMEDATA");
    ASSERT_TRUE(stream.IsOpen());
    EXPECT_EQ(stream.GetName(), "plain.ogv");
    EXPECT_EQ(stream.GetSize(), 1000u);
    stream.Seek(500);
    EXPECT_EQ(stream.Tell(), 500u);
    std::vector<unsigned char> buffer(600, 0);
    // Only 500 bytes remain after the seek, so a request for 600 is cut short, and the next one at
    // the end returns 0 rather than an error.
    ASSERT_EQ(stream.Read(buffer.data(), 600), 500);
    EXPECT_EQ(buffer[0], static_cast<unsigned char>(500 * 7));
    EXPECT_EQ(buffer[499], static_cast<unsigned char>(999 * 7));
    EXPECT_EQ(stream.Tell(), 1000u);
    EXPECT_EQ(stream.Read(buffer.data(), 600), 0);
    EXPECT_EQ(m_log.Lines().size(), 0u);
}

TEST_F(OgreTheoraDataStreamTest, FindsTheMovieInAnotherGroupAndInsideAZipArchive)
{
    Groups().createResourceGroup("OTHER");
    // "OTHER" has no locations at all, so the movie can only be found by looking beyond the named
    // group.
    OgreTheoraDataStream elsewhere("plain.ogv", "OTHER");
    EXPECT_EQ(elsewhere.GetSize(), 1000u);

    // Read out of the archive into memory, then played by the worker.
    TheoraVideoManager manager;
    cl_TheoraVideoClip* clip = manager.createVideoClip(new OgreTheoraDataStream("zipped.ogv", "GAMEDATA"));
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->GetName(), "zipped.ogv");
    EXPECT_EQ(clip->GetWidth(), 160);
    // Ten frames in 0.4 s means 25 frames per second.
    EXPECT_FLOAT_EQ(clip->GetDuration(), 0.4f);

    OgreTheoraDataStream zipped("zipped.ogv", "GAMEDATA");
    EXPECT_EQ(zipped.GetSize(), 4003u);
    char head[4] = {};
    EXPECT_EQ(zipped.Read(head, 4), 4);
    EXPECT_EQ(std::string(head, 4), "OggS");
}

TEST_F(OgreTheoraDataStreamTest, MissingMovieIsLoggedAndGivesAnEmptySourceAndNoClip)
{
    std::unique_ptr<OgreTheoraDataStream> missing;
    EXPECT_NO_THROW(missing.reset(new OgreTheoraDataStream("nosuch.ogv", "GAMEDATA")));
    EXPECT_FALSE(missing->IsOpen());
    char byte = 0;
    EXPECT_EQ(missing->Read(&byte, 1), 0);
    EXPECT_EQ(missing->GetSize(), 0u);
    missing->Seek(10);
    EXPECT_EQ(missing->Tell(), 0u);
    // Still a single message after the read, size and seek calls above: using the empty stream
    // logs nothing more.
    EXPECT_EQ(m_log.Count("Unable to open movie 'nosuch.ogv'"), 1);
    EXPECT_EQ(m_log.Bits().front(), LOG_ERROR);

    EXPECT_NO_THROW(OgreTheoraDataStream("nosuch.ogv", "NOSUCHGROUP"));
    // The log function is static and outlives this manager, so it is set back at the end for later
    // tests.
    TheoraVideoManager::SetLogFunction([](const std::string&) {});
    TheoraVideoManager manager;
    // release() gives up the test's ownership even though no clip comes back.
    EXPECT_EQ(manager.createVideoClip(missing.release()), nullptr);
    TheoraVideoManager::SetLogFunction(nullptr);
}
