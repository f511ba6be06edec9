// The floor the running game is measured against: the same window, the same
// track through SDL_mixer and the same loop as the game's, and nothing drawn.
// What it costs is what the system charges for a game that does nothing.
//
//     zorvo_floor [--scale N]      (run where Media/ is, as the game is)
#include <SDL.h>
#include <cstdlib>
#include <cstring>

#include "bench/floor_loop.h"
#include "records/shared_records.h"
#include "shell/music.h"

namespace
{

constexpr Uint32 windowFlags = SDL_SWSURFACE; // as the game's window

} // namespace

int main(int argc, char **argv)
{
    int scale = argc == 3 && strcmp(argv[1], "--scale") == 0 ? atoi(argv[2]) : 1;
    if (scale < 1)
        return 2;

    // Started the way the game starts them: the timer thread would cost more
    // than the loop itself on classic SDL, and the game stops it too.
    SDL_Init(SDL_INIT_EVERYTHING & ~SDL_INIT_AUDIO);
    SDL_InitSubSystem(SDL_INIT_AUDIO);
    SDL_QuitSubSystem(SDL_INIT_TIMER);
    SDL_ShowCursor(SDL_DISABLE);
    if (!SDL_SetVideoMode(frameWidth * scale, frameHeight * scale, 0, windowFlags))
        return 1;
    SDL_WM_SetCaption("Zorvo", nullptr);
    startMusic();

    runFloorLoop();
    // As the game, which leaves the track and the device to SDL_Quit.
    SDL_Quit();
    return 0;
}
