// The main menu's target: a ".vrd" file with a "mainmenu" section, read by
// the menu, every page opened, drawn, hovered and every entry's event run
// against doubles of the game, then typing over the save rows.
#include "FuzzTargets.h"

#include "FuzzSupport.h"

#include "common/Localizer.h"
#include "common/VreldataLoader.h"
#include "gui/MainMenu.h"
#include "gui/MainMenuDoubles.h"

#include <string>
#include <vector>

int FuzzMainMenu(const uint8_t* data, size_t size)
{
    cl_QuietLogger log;
    cl_VreldataLoader loader;
    cl_Localizer localizer;
    cl_MenuHostDouble host;
    host.MakeSlots(3);
    host.chapters = {{"ch01", "Der Markt", true}};
    cl_RecordingPainter painter;
    cl_MainMenu menu;
    menu.SetHost(&host);
    menu.SetPainter(&painter);
    loader.ParseVrd("GAMEDATA", std::string(reinterpret_cast<const char*>(data), size), "fuzz.vrd");

    menu.Show("");
    menu.MouseReleased(0);
    std::vector<Ogre::String> names;
    for (const char* page : {"MainPage", "NewGame", "SaveGame", "LoadGame", "Preferences"})
        names.push_back(page);
    for (const Ogre::String& name : names)
    {
        menu.OpenPage(name);
        // A copy: events rebuild rows and open pages.
        const MenuPage entries = menu.GetPage(name);
        for (const st_MenuEntry& entry : entries)
        {
            menu.HoverAt(3, entry.item.x, entry.item.y + entry.item.charHeight / 2);
            menu.MouseReleased(0);
            menu.TypeText("M\xc3\xa4rkte");
            menu.KeyPressed(14);
            if (entry.event != "quitgame")
                menu.HandleEvent(entry.event, true);
            menu.Update(0.3f);
        }
        menu.OpenPage("last");
    }
    menu.MouseMoved(0.5f, 0.5f, 1.0f);
    menu.MouseMoved(0.5f, 0.5f, -1.0f);
    menu.Hide();
    return 0;
}
