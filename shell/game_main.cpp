// The program's spine: opens the window, starts the game and runs the loop.
#include "shell/game_main.h"

#include <cstdio>

#include "draw/blit.h"
#include "draw/images.h"
#include "overlay/overlay_screen.h"
#include "overlay/overlay_state.h"
#include "overlay/widgets.h"
#include "shell/input_state.h"
#include "shell/music.h"
#include "shell/options.h"
#include "shell/platform.h"
#include "shell/frame_changes.h"
#include "shell/frame_inputs.h"
#include "world/credits.h"
#include "shell/sound_effects.h"
#include "world/level_map.h"
#include "world/motion.h"
#include "world/scene.h"

namespace
{

constexpr int refusedStatus = 2;  // exit status for a command line that is refused

// The second of the calendar now in frameLocalTime, once one has been read.
time_t calendarSecond;
bool calendarRead;

// Window-close requests are the only events left that the game acts on,
// beside those after which the window must be painted afresh: uncovered,
// restored, shown again or given the focus. Everything else updateInput did
// not take is thrown away here.
void drainEvents()
{
    SDL_Event event;

    while (takeAnyEvent(&event))
    {
        if (event.type == SDL_QUIT)
            quitRequested = true;
        else if (event.type == SDL_VIDEOEXPOSE || (event.type == SDL_ACTIVEEVENT && event.active.gain))
            requestFullPresent();
    }
}

// Minimised or hidden, the window shows nothing, so no frame is drawn or sent.
bool windowShown()
{
    return (SDL_GetAppState() & SDL_APPACTIVE) != 0;
}

} // namespace

StartPlace startPlace = {firstLevel, bodyStartX, bodyStartY};

int32_t fpsFromFrameMs(int32_t frameMs)
{
    // Two endFrame calls inside one millisecond leave no whole quotient;
    // treating the gap as 1 ms gives the shortest step the motion allows.
    if (frameMs == 0)
        frameMs = 1;
    return static_cast<int32_t>(1000.0 / frameMs);
}

int32_t pacingDelayMs(int32_t elapsedMs)
{
    if (elapsedMs < slotMs)
        return slotMs - elapsedMs;
    return 0;
}

void startGame()
{
    startMusic();
    startSoundEffects();

    playerBody.x = startPlace.x;
    playerBody.y = startPlace.y;
    levelGeometry.level = startPlace.level;
    loadLevel();
}

void tickFrameClock()
{
    Uint32 now = SDL_GetTicks();

    frameClock.frameMs = static_cast<int32_t>(now - static_cast<Uint32>(frameClock.previousTicks));
    frameClock.previousTicks = static_cast<int32_t>(now);
    frameClock.fps = fpsFromFrameMs(frameClock.frameMs);
}

void endFrame()
{
    tickFrameClock();
    // Read before updateOverlay rather than after it, so that the second
    // the bar shows is the one the pass was judged by.
    time_t t = time(nullptr);
    // A pass of the overlay, open or on its way, draws nothing when its
    // picture would come out as the one shown. Its logic runs all the same:
    // the held screen drops only the pixels.
    if (overlayState.progress != 0)
        screenHeld = frameAlreadyShown(overlayFrameInputs(t, frameClock.previousTicks));
    updateOverlay();
    if (overlayState.progress != 0)
    {
        struct tm local;

        // The reentrant form: glibc's localtime looks up the time zone afresh
        // on every call, a string copy and a file check in each frame of the
        // overlay; localtime_r reads it once. The bar shows whole seconds, so
        // a second already read is not read again (the browser builds three
        // date objects for each reading). It can fail for absurd clocks; keep
        // the previous reading then.
        if ((!calendarRead || t != calendarSecond) && localtime_r(&t, &local))
        {
            frameLocalTime = local;
            calendarSecond = t;
            calendarRead = true;
        }
        drawOverlayMenu();
        drawOverlayBars();
    }
    drawPointer();
}

Uint32 runPass()
{
    Uint32 frameStart = SDL_GetTicks();

    SDL_PumpEvents();
    updateInput();

    bool shown = windowShown();
    screenHeld = false;
    if (overlayState.progress == 0)
    {
        updatePlayer();
        playBodySounds();
        if (shown)
        {
            screenHeld = frameAlreadyShown(sceneFrameInputs());
            if (!screenHeld)
                drawScene();
        }
    }
    updateMusic(frameClock.frameMs);
    if (shown)
    {
        // While the overlay fades, the frozen frame is blended onto the
        // backdrop at a new strength in every pass, and the bars and buttons
        // move: the changes lie all over the frame.
        bool fading = snapshotFades(overlayState.progress);

        endFrame();
        if (fading)
            frameChangedThroughout();
        // Nothing on the frame changed, so there is nothing to compare; the
        // present still runs for what else it does (a fullscreen switch).
        if (screenHeld)
            frameUnchanged();
        presentFrame();
        screenHeld = false;
    }
    else
    {
        // The world goes on and the clock with it; the overlay, which
        // paints as it moves, waits for the window to come back.
        tickFrameClock();
    }
    drainEvents();
    return frameStart;
}

bool startShell(int argc, char **argv, int *status)
{
    *status = 0;
    switch (parseOptions(argc, argv, launchOptions))
    {
    case OptionsResult::ShowHelp:
        fputs(helpText().c_str(), stdout);
        return false;
    case OptionsResult::Refuse:
        fputs(usageLine, stderr);
        *status = refusedStatus;
        return false;
    case OptionsResult::Play:
        break;
    }

    // Sound starts on its own: when it cannot, sdl12-compat fails the whole
    // SDL_Init and cannot start video afterwards (SDL_ShowCursor crashes).
    // Apart, a missing sound device leaves the game silent and nothing else;
    // startGame says so.
    SDL_Init(SDL_INIT_EVERYTHING & ~SDL_INIT_AUDIO);
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    // The game sets no SDL timers, and classic SDL keeps a thread waking
    // every millisecond to serve them: a game at rest would spend more on
    // that thread than on itself.
    SDL_QuitSubSystem(SDL_INIT_TIMER);
    SDL_ShowCursor(SDL_DISABLE);
    if (!openDisplay())
    {
        *status = 1;
        return false;
    }
    SDL_WM_SetCaption(gameName, nullptr);
    return true;
}

int gameMain(int argc, char **argv)
{
    int status;

    if (!startShell(argc, argv, &status))
        return status;
    startGame();
    loadOverlayAssets();

    runMainLoop();
    return 0;
}
