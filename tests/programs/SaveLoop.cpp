// Starts the demo chapter headless and saves in a loop until it is killed:
// the quicksave and the slot "savegame0.vsg" in the user folder given as the
// first argument. Before each pair of saves the state moves on one step
// (the counter, a check value and the lamp, which is lit exactly when the
// counter is odd), so every save holds a state that tells whether it is
// whole. "ready" goes to standard output once the first pair is written.
#include "support/HeadlessGame.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        std::fprintf(stderr, "usage: %s USER_FOLDER\n", argv[0]);
        return 2;
    }
    cl_HeadlessGame game(argv[1]);
    game.Start("save-loop.log");
    cl_SaveGameManager& saves = game.Saves();
    if (!saves.StartChapterInternal(1, "ch01"))
        return 3;
    const std::string slotFile = game.SaveFolder() + "savegame0.vsg";
    for (long counter = 1;; ++counter)
    {
        const std::string step = "_globals.counter = " + std::to_string(counter) +
                                 " _globals.check = " + std::to_string(counter * 7) +
                                 " sendcmd('poolmanager', 'SendToAsset', 'items_ch01_lamp', 'use', '')";
        if (!game.m_world.Lua(step))
            return 4;
        int index = -1;
        for (size_t i = 0; i < saves.GetSlots().size(); ++i)
            if (saves.GetSlots()[i].file == slotFile)
                index = static_cast<int>(i);
        if (!saves.SaveQuicksave() || !saves.SaveToSlot(index, "Schleife"))
            return 5;
        if (counter == 1)
        {
            std::printf("ready\n");
            std::fflush(stdout);
        }
    }
}
