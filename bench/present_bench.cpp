// The present step: a whole frame scaled into a window surface, beside a
// plain copy of as many bytes, and the look at a frame that did not change.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench_game.h"
#include "records/shared_records.h"
#include "shell/game_main.h"
#include "shell/window_present.h"

namespace
{

constexpr int benchLevel = 1; // the level of the at-rest figures

// A window surface of the frame's format at scale, the frame a settled game
// frame; presenting into it stops when the benchmark ends.
struct PresentedWindow
{
    explicit PresentedWindow(int scale)
        : window(SDL_CreateRGBSurface(SDL_SWSURFACE, frameWidth * scale, frameHeight * scale,
                                      screen->format->BitsPerPixel, screen->format->Rmask,
                                      screen->format->Gmask, screen->format->Bmask, 0))
    {
        settleOnLevel(benchLevel);
        runPass();
        ok = window && startPresenting(window, PresentView{scale, 0, 0});
    }
    ~PresentedWindow()
    {
        startPresenting(nullptr, PresentView{1, 0, 0});
        SDL_FreeSurface(window);
    }
    SDL_Surface *window;
    bool ok;
};

size_t windowBytes(int scale)
{
    return static_cast<size_t>(frameWidth) * scale * frameHeight * scale * screen->format->BytesPerPixel;
}

void wholePresent(benchmark::State &state, int scale)
{
    PresentedWindow presented(scale);

    if (!presented.ok)
    {
        state.SkipWithError("cannot present into the window surface");
        return;
    }
    for (auto _ : state)
    {
        requestFullPresent();
        benchmark::DoNotOptimize(presentChanges());
    }
    state.counters["scale"] = scale;
    state.counters["bytes"] = static_cast<double>(windowBytes(scale));
}

// The yardstick: as many bytes as the window surface holds, copied plainly.
void plainCopy(benchmark::State &state, int scale)
{
    std::vector<uint8_t> from(windowBytes(scale), 0x5a);
    std::vector<uint8_t> to(windowBytes(scale));

    for (auto _ : state)
    {
        memcpy(to.data(), from.data(), to.size());
        benchmark::ClobberMemory();
    }
    state.counters["scale"] = scale;
    state.counters["bytes"] = static_cast<double>(to.size());
}

// What every pass of a game at rest pays: the frame compared with the one
// presented last, found the same, nothing sent.
void unchangedFrame(benchmark::State &state, int scale)
{
    PresentedWindow presented(scale);

    if (!presented.ok || presentChanges() != 1)
    {
        state.SkipWithError("the first present was not whole");
        return;
    }
    int sent = 0;
    for (auto _ : state)
        sent += presentChanges();
    if (sent != 0)
        state.SkipWithError("an unchanged frame was presented");
    state.counters["scale"] = scale;
}

} // namespace

void registerPresentBenchmarks()
{
    using benchmark::RegisterBenchmark;
    const auto us = benchmark::kMicrosecond;

    for (int scale : {1, 2, 3})
    {
        std::string n = std::to_string(scale);
        RegisterBenchmark(("Present/whole/scale:" + n).c_str(), wholePresent, scale)->Unit(us);
        RegisterBenchmark(("PlainCopy/scale:" + n).c_str(), plainCopy, scale)->Unit(us);
    }
    RegisterBenchmark("Present/unchanged/scale:2", unchangedFrame, 2)->Unit(us);
}
