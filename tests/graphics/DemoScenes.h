#pragma once
/**
 * The demo chapter entered as a chapter start enters its start scene, for
 * the tests of its locations and of the sequences played on them: the data
 * folder, the chapter list and the language as game data, the demo's
 * sounds, the chapter "ch01" loaded with its gamestate.xml installed.
 */
#include "SceneWorld.h"

#include "common/XmlHelpers.h"
#include "sound/Sound.h"
#include "sound/SoundPool.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace demo
{
inline const std::string kData = std::string(VREL_SOURCE_DIR) + "/data/";

/** A point of a 1024 x 768 location picture as fractions of the viewport. */
struct st_At
{
    float x, y;
};
inline st_At At(float px, float py)
{
    return {px / 1024.0f, py / 768.0f};
}

class cl_DemoHost
{
protected:
    cl_SceneChapterHost m_host{kData};
};

class DemoScenesTest : public ::testing::Test, protected cl_DemoHost, public cl_SceneWorld
{
protected:
    DemoScenesTest() : cl_SceneWorld(&m_host) {}

    void SetUp() override
    {
        // The start-up's game data: the data folder itself, the chapter list, the language.
        Groups().createResourceGroup("GAMEDATA", true);
        for (const char* folder : {"", "common", "lang/de", "sound"})
            Groups().addResourceLocation(kData + folder, "FileSystem", "GAMEDATA", false);
        Groups().initialiseResourceGroup("GAMEDATA");
        AddShadowMaterialStandIns("GAMEDATA");
        m_sound = std::make_unique<cl_Sound>();
        m_sound->Init();
        pugi::xml_document sounds;
        if (ReadXmlFile(sounds, kData + "sound/sounds.xml"))
            m_sound->GetPool()->ReadSounds(XmlFirstElement(sounds, "sounds"));

        m_loader->SetCurrentChapterId("ch01");
        m_world->m_gameState.Reset();
        ASSERT_TRUE(m_loader->LoadChapter("ch01"));
        std::ifstream in(m_loader->GetChapterPath() + "/gamestate.xml", std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        m_world->Install(text.str());
        m_world->m_log.Clear();
    }

    /** As the chapter start does: behind a closed curtain, at the quality level. */
    void StartIn(int quality)
    {
        m_scenes->SetQualityLevel(quality);
        m_scenes->GetCurtain()->FadeToBlack(0.0f);
        m_scenes->SwitchScene(m_loader->GetStartScene(), "default", true, false);
        SettleCurtain();
    }

    /** StartIn with the location camera on a node of its own, as the application sets it up, at 4:3; the market. */
    cl_Scene* StartWithTheCamera(int quality)
    {
        m_ogre->getRootSceneNode()->createChildSceneNode("camera_home")->attachObject(m_camera);
        m_camera->setAspectRatio(4.0f / 3.0f);
        StartIn(quality);
        return m_scenes->GetCurrentScene();
    }

    /** Every warning and error logged so far, one a line. */
    std::string Complaints() const
    {
        std::string text;
        for (size_t i = 0; i < m_world->m_log.Lines().size(); ++i)
            if (m_world->m_log.Bits()[i] & 3)
                text += m_world->m_log.Lines()[i].substr(0, m_world->m_log.Lines()[i].find(" -> ")) + "\n";
        return text;
    }

    bool HasEntity(const char* name) const { return m_ogre->hasEntity(name); }

    void TearDown() override { m_sound.reset(); }

    std::unique_ptr<cl_Sound> m_sound;
};

/** The market's items stand in it without a complaint. */
inline const char* const kItemWarnings = "";
} // namespace demo

using demo::DemoScenesTest;
