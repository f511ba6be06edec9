// Process entry: SDL_Quit runs at exit, everything else is gameMain's.
#include <SDL.h>
#include <cstdlib>
#include <unistd.h>

#include "shell/game_main.h"

namespace
{

constexpr int unplannedExitStatus = 1; // what Xlib passes to exit on a lost server

bool mainReturned;

void quitAtExit()
{
    // An exit that does not come through main's return was called from
    // inside a library: Xlib does it when the X server goes away. Nothing
    // can shut down cleanly then: sdl12-compat's SDL_Quit waits for the lost
    // server for ever or aborts in GLX, and the libraries' own destructors
    // can crash beside SDL 2's threads. The process ends here, at once.
    if (!mainReturned)
        _exit(unplannedExitStatus);
    SDL_Quit();
}

} // namespace

int main(int argc, char **argv)
{
    atexit(quitAtExit);
    int status = gameMain(argc, argv);
    mainReturned = true;
    return status;
}
