/*
 * Writes two material scripts into a temporary folder, puts a resource group over it and checks
 * which materials exist, with and without a deferral listening. A listed script is skipped while
 * the group is initialised and waits until it is asked for; then it is parsed into its group or,
 * if its file is gone, logged and given up. The deferral has to live on after the initialising,
 * since it holds what is still waiting.
 */
#include "common/DeferredScripts.h"

#include "OgreTestFixture.h"
#include "TempFolder.h"
#include "support/LogCapture.h"

#include <OgreMaterialManager.h>
#include <OgreResourceGroupManager.h>

#include <boost/filesystem.hpp>

#include <string>
#include <vector>

namespace
{
const char* const kGroup = "DEFERRED_TEST";

// The material name is given separately from the file name, so a test can ask for the script by
// one and for its result by the other.
std::string MaterialScript(const std::string& name)
{
    return "material " + name + "\n{\n    technique\n    {\n        pass\n        {\n            lighting off\n"
           "        }\n    }\n}\n";
}

/** What the other listeners hear of each script: its name and whether it was skipped. */
class cl_ScriptEnds : public Ogre::ResourceGroupListener
{
public:
    void scriptParseEnded(const Ogre::String& name, bool skipped) override
    {
        ends.push_back(name + (skipped ? " skipped" : " parsed"));
    }
    std::vector<std::string> ends;
};

class DeferredScriptsTest : public OgreTestFixture
{
protected:
    void SetUp() override
    {
        // The base comes first, because the group calls below need the Ogre singletons.
        OgreTestFixture::SetUp();
        m_folder.Write("Early.material", MaterialScript("Deferred/Early"));
        m_folder.Write("Late.material", MaterialScript("Deferred/Late"));
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        // Creating the group parses nothing yet. That waits for the initialising, so a test can
        // still add its listeners.
        groups.createResourceGroup(kGroup);
        groups.addResourceLocation(m_folder.Path(), "FileSystem", kGroup);
    }
    void TearDown() override
    {
        // Takes the group's materials with it, so the next test can define the same names again.
        // It has to happen before the base shuts down.
        Ogre::ResourceGroupManager::getSingleton().destroyResourceGroup(kGroup);
        OgreTestFixture::TearDown();
    }
    /** Initialises the group with the deferral and the other listener listening. */
    void Initialise(cl_DeferredScripts& deferred)
    {
        Ogre::ResourceGroupManager& groups = Ogre::ResourceGroupManager::getSingleton();
        groups.addResourceGroupListener(&m_ends);
        groups.addResourceGroupListener(&deferred);
        groups.initialiseResourceGroup(kGroup);
        groups.removeResourceGroupListener(&deferred);
        groups.removeResourceGroupListener(&m_ends);
    }
    // Looks in this group only, so a script parsed into some other group would not count.
    static bool Exists(const char* material)
    {
        return Ogre::MaterialManager::getSingleton().resourceExists(material, kGroup);
    }

    cl_TempFolder m_folder;
    cl_ScriptEnds m_ends;
};
} // namespace

TEST_F(DeferredScriptsTest, AListedScriptIsSkippedAtInitialisingAndParsedOnceIntoItsGroupWhenAskedFor)
{
    cl_DeferredScripts deferred({"Late.material"});
    Initialise(deferred);
    EXPECT_TRUE(Exists("Deferred/Early"));
    EXPECT_FALSE(Exists("Deferred/Late")) << "skipped, so no part of the group's loading";
    EXPECT_TRUE(deferred.IsWaiting("Late.material"));
    EXPECT_FALSE(deferred.IsWaiting("Early.material"));
    const std::vector<std::string> heard = {"Early.material parsed", "Late.material skipped"};
    EXPECT_EQ(m_ends.ends, heard) << "the other listeners still hear every script end";

    cl_LogCapture log;
    // A static call: it finds the waiting deferral without being handed the object, which is no
    // longer a listener of the groups.
    cl_DeferredScripts::ParseIfDeferred("Late.material");
    ASSERT_TRUE(Exists("Deferred/Late"));
    EXPECT_FALSE(deferred.IsWaiting("Late.material"));
    const Ogre::MaterialPtr late = Ogre::MaterialManager::getSingleton().getByName("Deferred/Late", kGroup);
    // Asked again, or asked for a script parsed with its group: nothing is parsed twice.
    cl_DeferredScripts::ParseIfDeferred("Late.material");
    cl_DeferredScripts::ParseIfDeferred("Early.material");
    cl_DeferredScripts::ParseIfDeferred("Unknown.material");
    // Still the same material object, so the repeated request has not made a new one.
    EXPECT_EQ(Ogre::MaterialManager::getSingleton().getByName("Deferred/Late", kGroup), late);
    EXPECT_EQ(log.Complaints(), "");
}

TEST_F(DeferredScriptsTest, AScriptGoneBeforeItIsAskedForIsLoggedAndGivenUp)
{
    cl_DeferredScripts deferred({"Late.material"});
    Initialise(deferred);
    // Removed after the initialising, so the script is still listed as waiting although its file
    // is gone.
    boost::filesystem::remove(m_folder.Path("Late.material"));
    cl_LogCapture log;
    deferred.Parse("Late.material");
    EXPECT_EQ(log.Count("Late.material"), 1) << log.Complaints();
    // A failed try also ends the waiting, which is why the second Parse below adds no line.
    EXPECT_FALSE(deferred.IsWaiting("Late.material"));
    EXPECT_FALSE(Exists("Deferred/Late"));
    deferred.Parse("Late.material");
    EXPECT_EQ(log.Count("Late.material"), 1) << "one line, not one per try";
}

TEST_F(DeferredScriptsTest, WithoutADeferralEveryScriptIsParsedWithItsGroupAndAskingChangesNothing)
{
    Ogre::ResourceGroupManager::getSingleton().initialiseResourceGroup(kGroup);
    EXPECT_TRUE(Exists("Deferred/Early"));
    EXPECT_TRUE(Exists("Deferred/Late"));
    cl_LogCapture log;
    // No deferral object exists in this test, so the static call has to manage without one and
    // stay silent.
    cl_DeferredScripts::ParseIfDeferred("Late.material");
    EXPECT_EQ(log.Complaints(), "");
}
