// The records that the shell shares with the overlay, the world and the
// drawing code: the frame surface, the frame clock, the input of the pass and
// the player's body. None of it is drawing: the records sit in a room of their
// own below draw/, so that every include points downward; the comment on each
// says who writes it.
#ifndef RECORDS_SHARED_RECORDS_H
#define RECORDS_SHARED_RECORDS_H

#include <SDL.h>
#include <cstdint>
#include <ctime>

// The frame every drawing operation paints into, frameWidth x frameHeight;
// set once by the shell at start-up. Tests may point it at a surface of their
// own.
extern SDL_Surface *screen;
constexpr int frameWidth = 640;  // pixels
constexpr int frameHeight = 480; // pixels

struct FrameClock
{
    int32_t previousTicks; // ms, SDL_GetTicks at the previous endFrame
    int32_t frameMs;       // ms between the last two endFrame calls
    int32_t fps;           // 1000 / frameMs, truncated
};

// Zero at start; only endFrame writes it.
extern FrameClock frameClock;
// False at start; set by a window close or the overlay's Exit, never cleared.
extern bool quitRequested;
// Refreshed by endFrame in each pass the overlay is visible; stale otherwise.
extern struct tm frameLocalTime;

enum PressState : int32_t
{
    Released = 0,
    Held = 1,
    JustPressed = 2
};

constexpr int keyCount = 500;

// The keys the game reads, as indices into `keys`: SDL 1.2's key symbols on
// every target. The table has room for SDL 1.2's symbols only (SDL 2 numbers
// keys without a character from 1 << 30, the browser's SDL from 1024), and
// one set of numbers serves the game, its tests and its benchmarks alike;
// the browser's platform unit turns its own symbols into these
// (gameKeySymbol in shell/platform.h).
constexpr int keyTab = 9;
constexpr int keyReturn = 13;
constexpr int keyEscape = 27;
constexpr int keySpace = 32;
constexpr int keyA = 97;
constexpr int keyD = 100;
constexpr int keyM = 109;
constexpr int keyKeypadEnter = 271;
constexpr int keyUp = 273;
constexpr int keyDown = 274;
constexpr int keyRight = 275;
constexpr int keyLeft = 276;
constexpr int keyF11 = 292;
constexpr int keyRightShift = 303;
constexpr int keyLeftShift = 304;
constexpr int keyRightAlt = 307;
constexpr int keyLeftAlt = 308;
constexpr int joystickButtonCount = 20;
constexpr int mouseButtonCount = 10;

// The first stick pushed past half its travel, or the first hat, as four
// directions that press and release like buttons.
enum PadDirection : int32_t
{
    PadLeft,
    PadRight,
    PadUp,
    PadDown,
    padDirectionCount
};

struct InputState
{
    PressState keys[keyCount];
    PressState joystickButtons[joystickButtonCount];
    PressState mouseButtons[mouseButtonCount];
    int32_t mouseX; // frame pixels
    int32_t mouseY; // frame pixels
    PressState padDirections[padDirectionCount];
};

// Zero at start; only updateInput writes it, once per pass.
extern InputState inputState;

inline bool isDown(PressState s) { return s != Released; }
inline bool isJustPressed(PressState s) { return s == JustPressed; }

struct MusicState
{
    bool muted; // the player silenced the track
};

// Playing at start; the shell's music toggles it at each press of M.
extern MusicState musicState;

struct PlayerBody
{
    float x;       // world units, centre; kept within 15 to 305
    float y;       // world units, centre; at most 225, y grows downward
    float vx;      // world units per 1/60 s
    float vy;      // world units per 1/60 s
    float angle;   // radians, unbounded; falls while moving right
    int32_t sides; // of the drawn polygon, from the level number
};

// Zero at start; startGame places it, only updatePlayer moves it.
extern PlayerBody playerBody;

#endif
