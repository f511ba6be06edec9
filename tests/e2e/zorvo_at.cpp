// The game begun somewhere else than at its start, for window tests of what
// lies at the journey's end: zorvo_at LEVEL X Y [game options]. It is built
// for the tests only; the game a player runs always begins on the first screen.
#include <SDL.h>
#include <cstdio>
#include <cstdlib>

#include "shell/game_main.h"

int main(int argc, char **argv)
{
    constexpr int placeArgs = 3;
    if (argc < 1 + placeArgs)
    {
        fputs("usage: zorvo_at LEVEL X Y [game options]\n", stderr);
        return 2;
    }
    startPlace = {static_cast<int32_t>(atoi(argv[1])), static_cast<float>(atof(argv[2])),
                  static_cast<float>(atof(argv[3]))};
    atexit(SDL_Quit);
    // The game reads its own options after the place.
    argv[placeArgs] = argv[0];
    return gameMain(argc - placeArgs, argv + placeArgs);
}
