// Whole passes of the main loop, as runPass runs them, and the level loader.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "alloc_counter.h"
#include "bench_game.h"
#include "draw/images.h"
#include "overlay/backdrop.h"
#include "overlay/overlay_state.h"
#include "shell/game_main.h"
#include "shell/input_state.h"
#include "world/level_map.h"

namespace
{

constexpr int warmPasses = 20;     // before allocations are counted
constexpr int countedPasses = 200; // steady-state passes whose allocations count
constexpr int slideSteps = 10;     // opening steps before the sliding pass's progress

// Allocations per pass over countedPasses, after warmPasses to settle caches
// and first-time set-up inside the libraries.
template <typename Pass>
void reportAllocations(benchmark::State &state, Pass pass)
{
    for (int i = 0; i < warmPasses; i++)
        pass();
    uint64_t before = allocationsSoFar();
    for (int i = 0; i < countedPasses; i++)
        pass();
    state.counters["allocs_per_pass"] =
        static_cast<double>(allocationsSoFar() - before) / countedPasses;
}

void reportLevel(benchmark::State &state, int level)
{
    state.counters["level"] = level;
    state.counters["rects"] = levelGeometry.count;
    if (levelGeometry.level != level)
        state.SkipWithError("the pass left the level");
}

// Overlay closed: input, motion, scene, frame end, flip, from the settled body.
void timeWorldPasses(benchmark::State &state, const PlayerBody &settled, int level)
{
    auto pass = [&] {
        playerBody = settled;
        frameClock.fps = gameFps;
        runPass();
    };

    reportAllocations(state, pass);
    for (auto _ : state)
        pass();
    reportLevel(state, level);
}

void worldPass(benchmark::State &state, int level)
{
    timeWorldPasses(state, settleOnLevel(level), level);
}

// The body settled on level 1, among the walls of the worst-case image.
void worstCaseWorldPass(benchmark::State &state)
{
    PlayerBody settled = settleOnLevel(1);

    loadWorstCaseLevel();
    timeWorldPasses(state, settled, worstCaseLevel);
}

// Escape goes down with the overlay closed: the world runs and is drawn, then
// endFrame takes the snapshot, builds the backdrop and draws menu, bars and
// pointer over the frame.
void overlayOpeningPass(benchmark::State &state, int level)
{
    PlayerBody settled = settleOnLevel(level);
    auto pass = [&] {
        overlayState = OverlayState{false, 0};
        playerBody = settled;
        frameClock.fps = gameFps;
        queueEscapeDown();
        runPass();
    };

    pass();
    if (!overlayState.open || overlayState.progress == 0)
        state.SkipWithError("Escape did not open the overlay");
    for (auto _ : state)
        pass();
    reportLevel(state, level);
}

// One pass at a fixed progress with the snapshot and backdrop of a real opening.
void overlayPassAt(benchmark::State &state, int level, float progress)
{
    settleOnLevel(level);
    queueEscapeDown();
    runPass();
    auto pass = [&] {
        overlayState = OverlayState{true, progress};
        runPass();
    };

    reportAllocations(state, pass);
    for (auto _ : state)
        pass();
    state.counters["progress"] = progress;
}

void overlayShownPass(benchmark::State &state, int level)
{
    overlayPassAt(state, level, 100);
}

void overlaySlidingPass(benchmark::State &state, int level)
{
    float progress = 0;

    for (int i = 0; i < slideSteps; i++)
        progress = stepProgress(progress, true);
    overlayPassAt(state, level, progress);
}

// buildBackdrop alone, reading and writing surfaces of one depth that hold
// a real game frame.
void backdropAtDepth(benchmark::State &state, int level, int bitsPerPixel)
{
    settleOnLevel(level);

    SDL_Surface *window = screen;
    SDL_Surface *windowBackdrop = overlayAssets.backdrop;
    SDL_Surface *frame = makeDepthSurface(bitsPerPixel);
    SDL_Surface *backdrop = makeDepthSurface(bitsPerPixel);

    SDL_BlitSurface(window, nullptr, frame, nullptr);
    screen = frame;
    overlayAssets.backdrop = backdrop;
    for (auto _ : state)
        buildBackdrop();
    screen = window;
    overlayAssets.backdrop = windowBackdrop;
    SDL_FreeSurface(frame);
    SDL_FreeSurface(backdrop);
    state.counters["bpp"] = bitsPerPixel;
}

void loadShippedLevel(benchmark::State &state, int level)
{
    levelGeometry.level = level;
    for (auto _ : state)
        loadLevel();
    reportLevel(state, level);
}

void loadWorstCase(benchmark::State &state)
{
    if (worstCaseFolder().empty() || chdir(worstCaseFolder().c_str()) != 0)
    {
        state.SkipWithError("no worst-case folder");
        return;
    }
    levelGeometry.level = worstCaseLevel;
    for (auto _ : state)
        loadLevel();
    if (chdir(ZORVO_SOURCE_DIR) != 0)
        abort();
    reportLevel(state, worstCaseLevel);
}

} // namespace

void registerPassBenchmarks(int busiestLevel)
{
    using benchmark::RegisterBenchmark;
    const auto us = benchmark::kMicrosecond;

    for (int level = firstLevel; level <= lastLevel; level++)
        RegisterBenchmark(("WorldPass/level:" + std::to_string(level)).c_str(), worldPass, level)->Unit(us);
    RegisterBenchmark("WorldPass/worst_case", worstCaseWorldPass)->Unit(us);
    RegisterBenchmark("OverlayPass/opening", overlayOpeningPass, busiestLevel)->Unit(us);
    RegisterBenchmark("OverlayPass/sliding", overlaySlidingPass, busiestLevel)->Unit(us);
    RegisterBenchmark("OverlayPass/shown", overlayShownPass, busiestLevel)->Unit(us);
    for (int bits : {8, 16, 24, 32})
    {
        RegisterBenchmark(("BuildBackdrop/bpp:" + std::to_string(bits)).c_str(),
                          backdropAtDepth, busiestLevel, bits)->Unit(us);
    }
    for (int level = firstLevel; level <= lastLevel; level++)
        RegisterBenchmark(("LoadLevel/level:" + std::to_string(level)).c_str(), loadShippedLevel, level)->Unit(us);
    RegisterBenchmark("LoadLevel/worst_case", loadWorstCase)->Unit(us);
}
