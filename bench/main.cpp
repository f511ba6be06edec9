// The benchmarks' entry: starts the game headless, then registers and runs.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "bench_game.h"
#include "world/level_map.h"

void registerBlitBenchmarks();
void registerPassBenchmarks(int busiestLevel);
void registerPolygonBenchmarks();
void registerPresentBenchmarks();

namespace
{

// The shipped level with the most rectangles: the most fills and pushes per pass.
int busiestShippedLevel()
{
    int busiest = 1;
    int most = -1;

    for (int level = firstLevel; level <= lastLevel; level++)
    {
        levelGeometry.level = level;
        loadLevel();
        if (levelGeometry.count > most)
        {
            most = levelGeometry.count;
            busiest = level;
        }
    }
    return busiest;
}

} // namespace

int main(int argc, char **argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    if (!startHeadlessGame())
    {
        fprintf(stderr, "bench: cannot start the game headless in %s\n", ZORVO_SOURCE_DIR);
        return 1;
    }
    int busiest = busiestShippedLevel();
    benchmark::AddCustomContext("busiest_level", std::to_string(busiest));
    registerPassBenchmarks(busiest);
    registerPolygonBenchmarks();
    registerBlitBenchmarks();
    registerPresentBenchmarks();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
