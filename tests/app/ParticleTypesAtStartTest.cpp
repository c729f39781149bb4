// The application's start in this process: the program's own particle types are known to the
// particle layer before the first resource group (and with it any particle script) is read, and
// they are registered once.
#include <gtest/gtest.h>
// After the test framework: Xlib, which the display helper includes, defines None and Bool as macros.
#include "app/VrelApp.h"
#include "graphics/effects/ParticleSystemManager.h"
#include "support/InProcessGameTest.h"

namespace
{
/** Looks at the particle layer as the resources start to load, then quits after the first frame. */
class cl_ParticleTypesApp : public VrelApp
{
public:
    void LoadResources() override
    {
        const cl_ParticleSystemManager* particles = cl_ParticleSystemManager::GetSingletonPtr();
        ASSERT_NE(particles, nullptr);
        typesBeforeScripts = particles->GetEmitterFactory("FilledCircle") && particles->GetAffectorFactory("Liquid") &&
                             particles->GetEmitterFactory("Entity");
        templatesBeforeScripts = particles->GetNumTemplates();
        VrelApp::LoadResources();
    }
    bool frameEnded(const Ogre::FrameEvent& event) override
    {
        const bool result = VrelApp::frameEnded(event);
        RequestQuit();
        return result;
    }

    bool typesBeforeScripts = false;
    size_t templatesBeforeScripts = 1;
};

class ParticleTypesAtStartTest : public cl_InProcessGameTest
{
};
} // namespace

TEST_F(ParticleTypesAtStartTest, TheProgramsTypesAreRegisteredOnceBeforeAnyScriptIsRead)
{
    {
        cl_ParticleTypesApp app;
        ASSERT_TRUE(app.Run()) << ReadWholeFile(UserFile("quab.log"));
        EXPECT_TRUE(app.typesBeforeScripts);
        EXPECT_EQ(app.templatesBeforeScripts, 0u);
    }
    const std::string log = ReadWholeFile(UserFile("quab.log"));
    EXPECT_EQ(log.find("is registered already"), std::string::npos);
    EXPECT_EQ(log.find("unknown emitter type"), std::string::npos);
    EXPECT_EQ(log.find("unknown affector type"), std::string::npos);
}
