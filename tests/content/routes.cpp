// The routes the maps design for a person, written in their notes, and the
// reading and writing of tapes as runs of held inputs.
#include "content/level_play.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace levelplay
{

namespace
{

// Turns written runs of held inputs into tapes and back, and plays tapes on the live game. A map's
// notes go through designedRoutes to parseTape, which fills the windows that tapeReaches then
// holds step by step. Reading and writing share the spelling in nameOf, so describeTape's text for
// a tape of positive counts parses back to the same holds.
const char *const wayOnNote = "; way on:";
const char *const wayBackNote = "; way back:";

std::string nameOf(Hold hold)
{
    std::string name = hold.roll == Roll::Left ? "L" : hold.roll == Roll::Right ? "R" : "";
    if (hold.jump)
        name += name.empty() ? "J" : "+J";
    return name.empty() ? "." : name;
}

// Searches all six holds for the one nameOf spells this way, so "R+J" is found but "J+R" is not;
// hold is untouched on failure.
bool holdNamed(const std::string &name, Hold &hold)
{
    const Hold every[] = {{Roll::None, false}, {Roll::None, true}, {Roll::Left, false},
                          {Roll::Left, true},  {Roll::Right, false}, {Roll::Right, true}};
    for (Hold h : every)
    {
        if (nameOf(h) == name)
        {
            hold = h;
            return true;
        }
    }
    return false;
}

bool startsWith(const std::string &text, const char *prefix) { return text.rfind(prefix, 0) == 0; }

} // namespace

bool parseTape(const std::string &text, std::vector<Window> &tape, std::string &error)
{
    tape.clear();
    std::stringstream runs(text);
    std::string run;
    while (std::getline(runs, run, ','))
    {
        std::stringstream words(run);
        std::string name;
        int steps = 0;
        std::string rest;
        Hold hold{};
        // The second read must fail: "R 30 5" has a leftover word and is refused, as is an empty
        // run between two commas.
        if (!(words >> name >> steps) || (words >> rest) || !holdNamed(name, hold) || steps <= 0)
        {
            // Runs before the bad one stay in the tape.
            error = "'" + run + "' is not a held input and a count of passes";
            return false;
        }
        tape.push_back({hold, steps});
    }
    if (tape.empty())
        error = "no held inputs";
    return !tape.empty();
}

std::string describeTape(const std::vector<Window> &tape)
{
    std::string text;
    std::string last;
    int run = 0;
    auto flush = [&]() {
        if (run > 0)
            text += (text.empty() ? "" : ", ") + last + " " + std::to_string(run);
    };
    for (const Window &w : tape)
    {
        std::string name = nameOf(w.hold);
        // No hold has an empty name, so the first window always lands here, with nothing yet to
        // flush. Neighbours with equal holds merge: R 10, R 5, J 3 gives "R 15, J 3".
        if (name != last)
        {
            flush();
            last = name;
            run = 0;
        }
        run += w.steps;
    }
    flush();
    return text;
}

// The path is relative to the working directory. A file that cannot be opened leaves both routes
// and the error empty, so callers must check for empty routes.
DesignedRoutes designedRoutes(int32_t level)
{
    DesignedRoutes routes;
    std::ifstream in("tools/levels/level" + std::to_string(level) + ".txt");
    std::string line;
    while (std::getline(in, line) && routes.error.empty())
    {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (startsWith(line, wayOnNote))
            parseTape(line.substr(strlen(wayOnNote)), routes.wayOn, routes.error);
        else if (startsWith(line, wayBackNote))
            parseTape(line.substr(strlen(wayBackNote)), routes.wayBack, routes.error);
    }
    return routes;
}

// Plays from the current state and leaves the game where it stopped.
bool tapeReaches(const std::vector<Window> &tape, const Goal &goal)
{
    const int32_t home = levelGeometry.level;
    for (const Window &w : tape)
    {
        holdInputs(w.hold);
        for (int k = 0; k < w.steps; k++)
        {
            step();
            if (reached(goal))
                return true;
            // Only the starting level and the goal's may be visited; entering another ends the
            // attempt.
            if (levelGeometry.level != home && levelGeometry.level != goal.level)
                return false;
        }
    }
    return false;
}

} // namespace levelplay
