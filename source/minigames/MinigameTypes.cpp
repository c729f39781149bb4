// The minigames the manager can make: by the type names of the chapter data, and its built-ins.
// A new minigame class gets its line here; a type whose class does not exist yet makes nothing.
#include "minigames/MinigameManager.h"

#include "minigames/Credits.h"
#include "minigames/DefaultMinigame.h"
#include "minigames/MGAlchemy.h"
#include "minigames/MGAnim.h"
#include "minigames/MGDance.h"
#include "minigames/MGDummy.h"
#include "minigames/MGMap.h"
#include "minigames/MGEasy.h"
#include "minigames/MGFortune.h"
#include "minigames/MGLockpick.h"
#include "minigames/MGPaint.h"
#include "minigames/MGPanel.h"
#include "minigames/MGRecipe.h"
#include "minigames/MGScrollMap.h"
#include "minigames/MGStoneWheels.h"
#include "minigames/MGSymbolLock.h"
#include "minigames/MGTable.h"
#include "minigames/MGTest.h"
#include "minigames/MGTravelMap.h"
#include "minigames/Screensaver.h"
#include "minigames/SplashScreen.h"

namespace
{
// One instance per class gives a plain function with the same signature for every row, so its
// address fits the tables below. T needs a constructor without arguments and must convert to
// cl_Minigame; the object comes from new, so whoever calls the function has to see to its
// deletion.
template <typename T>
cl_Minigame* Make()
{
    return new T();
}
}

// The key is data and need not resemble the class: "wheeloffortune" makes cl_MGFortune, "splash"
// makes cl_SplashScreen. Renaming a key here cuts off the data that uses it.
const cl_MinigameManager::st_MinigameType cl_MinigameManager::ms_types[] = {
    {"dummy", &Make<cl_MGDummy>},
    {"map", &Make<cl_MGMap>},
    {"wheeloffortune", &Make<cl_MGFortune>},
    {"scrollmap", &Make<cl_MGScrollMap>},
    {"dance", &Make<cl_MGDance>},
    {"panel", &Make<cl_MGPanel>},
    {"stonewheel", &Make<cl_MGStoneWheels>},
    {"splash", &Make<cl_SplashScreen>},
    {"symbollock", &Make<cl_MGSymbolLock>},
    {"paint", &Make<cl_MGPaint>},
    {"lockpick", &Make<cl_MGLockpick>},
    {"table", &Make<cl_MGTable>},
    {"travelmap", &Make<cl_MGTravelMap>},
    {"credits", &Make<cl_Credits>},
    {"anim", &Make<cl_MGAnim>},
};
// Taken from the table itself, so a new row is counted without a change here.
const size_t cl_MinigameManager::ms_typeCount = sizeof(ms_types) / sizeof(ms_types[0]);

// A table apart from the one above, with its own count, so a row added here is not found by a
// search of ms_types. "minigames_kopftopf" makes cl_MGAlchemy.
const cl_MinigameManager::st_MinigameType cl_MinigameManager::ms_builtIns[] = {
    {"default", &Make<cl_DefaultMinigame>},
    {"minigames_kopftopf", &Make<cl_MGAlchemy>},
    {"minigames_minigame_-_rezept", &Make<cl_MGRecipe>},
    {"screensaver", &Make<cl_Screensaver>},
    {"minigames_test", &Make<cl_MGTest>},
    {"easy", &Make<cl_MGEasy>},
};
const size_t cl_MinigameManager::ms_builtInCount = sizeof(ms_builtIns) / sizeof(ms_builtIns[0]);
