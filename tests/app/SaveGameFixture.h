#pragma once
/**
 * The save-game tests' common start: the headless game with the demo's
 * chapter "ch01" started through the save-game manager at difficulty 1,
 * the application in its in-game state, and the Ogre log's lines kept.
 */
#include "support/HeadlessGame.h"
#include "support/OgreLogLines.h"

#include <OgreLog.h>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

class SaveGameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_game.Start("save-game-test.log", &m_ogre);
        ASSERT_TRUE(Saves().StartChapterInternal(1, "ch01"));
        m_game.m_host.m_appState = ISaveGameHost::APP_STATE_INGAME;
        m_game.m_host.m_states.clear();
    }
    void TearDown() override { m_game.Stop(); }

    cl_SaveGameManager& Saves() { return m_game.Saves(); }
    bool Lua(const std::string& code) { return m_game.m_world.Lua(code); }
    std::string Value(const std::string& expression) { return m_game.m_world.Value(expression); }
    cl_GameState& State() { return m_game.m_world.m_gameState; }
    cl_LogCapture& Log() { return m_game.m_world.m_log; }
    std::string Chapter() const { return cl_VreldataLoader::GetSingletonPtr()->GetCurrentChapterId(); }

    /** The game state's child of that name on one line, "<null>" when there is none. */
    std::string StateElement(const char* name)
    {
        const pugi::xml_node child = XmlFirstElement(State().GetDocument(), name);
        return child ? XmlToString(child) : "<null>";
    }
    /** Every warning and error logged so far but the item manager's, which places no items yet. */
    std::string Complaints()
    {
        std::string text;
        for (size_t i = 0; i < Log().Lines().size(); ++i)
            if ((Log().Bits()[i] & 3) && Log().Lines()[i].rfind("Failed to add item '", 0) != 0)
                text += Log().Lines()[i] + "\n";
        return text;
    }

    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream content;
        content << in.rdbuf();
        return content.str();
    }

    /** The slot whose file has that name inside the save folder, null when none. */
    const st_SaveGameEntry* Slot(const std::string& fileName)
    {
        for (const st_SaveGameEntry& entry : Saves().GetSlots())
            if (entry.file == m_game.SaveFolder() + fileName)
                return &entry;
        return nullptr;
    }

    /** A save file as the game writes it, with the header values given. */
    static std::string SaveText(const std::string& chapter, const std::string& datetime,
                                const std::string& gamestate = "<gamestate/>", const std::string& name = "Fixture")
    {
        return "<?xml version=\"1.0\" ?>\n<savegame version=\"1.03\"><name>" + name + "</name><chapter>" + chapter +
               "</chapter><section>" + chapter + "</section><datetime>" + datetime + "</datetime><played>42</played>" +
               gamestate + "</savegame>\n";
    }

    void WriteSaveFile(const std::string& fileName, const std::string& content)
    {
        std::ofstream(m_game.SaveFolder() + fileName, std::ios::binary) << content;
    }

    cl_OgreLogLines m_ogre;
    cl_HeadlessGame m_game;
};
