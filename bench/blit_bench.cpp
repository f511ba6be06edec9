// The game's own blits and fills beside classic SDL's, drawing the same
// surfaces into the same screen, timed in alternating batches so that a busy
// machine slows both alike: each kind of drawing an overlay or world pass
// does. SDL's side is the way the game drew before it drew its pixels
// itself (the bar as SDL's run-length encoded colour key), so the ratios say
// whether the passes kept their speed.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

#include "bench_game.h"
#include "draw/blit.h"
#include "draw/font.h"
#include "draw/images.h"
#include "records/shared_records.h"

namespace
{

constexpr int glyphs = 40;        // a long line of text
constexpr int lowerBarY = 349;    // pixels, where the shown overlay puts its lower bar
constexpr Uint8 firstFadeAlpha = 236;

struct Kind
{
    const char *name;
    void (*ours)();
    void (*sdls)();
};

SDL_Surface *keyedBySdl; // the bar with SDL's run-length encoded key
SDL_Surface *fadingBySdl; // the snapshot with SDL's per-surface alpha

SDL_Rect at(int x, int y)
{
    return SDL_Rect{static_cast<Sint16>(x), static_cast<Sint16>(y), 0, 0};
}

void textOurs()
{
    for (int i = 0; i < glyphs; i++)
    {
        SDL_Rect dest = at(20 + glyphAdvance * i, 50);
        blitSurface(overlayAssets.fontSheet, &overlayAssets.fontCells[33 + i], screen, &dest, byPixelAlpha);
    }
}

void textSdls()
{
    for (int i = 0; i < glyphs; i++)
    {
        SDL_Rect dest = at(20 + glyphAdvance * i, 50);
        SDL_UpperBlit(overlayAssets.fontSheet, &overlayAssets.fontCells[33 + i], screen, &dest);
    }
}

void barsOurs()
{
    Blend key = withoutKey(keyColour(overlayAssets.barImage), &overlayAssets.barRuns);
    SDL_Rect top = at(0, 0);
    SDL_Rect bottom = at(0, lowerBarY);
    blitSurface(overlayAssets.barImage, nullptr, screen, &top, key);
    blitSurface(overlayAssets.barImage, nullptr, screen, &bottom, key);
}

void barsSdls()
{
    SDL_Rect top = at(0, 0);
    SDL_Rect bottom = at(0, lowerBarY);
    SDL_UpperBlit(keyedBySdl, nullptr, screen, &top);
    SDL_UpperBlit(keyedBySdl, nullptr, screen, &bottom);
}

void fadeOurs()
{
    SDL_Rect dest = at(0, 0);
    blitSurface(overlayAssets.snapshot, nullptr, screen, &dest, atSurfaceAlpha(firstFadeAlpha));
}

void fadeSdls()
{
    SDL_Rect dest = at(0, 0);
    SDL_UpperBlit(fadingBySdl, nullptr, screen, &dest);
}

void backdropOurs()
{
    SDL_Rect dest = at(0, 0);
    blitSurface(overlayAssets.backdrop, nullptr, screen, &dest, plainCopy);
}

void backdropSdls()
{
    SDL_Rect dest = at(0, 0);
    SDL_UpperBlit(overlayAssets.backdrop, nullptr, screen, &dest);
}

void fillOurs()
{
    SDL_Rect whole = {0, 0, frameWidth, frameHeight};
    fillRect(screen, &whole, SDL_MapRGB(screen->format, 255, 255, 255));
}

void fillSdls()
{
    SDL_Rect whole = {0, 0, frameWidth, frameHeight};
    SDL_FillRect(screen, &whole, SDL_MapRGB(screen->format, 255, 255, 255));
}

const Kind kinds[] = {
    {"text", textOurs, textSdls},          {"bars", barsOurs, barsSdls},
    {"fade", fadeOurs, fadeSdls},          {"backdrop", backdropOurs, backdropSdls},
    {"fill", fillOurs, fillSdls},
};

void blitBesideSdl(benchmark::State &state, const Kind &kind)
{
    double ours = 0;
    double theirs = 0;

    for (auto _ : state)
    {
        double start = threadSeconds();
        kind.ours();
        double middle = threadSeconds();
        kind.sdls();
        ours += middle - start;
        theirs += threadSeconds() - middle;
    }
    double runs = static_cast<double>(state.iterations());
    state.counters["ours_ns"] = ours / runs * 1e9;
    state.counters["sdl_ns"] = theirs / runs * 1e9;
    state.counters["ratio"] = theirs > 0 ? ours / theirs : 0;
}

} // namespace

void registerBlitBenchmarks()
{
    // SDL's own copies of the bar and the snapshot, keyed and faded as the
    // game had SDL do it.
    keyedBySdl = SDL_DisplayFormat(overlayAssets.barImage);
    SDL_SetColorKey(keyedBySdl, SDL_SRCCOLORKEY | SDL_RLEACCEL, keyColour(overlayAssets.barImage));
    fadingBySdl = SDL_DisplayFormat(overlayAssets.snapshot);
    SDL_SetAlpha(fadingBySdl, SDL_SRCALPHA, firstFadeAlpha);
    for (const Kind &kind : kinds)
    {
        benchmark::RegisterBenchmark((std::string("BlitBesideSdl/") + kind.name).c_str(), blitBesideSdl, kind)
            ->Unit(benchmark::kMicrosecond);
    }
}
