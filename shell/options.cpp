// The command line, read before anything else starts.
#include "shell/options.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "records/bindings.h"

// Turns the command line into a LaunchOptions and builds the help text. parseOptions writes each
// option into the caller's record as soon as it is read, so after ShowHelp or Refuse the record
// may already hold options from earlier words. helpText puts the fixed option text before two
// sections that helpSection lays out from the bindings.
LaunchOptions launchOptions = {0, false};

const char *const usageLine =
    "usage: zorvo [--scale 1-8] [--fullscreen | --window] [--help]\n";

namespace
{

const char *const scalePrefix = "--scale=";
constexpr size_t columnGap = 2; // spaces between the inputs and what they do

const char *const optionsHelp =
    "Usage: zorvo [--scale N] [--fullscreen | --window]\n"
    "\n"
    "Options:\n"
    "  --scale N      show each pixel of the 640 x 480 picture as an N x N block\n"
    "                 in the window, N from 1 to 8 (default: the largest that\n"
    "                 fits within 90% of the desktop)\n"
    "  --fullscreen   start in fullscreen\n"
    "  --window       start in a window (the default)\n"
    "  --help         print this help and exit\n";

// The overlay's buttons also answer the mouse, which no binding names.
const char *const mouseInputs = "Mouse, left button";
const char *const mouseMeaning = "work the overlay's buttons";

struct HelpRow
{
    std::string inputs;
    const char *meaning;
};

// One section of the controls: the rows with any inputs, in two columns.
std::string helpSection(const char *title, const HelpRow *rows, int count)
{
    size_t width = 0;
    for (int i = 0; i < count; i++)
        width = std::max(width, rows[i].inputs.size());

    std::string text = std::string("\n") + title + "\n";
    for (int i = 0; i < count; i++)
    {
        // An action without a name on this device has an empty string here and gets no line.
        if (rows[i].inputs.empty())
            continue;
        // The width is the longest input's, so the unsigned subtraction cannot wrap: with a
        // longest of 18, a 5-character input gets 18 + 2 - 5 = 15 spaces.
        text += "  " + rows[i].inputs + std::string(width + columnGap - rows[i].inputs.size(), ' ') + rows[i].meaning + "\n";
    }
    return text;
}

// One digit from 1 to 8 and nothing else.
bool readScale(const char *text, int &scale)
{
    // The order matters: null is caught first, and an empty text fails on its terminator before
    // text[1] is read. "12" fails on its second character.
    if (!text || text[0] < '0' + minOptionScale || text[0] > '0' + maxOptionScale || text[1] != '\0')
        return false;
    scale = text[0] - '0';
    return true;
}

} // namespace

std::string helpText()
{
    HelpRow keys[actionCount + 1];
    HelpRow pad[actionCount];

    for (int a = 0; a < actionCount; a++)
    {
        // One index serves as Action and as place in bindings, so the table must keep the enum's
        // order.
        keys[a] = {actionKeyNames(static_cast<Action>(a)), bindings[a].meaning};
        pad[a] = {actionPadNames(static_cast<Action>(a)), bindings[a].meaning};
    }
    keys[actionCount] = {mouseInputs, mouseMeaning};
    return optionsHelp + helpSection("Controls:", keys, actionCount + 1) +
           helpSection("Gamepad (the first one plugged in):", pad, actionCount);
}

OptionsResult parseOptions(int argc, const char *const *argv, LaunchOptions &options)
{
    size_t prefixLength = strlen(scalePrefix);

    for (int i = 1; i < argc; i++)
    {
        const char *arg = argv[i];

        if (strcmp(arg, "--help") == 0)
            return OptionsResult::ShowHelp;
        if (strcmp(arg, "--fullscreen") == 0)
            options.fullscreen = true;
        else if (strcmp(arg, "--window") == 0)
            options.fullscreen = false;
        else if (strcmp(arg, "--scale") == 0)
        {
            // A --scale at the end has no value; the null passed instead is refused.
            if (!readScale(i + 1 < argc ? argv[i + 1] : nullptr, options.scale))
                return OptionsResult::Refuse;
            // Steps over the value, which would otherwise be refused as an unknown option.
            i++;
        }
        else if (strncmp(arg, scalePrefix, prefixLength) == 0)
        {
            if (!readScale(arg + prefixLength, options.scale))
                return OptionsResult::Refuse;
        }
        else
            return OptionsResult::Refuse;
    }
    return OptionsResult::Play;
}
