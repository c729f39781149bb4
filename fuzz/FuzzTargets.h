#pragma once
/**
 * The fuzz targets: each takes one input as the file its loader reads and
 * runs the loader and what starts from it. The libFuzzer programs in this
 * folder call one each; the test suite replays every stored input through
 * the same functions, so an input that once crashed stays a test.
 */
#include <cstddef>
#include <cstdint>

struct st_FuzzTarget
{
    const char* name;
    int (*run)(const uint8_t* data, size_t size);
};

int FuzzStateChart(const uint8_t* data, size_t size);
int FuzzGlobals(const uint8_t* data, size_t size);
int FuzzConfig(const uint8_t* data, size_t size);
int FuzzChapterData(const uint8_t* data, size_t size);
int FuzzPool(const uint8_t* data, size_t size);
int FuzzGameState(const uint8_t* data, size_t size);
int FuzzSounds(const uint8_t* data, size_t size);
int FuzzSoundFile(const uint8_t* data, size_t size);
int FuzzScene(const uint8_t* data, size_t size);
int FuzzSequence(const uint8_t* data, size_t size);
int FuzzSaveGame(const uint8_t* data, size_t size);
int FuzzTheora(const uint8_t* data, size_t size);
int FuzzPuppet(const uint8_t* data, size_t size);
int FuzzMainMenu(const uint8_t* data, size_t size);
int FuzzControls(const uint8_t* data, size_t size);
int FuzzMinigame(const uint8_t* data, size_t size);
int FuzzCharacter(const uint8_t* data, size_t size);
int FuzzIcon(const uint8_t* data, size_t size);

/** Every target by the name of its corpus folder ("statechart", "globals", ...). */
extern const st_FuzzTarget kFuzzTargets[18];
