// The browser target, on emscripten's SDL 1.2: the page's canvas is the frame,
// the browser's animation frames drive the loop, and what that SDL lacks or
// does differently from the desktop's is made up here.
#include "shell/platform.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <emscripten.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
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

// Calls change(pixel) on every pixel of a surface and stores what it returns.
template <typename Change>
void changePixels(SDL_Surface *s, Change change)
{
    if (SDL_LockSurface(s) != 0)
        return;
    for (int y = 0; y < s->h; y++)
    {
        uint8_t *row = static_cast<uint8_t *>(s->pixels) + y * s->pitch;

        for (int x = 0; x < s->w; x++)
        {
            uint8_t *p = row + x * s->format->BytesPerPixel;
            writeRawPixel(p, s->format->BytesPerPixel, change(readRawPixel(p, s->format->BytesPerPixel)));
        }
    }
    SDL_UnlockSurface(s);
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
    // Nothing to copy: the frame is the page's canvas, where the pass drew.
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

SDL_Surface *displayFormat(SDL_Surface *surface)
{
    // The browser's SDL converts only with alpha; the display format has none,
    // so every pixel is made opaque.
    SDL_Surface *copy = SDL_DisplayFormatAlpha(surface);

    if (!copy)
        return nullptr;
    completeFormat(copy->format);
    Uint32 alpha = SDL_MapRGBA(copy->format, 0, 0, 0, opaque);
    changePixels(copy, [alpha](uint32_t p) { return p | alpha; });
    return copy;
}

void setKeyColour(SDL_Surface *surface, Uint32 key)
{
    // The browser's SDL ignores colour keys; a key pixel made fully
    // transparent is left out of every blit the same way.
    const SDL_PixelFormat *f = surface->format;
    Uint32 colour = f->Rmask | f->Gmask | f->Bmask;

    changePixels(surface, [colour, key](uint32_t p) { return (p & colour) == (key & colour) ? 0 : p; });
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
    if (!surfaceIsWalkable(surface) || SDL_LockSurface(surface) != 0)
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
    SDL_UnlockSurface(surface);

    std::vector<uint8_t> bmp = encodeBmp24(surface->w, surface->h, rgb.data());
    return fwrite(bmp.data(), 1, bmp.size(), file) == bmp.size();
}

void offerSavedFile(const char *name)
{
    // Kept in the page's memory as well, so the numbers go on within a visit.
    downloadFile(name);
}
