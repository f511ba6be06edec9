// The floor's loop, as each target runs the game's: on the desktop a pass
// and a sleep until the window closes, in the browser one empty callback per
// animation frame.
#ifndef BENCH_FLOOR_LOOP_H
#define BENCH_FLOOR_LOOP_H

// Returns when the floor is to end; in the browser it never does.
void runFloorLoop();

#endif
