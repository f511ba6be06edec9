// The browser target, on emscripten's SDL 1.2. That SDL keeps every surface
// in a canvas of its own and draws with the canvas; reading pixels back from a
// canvas costs tens of milliseconds. Here the pixels of every surface live in
// the program's memory instead: this unit supplies SDL_UpperBlit, SDL_FillRect,
// SDL_SetAlpha and SDL_DisplayFormatAlpha working on that memory, the frame is
// put on the page's canvas once per pass, the browser's animation frames drive
// the loop, and what that SDL lacks or does differently is made up here.
#include "shell/platform.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <emscripten.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <unordered_map>
#include <vector>

#include "draw/bmp_file.h"
#include "draw/pixels.h"
#include "draw/platform_services.h"
#include "shell/game_main.h"

namespace
{

constexpr int frameWidth = 640;  // pixels
constexpr int frameHeight = 480; // pixels
constexpr double slotMs = 16;    // one pass of the loop, as on the desktop
// An animation frame this much before a pass is due still runs it, so that a
// 60 Hz display runs a pass in every frame and faster ones about every 16 ms.
constexpr double earlyMs = 4;
constexpr Uint8 opaque = 255;
// Keys without a character arrive as the newer SDL's scancode plus 1024.
constexpr int scancodeKey = 1 << 10;
constexpr int scancodeRight = 79, scancodeLeft = 80, scancodeDown = 81, scancodeUp = 82;
constexpr int keyUp = 273, keyDown = 274, keyRight = 275, keyLeft = 276; // SDL 1.2's symbols

double nextPassDue; // ms, emscripten_get_now
int passCount;

// A stretch of a row that a colour-keyed surface draws.
struct Run
{
    int x;
    int length;
};

// How a surface's pixels go onto another, as SDL 1.2 keeps it per surface.
struct Blend
{
    bool pixelAlpha;   // each pixel's own alpha: the overlay kit's images
    bool surfaceAlpha; // one alpha for the whole surface: the fading snapshot
    Uint8 alpha;
    // A colour-keyed surface's rows as runs of the pixels it draws, which
    // are copied whole; the key colour between them is skipped, as SDL 1.2's
    // run-length blits skip it on the desktop.
    std::vector<std::vector<Run>> runs;
};
// Surfaces missing here (the frame, decoded images) are copied as they are.
std::unordered_map<const SDL_Surface *, Blend> blends;

// The page's hooks: what the pointer does over the canvas, downloads, and
// where each pass and the end of the game are reported.
EM_JS(void, installPageHooks, (), {
    var canvas = Module['canvas'];
    Module['pointerIn'] = false;
    // Entering alone gives no position: the pointer shows from the first move.
    canvas.addEventListener('mousemove', function() { Module['pointerIn'] = true; });
    canvas.addEventListener('mouseleave', function() { Module['pointerIn'] = false; });
    Module['musicPlaying'] = function() {
        var music = SDL.music.audio;
        return !!(music && music.webAudioNode && !music.paused &&
                  SDL.audioContext && SDL.audioContext.state === 'running');
    };
});

EM_JS(int, pointerIsIn, (), { return Module['pointerIn'] ? 1 : 0; });

EM_JS(void, downloadFile, (const char *name), {
    var path = UTF8ToString(name);
    var url = URL.createObjectURL(new Blob([FS.readFile(path)], {type: 'image/bmp'}));
    var link = document.createElement('a');
    link.href = url;
    link.download = path;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(function() { URL.revokeObjectURL(url); }, 60000);
});

// The whole frame onto the page's canvas in one step, straight from the
// program's memory (a view of it, made afresh in case the memory has grown).
EM_JS(void, showFrame, (const uint8_t *pixels, int width, int height), {
    var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, width * height * 4);
    Module['canvas'].getContext('2d').putImageData(new ImageData(bytes, width, height), 0, 0);
});

EM_JS(void, reportPass, (int count, double ms), {
    if (Module['passDone'])
        Module['passDone'](count, ms);
});

EM_JS(void, reportEnded, (), {
    if (Module['gameEnded'])
        Module['gameEnded']();
});

int lowestBit(Uint32 mask)
{
    int shift = 0;

    while (mask && !(mask & 1))
    {
        mask >>= 1;
        shift++;
    }
    return shift;
}

int bitCount(Uint32 mask)
{
    int bits = 0;

    for (; mask; mask >>= 1)
        bits += mask & 1;
    return bits;
}

// The browser's SDL sets only the masks of its formats; the code that reads
// and writes pixels by shifts needs the shifts and losses as well.
void completeFormat(SDL_PixelFormat *f)
{
    f->Rshift = static_cast<Uint8>(lowestBit(f->Rmask));
    f->Gshift = static_cast<Uint8>(lowestBit(f->Gmask));
    f->Bshift = static_cast<Uint8>(lowestBit(f->Bmask));
    f->Ashift = static_cast<Uint8>(lowestBit(f->Amask));
    f->Rloss = static_cast<Uint8>(8 - bitCount(f->Rmask));
    f->Gloss = static_cast<Uint8>(8 - bitCount(f->Gmask));
    f->Bloss = static_cast<Uint8>(8 - bitCount(f->Bmask));
    f->Aloss = static_cast<Uint8>(8 - bitCount(f->Amask));
}

uint8_t channel(uint32_t pixel, Uint32 mask, Uint8 shift, Uint8 loss)
{
    return static_cast<uint8_t>((pixel & mask) >> shift << loss);
}

// Calls change(pixel) on every pixel of a 32-bit surface and stores what it
// returns.
template <typename Change>
void changePixels(SDL_Surface *s, Change change)
{
    for (int y = 0; y < s->h; y++)
    {
        Uint32 *row = reinterpret_cast<Uint32 *>(static_cast<uint8_t *>(s->pixels) + y * s->pitch);

        for (int x = 0; x < s->w; x++)
            row[x] = change(row[x]);
    }
}

// A 32-bit surface with the browser's channel order and pixels of its own,
// holding source's pixels.
SDL_Surface *copyInMemory(SDL_Surface *source, bool pixelAlpha)
{
    if (!surfaceIsWalkable(source) || source->format->BytesPerPixel != 4)
        return nullptr;

    SDL_Surface *copy = SDL_CreateRGBSurface(0, source->w, source->h, 32, 0, 0, 0, 0);
    if (!copy || !copy->pixels)
        return nullptr;
    completeFormat(copy->format);
    // The browser's SDL clips every surface to the canvas's size.
    copy->clip_rect = SDL_Rect{0, 0, copy->w, copy->h};
    for (int y = 0; y < source->h; y++)
    {
        memcpy(static_cast<uint8_t *>(copy->pixels) + y * copy->pitch,
               static_cast<const uint8_t *>(source->pixels) + y * source->pitch,
               static_cast<size_t>(source->w) * 4);
    }
    blends[copy] = {pixelAlpha, false, opaque, {}};
    return copy;
}

// SDL 1.2's blends for 32-bit pixels, red and blue worked on together:
// each channel moves by (source - destination) * alpha / 256.
Uint32 blendPixel(Uint32 s, Uint32 d, Uint32 alpha)
{
    constexpr Uint32 redBlue = 0x00FF00FF;
    constexpr Uint32 green = 0x0000FF00;
    Uint32 s1 = s & redBlue;
    Uint32 d1 = d & redBlue;

    d1 = (d1 + ((s1 - d1) * alpha >> 8)) & redBlue;
    s &= green;
    d &= green;
    d = (d + ((s - d) * alpha >> 8)) & green;
    return d1 | d;
}

void blitRows(SDL_Surface *src, const SDL_Rect &from, SDL_Surface *dst, const SDL_Rect &to)
{
    static const Blend plain = {false, false, opaque, {}};
    auto found = blends.find(src);
    const Blend &blend = found == blends.end() ? plain : found->second;
    constexpr Uint32 alphaMask = 0xFF000000;

    for (int y = 0; y < from.h; y++)
    {
        const Uint32 *s = reinterpret_cast<const Uint32 *>(
            static_cast<const uint8_t *>(src->pixels) + (from.y + y) * src->pitch) + from.x;
        Uint32 *d = reinterpret_cast<Uint32 *>(
            static_cast<uint8_t *>(dst->pixels) + (to.y + y) * dst->pitch) + to.x;

        if (!blend.runs.empty())
        {
            for (const Run &run : blend.runs[from.y + y])
            {
                int left = std::max(run.x, from.x);
                int right = std::min(run.x + run.length, from.x + from.w);
                if (left < right)
                    memcpy(d + (left - from.x), s + (left - from.x), static_cast<size_t>(right - left) * 4);
            }
        }
        else if (blend.pixelAlpha)
        {
            for (int x = 0; x < from.w; x++)
            {
                Uint32 alpha = s[x] >> 24;
                if (alpha == opaque)
                    d[x] = (s[x] & ~alphaMask) | (d[x] & alphaMask);
                else if (alpha)
                    d[x] = blendPixel(s[x], d[x], alpha) | (d[x] & alphaMask);
            }
        }
        else if (blend.surfaceAlpha && blend.alpha != opaque)
        {
            for (int x = 0; x < from.w; x++)
                d[x] = blendPixel(s[x], d[x], blend.alpha) | alphaMask;
        }
        else
        {
            memcpy(d, s, static_cast<size_t>(from.w) * 4);
        }
    }
}

void pass()
{
    double now = emscripten_get_now();

    if (now < nextPassDue - earlyMs)
        return;
    // A pass that came late is not made up for, as on the desktop.
    nextPassDue += slotMs;
    if (nextPassDue < now)
        nextPassDue = now;

    runPass();
    reportPass(++passCount, emscripten_get_now() - now);
    if (quitRequested)
    {
        emscripten_cancel_main_loop();
        Mix_HaltMusic();
        reportEnded();
    }
}

} // namespace

bool openDisplay()
{
    screen = SDL_SetVideoMode(frameWidth, frameHeight, 0, 0);
    if (!screen)
    {
        fprintf(stderr, "zorvo: cannot open a %dx%d canvas: %s\n",
                frameWidth, frameHeight, SDL_GetError());
        return false;
    }
    completeFormat(screen->format);
    installPageHooks();
    return true;
}

void presentFrame()
{
    showFrame(static_cast<const uint8_t *>(screen->pixels), screen->w, screen->h);
}

void runMainLoop()
{
    // The browser paints between animation frames; a loop that slept would
    // stop the page. The call does not return.
    nextPassDue = emscripten_get_now();
    emscripten_set_main_loop(pass, 0, 1);
}

bool takeEvent(SDL_Event *event, Uint32 type)
{
    // This SDL takes a range of event types where SDL 1.2 takes a mask.
    return SDL_PeepEvents(event, 1, SDL_GETEVENT, type, type) > 0;
}

bool takeAnyEvent(SDL_Event *event)
{
    return SDL_PeepEvents(event, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

int gameKeySymbol(int platformSymbol)
{
    switch (platformSymbol)
    {
    case scancodeKey | scancodeRight:
        return keyRight;
    case scancodeKey | scancodeLeft:
        return keyLeft;
    case scancodeKey | scancodeDown:
        return keyDown;
    case scancodeKey | scancodeUp:
        return keyUp;
    default:
        return platformSymbol;
    }
}

bool lockPixels(SDL_Surface *surface)
{
    // Every surface's pixels are in memory already; the browser's SDL would
    // overwrite them from its canvas.
    return surface != nullptr;
}

void unlockPixels(SDL_Surface *surface)
{
    (void)surface;
}

SDL_Surface *displayFormat(SDL_Surface *surface)
{
    SDL_Surface *copy = copyInMemory(surface, false);
    constexpr Uint32 alphaMask = 0xFF000000;

    // The display format has no alpha: every pixel is opaque.
    if (copy)
        changePixels(copy, [](Uint32 p) { return p | alphaMask; });
    return copy;
}

void setKeyColour(SDL_Surface *surface, Uint32 key)
{
    const SDL_PixelFormat *f = surface->format;
    Uint32 colour = f->Rmask | f->Gmask | f->Bmask;

    Blend &blend = blends[surface];
    blend.runs.assign(surface->h, {});
    for (int y = 0; y < surface->h; y++)
    {
        const Uint32 *row = reinterpret_cast<const Uint32 *>(static_cast<uint8_t *>(surface->pixels) + y * surface->pitch);

        for (int x = 0; x < surface->w;)
        {
            int start = x;
            while (x < surface->w && (row[x] & colour) != (key & colour))
                x++;
            if (x > start)
                blend.runs[y].push_back({start, x - start});
            while (x < surface->w && (row[x] & colour) == (key & colour))
                x++;
        }
    }
}

bool pointerInFrame()
{
    // The browser's SDL reports mouse focus only while the pointer is locked.
    return pointerIsIn() != 0;
}

bool loadRawImage(const char *path, RawImage *image, const char **why)
{
    // The browser decodes images to colours, losing a palette's indices; the
    // file's own bytes keep them.
    FILE *file = fopen(path, "rb");
    std::vector<uint8_t> bytes;
    uint8_t chunk[4096];
    size_t got;

    *why = nullptr;
    if (!file)
    {
        *why = strerror(errno);
        return false;
    }
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + got);
    fclose(file);

    StoredPixels *stored = new (std::nothrow) StoredPixels;
    if (!stored)
        return false;
    *why = decodeStoredPixels(bytes.data(), bytes.size(), stored);
    if (*why)
    {
        delete stored;
        return false;
    }
    *image = {stored->pixels.data(), stored->w, stored->h, stored->w * stored->bytesPerPixel,
              stored->bytesPerPixel, stored};
    return true;
}

void freeRawImage(RawImage *image)
{
    delete static_cast<StoredPixels *>(image->owner);
}

bool writeBmpFile(SDL_Surface *surface, FILE *file)
{
    // The browser's SDL writes no BMP files; this writes what SDL 1.2 would.
    if (!surfaceIsWalkable(surface))
        return false;

    const SDL_PixelFormat *f = surface->format;
    std::vector<uint8_t> rgb;
    rgb.reserve(static_cast<size_t>(surface->w) * surface->h * 3);
    for (int y = 0; y < surface->h; y++)
    {
        const uint8_t *row = static_cast<const uint8_t *>(surface->pixels) + y * surface->pitch;

        for (int x = 0; x < surface->w; x++)
        {
            // By the format's masks in place of SDL_GetRGB, which would be a
            // call into JavaScript for every pixel.
            uint32_t p = readRawPixel(row + x * f->BytesPerPixel, f->BytesPerPixel);
            rgb.insert(rgb.end(), {channel(p, f->Rmask, f->Rshift, f->Rloss),
                                   channel(p, f->Gmask, f->Gshift, f->Gloss),
                                   channel(p, f->Bmask, f->Bshift, f->Bloss)});
        }
    }

    std::vector<uint8_t> bmp = encodeBmp24(surface->w, surface->h, rgb.data());
    return fwrite(bmp.data(), 1, bmp.size(), file) == bmp.size();
}

void offerSavedFile(const char *name)
{
    // Kept in the page's memory as well, so the numbers go on within a visit.
    downloadFile(name);
}

// The browser's SDL, drawing into memory instead of canvases.
extern "C" {

SDL_Surface *SDL_DisplayFormatAlpha(SDL_Surface *surface)
{
    return copyInMemory(surface, true);
}

int SDL_SetAlpha(SDL_Surface *surface, Uint32 flag, Uint8 alpha)
{
    if (!surface)
        return -1;
    Blend &blend = blends[surface];
    blend.surfaceAlpha = (flag & SDL_SRCALPHA) != 0;
    blend.alpha = alpha;
    return 0;
}

// Clipped as SDL 1.2 clips: the source to its surface, the destination to
// the clip rectangle; dstrect is left holding the area drawn.
int SDL_UpperBlit(SDL_Surface *src, const SDL_Rect *srcrect, SDL_Surface *dst, SDL_Rect *dstrect)
{
    if (!src || !dst || !src->pixels || !dst->pixels)
        return -1;

    SDL_Rect whole = {0, 0, 0, 0};
    SDL_Rect &to = dstrect ? *dstrect : whole;
    SDL_Rect from = srcrect ? *srcrect : SDL_Rect{0, 0, src->w, src->h};

    if (from.x < 0)
    {
        from.w += from.x;
        to.x -= from.x;
        from.x = 0;
    }
    if (from.y < 0)
    {
        from.h += from.y;
        to.y -= from.y;
        from.y = 0;
    }
    from.w = std::min(from.w, src->w - from.x);
    from.h = std::min(from.h, src->h - from.y);

    const SDL_Rect &clip = dst->clip_rect;
    int cut = clip.x - to.x;
    if (cut > 0)
    {
        from.w -= cut;
        from.x += cut;
        to.x += cut;
    }
    cut = clip.y - to.y;
    if (cut > 0)
    {
        from.h -= cut;
        from.y += cut;
        to.y += cut;
    }
    from.w = std::min(from.w, clip.x + clip.w - to.x);
    from.h = std::min(from.h, clip.y + clip.h - to.y);

    if (from.w <= 0 || from.h <= 0)
    {
        to.w = 0;
        to.h = 0;
        return 0;
    }
    to.w = from.w;
    to.h = from.h;
    blitRows(src, from, dst, to);
    return 0;
}

int SDL_FillRect(SDL_Surface *dst, const SDL_Rect *rect, Uint32 color)
{
    if (!dst || !dst->pixels)
        return -1;

    const SDL_Rect &clip = dst->clip_rect;
    SDL_Rect r = rect ? *rect : SDL_Rect{0, 0, dst->w, dst->h};
    int left = std::max(r.x, clip.x);
    int top = std::max(r.y, clip.y);
    int right = std::min(r.x + r.w, clip.x + clip.w);
    int bottom = std::min(r.y + r.h, clip.y + clip.h);

    for (int y = top; y < bottom; y++)
    {
        Uint32 *row = reinterpret_cast<Uint32 *>(static_cast<uint8_t *>(dst->pixels) + y * dst->pitch);
        std::fill(row + left, row + std::max(left, right), color);
    }
    return 0;
}

} // extern "C"
