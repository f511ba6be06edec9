// Playing the shipped levels through the real updatePlayer: saving and
// restoring the world, holding inputs, letting the player settle, a
// best-first search over held inputs that finds a way off a screen or to a
// place on it, and an audit of every state that play passes through. The
// play itself is in play_state.cpp, the audit in text_audit.cpp and the
// searches in way_search.cpp.
#ifndef TESTS_CONTENT_LEVEL_PLAY_H
#define TESTS_CONTENT_LEVEL_PLAY_H

#include <cstdint>
#include <limits>
#include <string>
#include <unordered_set>
#include <vector>

#include "records/shared_records.h"
#include "world/ending.h"
#include "world/level_map.h"
#include "world/motion.h"

namespace levelplay
{

struct Goal;

constexpr double topSpeed = 3;      // world units per 1/60 s, the limit of a held roll
constexpr double skyTop = -40;      // world units, higher than any jump reaches
constexpr int settleSteps = 1200;   // longer than any fall and roll takes

// The end of the journey: screen 13's way stops at a wall that rises to the
// top of the screen, with a hollow before it where the body comes to rest.
constexpr int endWallColumn = 72;     // map column (from 0) where the wall starts
constexpr double endWallLeft = 288;   // world units, its face: 4 x endWallColumn
constexpr double hollowRight = endWallLeft - bodyRadius; // world units: the hollow's
// other bounds, hollowLeft and hollowTop, are the game's own (world/ending.h)

// The play: play_state.cpp.

// The whole state of play: the body and the level whose walls are loaded.
struct PlayState
{
    PlayerBody body;
    int32_t level;
};

// loadLevel finds Media/ relative to the working directory.
bool enterSourceTree();

PlayState captureState();

// The walls of each level as loadLevel built them from the shipped images,
// slot for slot; read once, in the source tree.
const std::vector<LevelRect> &wallsOf(int32_t level);

// Reads every level once; false if one of them has no walls (no Media/?).
bool readEveryLevel();

// Puts back a saved state. A search keeps wandering into neighbouring levels,
// so the walls come from the copies above rather than from the images.
void restoreState(const PlayState &state);

// One step of the game's motion, as updatePlayer makes it, without its image
// read; replay() plays the real thing, image reads included.
void advance();

// What startGame does for the world, without opening audio.
void startAtTheBeginning();

enum class Roll
{
    None,
    Left,
    Right
};

struct Hold
{
    Roll roll;
    bool jump;
};

constexpr Hold autopilot = {Roll::Right, true};

void holdInputs(Hold hold);

// A hold kept for a number of steps; a tape of them replays a path.
struct Window
{
    Hold hold;
    int steps;
};

// How often a player changes what they hold: never sooner than 8 passes, and
// never sooner than a sixth of a second, as fingers on keys do.
int holdStepsAt(int32_t fps);

// True when the circle at (x, y) reaches into a wall of the loaded level, by
// the same edges resolveCollisions uses (a circle merely touching is clear).
bool circleInWall(double x, double y);

// Lets the player roll and fall with no input until it stays put, in
// whatever level it rolls into. Returns true if it comes to rest on a wall,
// false if it ends on the world's lower bound (where no jump is possible) or
// never settles.
bool settlesOnFloor(int maxSteps);

// A fall that came to rest, or the place it started from when it did not.
struct Drop
{
    PlayState start;
    PlayState end;
    bool settled;
};

// Drops the body at rest from a grid of open places over the level (and the
// sky above it) and lets each fall run out, wherever it rolls.
std::vector<Drop> dropsOver(int32_t level);

// One step of play, looked at (noteState).
void step();

// Plays a tape from the current state through updatePlayer itself, level
// images read as the game reads them; returns the levels entered, in order.
std::vector<int32_t> replay(const std::vector<Window> &tape);

// The routes: routes.cpp.

// A tape written as runs of held inputs, as a person would say what they
// pressed: "R 24, R+J 8, . 16, L 40", R and L the rolls, J the jump, "."
// nothing held, the figures passes at 60 fps. False, with the reason, when
// the text is not such a tape.
bool parseTape(const std::string &text, std::vector<Window> &tape, std::string &error);
std::string describeTape(const std::vector<Window> &tape);

// The route a level's map designs for a person: its notes "; way on: TAPE"
// (to the next screen, or into the hollow on the last) and "; way back: TAPE"
// (to the screen before). Empty when the note is missing.
struct DesignedRoutes
{
    std::vector<Window> wayOn;
    std::vector<Window> wayBack;
    std::string error; // why a note could not be read
};
DesignedRoutes designedRoutes(int32_t level);

// Plays a tape from the current state with the copied walls until the goal
// is reached, and stops there; true if it was. A tape that enters a level
// other than the start's and the goal's has failed.
bool tapeReaches(const std::vector<Window> &tape, const Goal &goal);

// The audit: text_audit.cpp.

// Whether the body at (x, y), as drawn, reaches a line of the level's story;
// on the first screen the line of controls counts as well, and on the last
// the closing, as if they always showed.
bool coversText(int32_t level, float x, float y);

// Whether the body reaches into screen 13's last wall (by more than the half
// unit that float rounding of a push can leave).
bool pastTheEnd(int32_t level, float x);

// Every state that the searches and the scripted players pass through is
// looked at; the tests read and reset this record.
struct Sighting
{
    long count = 0;
    PlayState first{};
};

struct Audit
{
    Sighting textCovered;
    Sighting pastTheEnd;
};

Audit &audit();

// Looks at the state of play now.
void noteState();

// The searches: way_search.cpp.

// Where a search is headed: into level `level`, and there at or beyond x in
// the direction given (x infinite: anywhere in that level), no higher than y.
struct Goal
{
    int32_t level;
    double x;
    bool rightward;
    double y = -std::numeric_limits<double>::infinity();
};

Goal crossingTo(int32_t from, int32_t target);

// Whether the state of play now has reached the goal.
bool reached(const Goal &goal);

// States closer than a cell's sizes count as one: x and y in world units,
// vx and vy in world units per 1/60 s.
struct Cells
{
    double x, y, vx, vy;
};
constexpr Cells searchCells = {4, 4, 0.6, 0.8};
constexpr Cells fineCells = {2, 2, 0.3, 0.4};

struct SearchSettings
{
    int windowSteps;  // passes each hold lasts
    int maxExpanded;  // search nodes before giving up
    double greed;     // weight of the distance still to go: 1 searches for the fastest way
    Cells cells = searchCells;
};

struct Crossing
{
    bool found = false;
    bool exhausted = false;   // every cell reachable from the start was tried
    std::vector<Window> tape; // from the start state to the step that reached the goal
    int steps = 0;
    int startIndex = 0;       // which of the starts the tape begins from
    int expanded = 0;         // search nodes taken from the queue
};

// Best-first search over held inputs from the starts (all in one level)
// until the goal is reached. Every trial runs the game's motion; a path that
// enters any level but the start's and the goal's is dropped. With a greed
// of 1 the estimate never overrates what is left, and a cell reached again
// more quickly is searched again, so the first path found is the quickest
// the cells tell apart. With `known`, the cells from which an earlier search
// reached the same goal, reaching one of them counts as reaching the goal,
// and the cells of the path found are added to it. On success the game is
// left in the state at the end of the path.
Crossing searchWay(const std::vector<PlayState> &starts, const Goal &goal, const SearchSettings &settings,
                   std::unordered_set<uint64_t> *known = nullptr);

// Everything the searching player can reach from a state, across levels:
// a flood over the same held inputs as the searches, with each state kept
// once per coarse cell of position and speed. Every step is looked at
// (noteState), and the places the body passed through are kept, so that
// resting places that play never reaches (the top of a roof) can be told
// from those it does.
struct Reach
{
    static constexpr int cell = 4;     // world units across a place
    static constexpr int rows = 80;    // places down, from skyTop
    static constexpr int columns = 80; // places across
    long nodes = 0;
    std::vector<std::vector<bool>> passed =
        std::vector<std::vector<bool>>(lastLevel + 1, std::vector<bool>(rows * columns, false));

    static int placeOf(double x, double y);
    void pass(const PlayState &s);
    // Whether the body passed through the place of s or one next to it.
    bool reachedNear(const PlayState &s) const;
};

Reach floodFrom(const PlayState &start, int windowSteps);

// Ways into a level from its left edge, as a crossing left the body: at rest
// on the entry floor, and moving right at top speed at every third step of a
// jump from that floor, rising and falling, besides the state given. Where
// the way in has no floor to run along (the body settles away from the
// edge), only the state given and the rest.
std::vector<PlayState> entriesLike(const PlayState &arrived);

// Holds one set of inputs from a state for a number of steps; returns the
// number of steps it took to reach the goal, or 0 if it never did.
int holdUntil(const PlayState &start, Hold hold, const Goal &goal, int steps);

} // namespace levelplay

#endif
