/*
 * Times the localizer on generated tables: loading 10,000 lines, and replacing five tokens in one
 * sentence against 2,000 loaded texts. The tables are built outside the timed loops and reach
 * LoadTexts as memory streams.
 */
#include "common/Localizer.h"
#include "common/StringHelpers.h"

#include <OgreDataStream.h>
#include <benchmark/benchmark.h>

namespace
{
Ogre::String MakeTextTable(int lines)
{
    Ogre::String table;
    for (int i = 0; i < lines; ++i)
    {
        if (i % 4 == 0)
            table += FormatString("\"texts_line_%05i\";\"Er sagte \"\"Hallo\"\"; dann ging er.\"\n", i);
        else
            table += FormatString("texts_line_%05i;Ein ganz gewoehnlicher Satz Nummer %i.\n", i, i);
    }
    return table;
}

void BM_LoadTextTable10000Lines(benchmark::State& state)
{
    Ogre::String table = MakeTextTable(10000);
    for (auto _ : state)
    {
        cl_Localizer localizer;
        // The stream reads the string's own buffer; false leaves freeing it to the string, which
        // must outlive the stream.
        Ogre::DataStreamPtr stream(
            new Ogre::MemoryDataStream(&table[0], table.size(), false, true));
        localizer.LoadTexts(stream);
        benchmark::DoNotOptimize(localizer.GetText("texts_line_09999"));
    }
}
BENCHMARK(BM_LoadTextTable10000Lines)->Unit(benchmark::kMillisecond);

void BM_ReplaceTokens200Characters5Tokens(benchmark::State& state)
{
    cl_Localizer localizer;
    Ogre::String table;
    for (int i = 0; i < 2000; ++i)
        table += FormatString("texts_key_%04i;Wort%i\n", i, i);
    Ogre::DataStreamPtr stream(new Ogre::MemoryDataStream(&table[0], table.size(), false, true));
    localizer.LoadTexts(stream);

    // All five key numbers lie below 2,000, so each token has an entry in the table.
    const Ogre::String line = "Am Morgen ging $texts_key_0001$ zum Markt, traf dort $texts_key_0502$ "
                              "und kaufte $texts_key_1203$; danach sprach er lange mit "
                              "$texts_key_1904$ ueber das Wetter, den Regen und den Wind mit $texts_key_0777$.";
    for (auto _ : state)
        benchmark::DoNotOptimize(localizer.ReplaceTokens(line));
    state.counters["characters"] = static_cast<double>(line.size());
}
BENCHMARK(BM_ReplaceTokens200Characters5Tokens);
} // namespace
