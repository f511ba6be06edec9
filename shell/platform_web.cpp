// The browser target, on emscripten's SDL 1.2: the frame goes onto the page's
// canvas once per pass, the browser's animation frames drive the loop, and
// the page hears of each pass, of the screen's text when it changes and of
// the game's end. Its services to the game are in
// draw/platform_services_web.cpp.
#include "shell/platform.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "draw/platform_services.h"
#include "records/bindings.h"
#include "shell/game_main.h"
#include "shell/frame_changes.h"
#include "world/screen_lines.h"

namespace
{

// An animation frame this much before a pass is due still runs it, so that a
// 60 Hz display runs a pass in every frame and faster ones about every 16 ms.
constexpr double earlyMs = 4;
// Keys without a character arrive as the newer SDL's scancode plus 1024.
constexpr int scancodeKey = 1 << 10;
constexpr int scancodeRight = 79, scancodeLeft = 80, scancodeDown = 81, scancodeUp = 82;

double nextPassDue; // ms, emscripten_get_now
int passCount;

// The screen's lines as the page last heard them; none before the first pass.
const char *toldLines[screenMaxLines];
int toldCount = -1;

// What the page reads of the game: whether the pointer, or a finger, is over
// the canvas (see pointerInFrame) and whether the music plays.
EM_JS(void, installPageHooks, (), {
    var canvas = Module['canvas'];
    Module['pointerIn'] = false;
    // Entering alone gives no position: the pointer shows from the first move.
    canvas.addEventListener('mousemove', function() { Module['pointerIn'] = true; });
    canvas.addEventListener('mouseleave', function() { Module['pointerIn'] = false; });
    // A finger on the frame is the pointer while it touches, so that a tap
    // works the overlay's buttons.
    canvas.addEventListener('touchstart', function() { Module['pointerIn'] = true; });
    var lifted = function(event) {
        if (event.touches.length == 0)
            Module['pointerIn'] = false;
    };
    canvas.addEventListener('touchend', lifted);
    canvas.addEventListener('touchcancel', lifted);
    // A browser that drops the canvas's context hands it back blank.
    Module['canvasBlank'] = true;
    canvas.addEventListener('contextrestored', function() { Module['canvasBlank'] = true; });
    Module['musicPlaying'] = function() {
        var music = SDL.music.audio;
        return !!(music && music.webAudioNode && !music.paused &&
                  SDL.audioContext && SDL.audioContext.state === 'running');
    };
});

// The canvas's 2D context, made before SDL asks for it (a canvas's first
// request makes its one context), as one the page reads back often: browsers
// keep such a canvas in memory, not on the graphics card. The game only puts
// pixels onto it, which a card does not speed up; and where there is no card,
// WebKit drew a card's canvas through GL in software all the same, at about
// one and a half times the processor time for each frame the canvas changed in.
EM_JS(void, makeCanvasContext, (), {
    Module['canvas'].getContext('2d', { willReadFrequently: true });
});

// Whether the canvas lost what it showed since the last call.
EM_JS(int, takeCanvasBlank, (), {
    var blank = Module['canvasBlank'];
    Module['canvasBlank'] = false;
    return blank ? 1 : 0;
});

// One box of the frame onto the page's canvas, straight from the program's
// memory. The view of that memory is kept from pass to pass, as garbage made
// in every pass would cost collections; it is made afresh when the memory
// has grown and so moved.
EM_JS(void, showFrameBox, (const uint8_t *pixels, int frameWidth, int frameHeight,
                           int left, int top, int width, int height), {
    var shown = Module['shownFrame'];
    if (!shown || shown.pixels !== pixels || shown.buffer !== HEAPU8.buffer) {
        var bytes = new Uint8ClampedArray(HEAPU8.buffer, pixels, frameWidth * frameHeight * 4);
        shown = Module['shownFrame'] = {
            pixels: pixels, buffer: HEAPU8.buffer,
            image: new ImageData(bytes, frameWidth, frameHeight),
            context: Module['canvas'].getContext('2d')
        };
    }
    shown.context.putImageData(shown.image, 0, 0, left, top, width, height);
});

EM_JS(void, reportPass, (int count, double ms), {
    if (Module['passDone'])
        Module['passDone'](count, ms);
});

// The screen's text, one string per line, for the page to keep where a
// screen reader finds it.
EM_JS(void, reportScreenLines, (const char *const *lines, int count), {
    var text = [];
    for (var k = 0; k < count; k++)
        text.push(UTF8ToString(HEAPU32[(lines >> 2) + k]));
    if (Module['screenLinesChanged'])
        Module['screenLinesChanged'](text);
});

EM_JS(void, reportEnded, (), {
    if (Module['gameEnded'])
        Module['gameEnded']();
});

// The lines are the game's own constant strings: the same pointers are the
// same text.
void reportScreenChange()
{
    const char *lines[screenMaxLines];
    int count = screenLines(lines);

    if (count == toldCount && std::equal(lines, lines + count, toldLines))
        return;
    std::copy(lines, lines + count, toldLines);
    toldCount = count;
    reportScreenLines(lines, count);
}

void pass()
{
    double now = emscripten_get_now();

    if (now < nextPassDue - earlyMs)
        return;
    // A pass that came late is not made up for, as on the desktop.
    nextPassDue += static_cast<double>(slotMs);
    if (nextPassDue < now)
        nextPassDue = now;

    // This SDL reads the Gamepad API only inside SDL_PollEvent, which the
    // game never calls: it takes its events by type. Without this the pad's
    // buttons and stick never reach the queue.
    SDL_JoystickUpdate();
    runPass();
    reportScreenChange();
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
    // The canvas's surface sets the display format; the frame the game draws
    // into is one of the program's own in that format, as on the desktop.
    makeCanvasContext();
    SDL_Surface *canvas = SDL_SetVideoMode(frameWidth, frameHeight, 0, 0);
    if (canvas)
        screen = newSurface(frameWidth, frameHeight, canvas->format->BitsPerPixel, layoutOf(canvas->format));
    if (!canvas || !screen)
    {
        fprintf(stderr, "zorvo: cannot open a %dx%d canvas: %s\n",
                frameWidth, frameHeight, SDL_GetError());
        return false;
    }
    installPageHooks();
    return true;
}

void presentFrame()
{
    // The canvas keeps what it was given: only what changed goes onto it,
    // unless the browser handed it back blank.
    if (takeCanvasBlank())
        requestFullPresent();
    FrameBox boxes[maxPresentBoxes];
    int count = takeChangedBoxes(boxes);

    for (int i = 0; i < count; i++)
    {
        const FrameBox &box = boxes[i];
        showFrameBox(static_cast<const uint8_t *>(screen->pixels), frameWidth, frameHeight, box.left, box.top,
                     box.right - box.left + 1, box.bottom - box.top + 1);
    }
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

// The page lists the controls before the game starts, from the table that
// --help reads; the browser keeps F11 and Alt+Enter for itself, so the
// display's switch is left out. One row a line: inputs, a tab, what they do.
extern "C" EMSCRIPTEN_KEEPALIVE const char *pageControlRows()
{
    static std::string rows;

    rows.clear();
    for (int a = 0; a < actionCount; a++)
    {
        std::string keys = actionKeyNames(static_cast<Action>(a));
        if (a != Fullscreen && !keys.empty())
            rows += keys + "\t" + bindings[a].meaning + "\n";
    }
    for (int a = 0; a < actionCount; a++)
    {
        std::string pad = actionPadNames(static_cast<Action>(a));
        if (!pad.empty())
            rows += "gamepad " + pad + "\t" + bindings[a].meaning + "\n";
    }
    return rows.c_str();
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


bool windowToFramePoint(int windowX, int windowY, int *frameX, int *frameY)
{
    // The canvas is the frame, shown scaled by the page: SDL reports canvas
    // pixels.
    if (windowX < 0 || windowY < 0 || windowX >= frameWidth || windowY >= frameHeight)
        return false;
    *frameX = windowX;
    *frameY = windowY;
    return true;
}
