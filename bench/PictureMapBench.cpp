// The picture map's hover over 50 places of 4 areas each beside a plain loop of the same 200 area
// tests, for a point that hits none (every area is tried).
#include "minigames/MGMap.h"

#include <benchmark/benchmark.h>

#include <pugixml.hpp>

#include <string>
#include <vector>

namespace
{
/** Every place available, without Lua. */
class cl_BenchMap : public cl_MGMap
{
protected:
    bool EvaluateCondition(const st_PictureMapPart& part) const override { return true; }
};

// Builds the map as text: fifty parts, p0 to p49, then four areas for each, tied to their part by
// the shared ID. The areas reach no further than x = 0.93 and y = 0.46, so the benchmarks' point
// (0.999, 0.999) hits none of them.
std::string FiftyPlaces()
{
    std::string xml = R"(<minigame SizeX="1" SizeY="1" U="1" V="1">)";
    for (int i = 0; i < 50; ++i)
        xml += "<part ID=\"p" + std::to_string(i) + "\"><event>e</event><condition>true</condition></part>";
    for (int i = 0; i < 50; ++i)
    {
        const std::string id = "p" + std::to_string(i);
        // Ten columns by five rows: i = 23 gives x = 0.3 and y = 0.2, so its circles are centred
        // at x 0.3 and 0.32, and its rectangles cover y 0.23 to 0.24 and 0.25 to 0.26.
        const float x = float(i % 10) / 10.0f;
        const float y = float(i / 10) / 10.0f;
        for (int a = 0; a < 2; ++a)
            xml += "<picarea type=\"circle\" ID=\"" + id + "\"><center>" + std::to_string(x + 0.02f * a) + " " +
                   std::to_string(y) + "</center><radius>0.01</radius></picarea>";
        for (int a = 0; a < 2; ++a)
            xml += "<picarea type=\"rect\" ID=\"" + id + "\"><upperleft>" + std::to_string(x) + " " +
                   std::to_string(y + 0.03f + 0.02f * a) + "</upperleft><bottomright>" + std::to_string(x + 0.01f) +
                   " " + std::to_string(y + 0.04f + 0.02f * a) + "</bottomright></picarea>";
    }
    return xml + "</minigame>";
}

void BM_PlainLoopOverTwoHundredAreas(benchmark::State& state)
{
    cl_BenchMap map;
    pugi::xml_document document;
    document.load_string(FiftyPlaces().c_str());
    map.FromXml(document.first_child());
    map.Start("mapbench");
    // Copied into one flat vector before timing, so that the loop measures the area tests alone
    // and not the walk over the parts.
    std::vector<st_PictureMapArea> areas;
    for (const auto& part : map.GetParts())
        areas.insert(areas.end(), part->areas.begin(), part->areas.end());
    for (auto _ : state)
    {
        int hits = 0;
        for (const st_PictureMapArea& area : areas)
            hits += area.Contains(0.999f, 0.999f) ? 1 : 0;
        // Keeps the count observable; nothing else reads it, so the compiler could otherwise drop
        // the tests.
        benchmark::DoNotOptimize(hits);
    }
    map.Stop();
}
BENCHMARK(BM_PlainLoopOverTwoHundredAreas);

void BM_PictureMapHoverOverFiftyPlaces(benchmark::State& state)
{
    cl_BenchMap map;
    pugi::xml_document document;
    document.load_string(FiftyPlaces().c_str());
    map.FromXml(document.first_child());
    map.Start("mapbench");
    for (auto _ : state)
        map.OnMouseMoved(0.999f, 0.999f);
    map.Stop();
}
BENCHMARK(BM_PictureMapHoverOverFiftyPlaces);
} // namespace
