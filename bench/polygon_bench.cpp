// drawPolygon beside SDL_gfx's filledPolygonColor, drawing the same corners
// into the same surface, timed in alternating batches so that a busy machine
// slows both alike. The benchmark's own time covers both; the counters split it.
#include <SDL.h>
#include <SDL_gfxPrimitives.h>
#include <benchmark/benchmark.h>

#include <string>

#include "bench_game.h"
#include "draw/polygon.h"
#include "shell/game_main.h"
#include "world/motion.h"

namespace
{

constexpr int centreX = 320;      // pixels
constexpr int centreY = 240;      // pixels
constexpr float radius = 30;      // pixels, the player's outline
constexpr int angleCount = 16;    // turns drawn in every batch
constexpr double angleStep = 0.1; // radians between two of them
constexpr Uint32 gfxBlack = 0x000000FF; // SDL_gfx colours are RGBA


struct GfxPolygon
{
    Sint16 x[polygonPointCapacity];
    Sint16 y[polygonPointCapacity];
    int n;
};

void polygonBesideGfx(benchmark::State &state, int sides)
{
    GfxPolygon gfx[angleCount];
    float angles[angleCount];
    Uint32 black = SDL_MapRGB(screen->format, 0, 0, 0);

    playerBody.sides = sides;
    for (int a = 0; a < angleCount; a++)
    {
        PolygonPoint points[polygonPointCapacity];

        angles[a] = static_cast<float>(a * angleStep);
        polygonPoints(centreX, centreY, radius, angles[a], sides, points);
        // The shape's own corners; drawPolygon's extra corner for 7 and 8
        // sides lies a hair from the first and adds nothing to draw.
        gfx[a].n = sides;
        for (int i = 0; i < sides; i++)
        {
            gfx[a].x[i] = static_cast<Sint16>(points[i + 1].x);
            gfx[a].y[i] = static_cast<Sint16>(points[i + 1].y);
        }
    }

    double ours = 0;
    double theirs = 0;
    for (auto _ : state)
    {
        double start = threadSeconds();
        for (int a = 0; a < angleCount; a++)
            drawPolygon(centreX, centreY, radius, angles[a], black);
        double middle = threadSeconds();
        for (int a = 0; a < angleCount; a++)
            filledPolygonColor(screen, gfx[a].x, gfx[a].y, gfx[a].n, gfxBlack);
        ours += middle - start;
        theirs += threadSeconds() - middle;
    }
    double polygons = static_cast<double>(state.iterations()) * angleCount;
    state.counters["sides"] = sides;
    state.counters["ours_ns"] = ours / polygons * 1e9;
    state.counters["gfx_ns"] = theirs / polygons * 1e9;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}

} // namespace

void registerPolygonBenchmarks()
{
    for (int sides = 3; sides <= 20; sides++)
    {
        benchmark::RegisterBenchmark(("DrawPolygon/sides:" + std::to_string(sides)).c_str(),
                                     polygonBesideGfx, sides)
            ->Unit(benchmark::kNanosecond);
    }
}
