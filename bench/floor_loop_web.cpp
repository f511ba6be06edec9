// The floor's loop in the browser: the game's animation-frame callback with
// nothing inside it, so that what a frame costs the page is the browser's and
// the runtime's share alone.
#include "bench/floor_loop.h"

#include <emscripten.h>

namespace
{

void returnAtOnce()
{
}

} // namespace

void runFloorLoop()
{
    emscripten_set_main_loop(returnAtOnce, 0, 1);
}
