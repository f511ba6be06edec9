// Process entry: SDL_Quit runs at exit, everything else is gameMain's.
#include <SDL.h>
#include <csignal>
#include <cstdlib>
#include <sys/time.h>
#include <unistd.h>

#include "shell/game_main.h"

namespace
{

constexpr suseconds_t unplannedQuitBoundUs = 250000; // SDL_Quit's time on an exit from inside a library
constexpr int unplannedExitStatus = 1;               // what Xlib passes to exit on a lost server

bool mainReturned;

void endUnplannedExit(int)
{
    _exit(unplannedExitStatus);
}

void quitAtExit()
{
    // An exit that does not come through main's return was called from
    // inside a library: Xlib does it when the X server goes away. sdl12-compat
    // then waits in SDL 2's shutdown for that server's reply for ever, so the
    // shutdown gets a bound and the process still ends with a failure.
    struct itimerval bound = {};
    if (!mainReturned)
    {
        bound.it_value.tv_usec = unplannedQuitBoundUs;
        signal(SIGALRM, endUnplannedExit);
        setitimer(ITIMER_REAL, &bound, nullptr);
    }
    SDL_Quit();
    // The bound is SDL_Quit's alone; what else runs at exit keeps its time.
    bound.it_value.tv_usec = 0;
    setitimer(ITIMER_REAL, &bound, nullptr);
}

} // namespace

int main(int argc, char **argv)
{
    atexit(quitAtExit);
    int status = gameMain(argc, argv);
    mainReturned = true;
    return status;
}
