// The floor the running game is measured against: the game's own start-up
// (the same command line, window and track through SDL_mixer) and the same
// loop as the game's, with nothing drawn. What it costs is what the system
// charges for a game that does nothing.
//
//     zorvo_floor [--scale N]      (run where Media/ is, as the game is)
#include <SDL.h>

#include "bench/floor_loop.h"
#include "shell/game_main.h"
#include "shell/music.h"

int main(int argc, char **argv)
{
    int status;

    if (!startShell(argc, argv, &status))
        return status;
    startMusic();

    runFloorLoop();
    // As the game, which leaves the track and the device to SDL_Quit.
    SDL_Quit();
    return 0;
}
