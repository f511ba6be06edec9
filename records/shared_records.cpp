// Storage of the shared records; every one starts zeroed.
#include "records/shared_records.h"

SDL_Surface *screen;
FrameClock frameClock;
bool quitRequested;
struct tm frameLocalTime;
InputState inputState;
MusicState musicState;
PlayerBody playerBody;
