// The command line, read before anything else starts.
#include "shell/options.h"

#include <cstring>

LaunchOptions launchOptions = {0, false};

const char *const helpText =
    "Usage: zorvo [--scale N] [--fullscreen | --window]\n"
    "\n"
    "Options:\n"
    "  --scale N      show each pixel of the 640 x 480 picture as an N x N block\n"
    "                 in the window, N from 1 to 8 (default: the largest that\n"
    "                 fits within 90% of the desktop)\n"
    "  --fullscreen   start in fullscreen\n"
    "  --window       start in a window (the default)\n"
    "  --help         print this help and exit\n"
    "\n"
    "Controls:\n"
    "  Left arrow or A    roll left\n"
    "  Right arrow or D   roll right\n"
    "  Space              jump\n"
    "  Escape             open or close the pause overlay\n"
    "  Mouse, left button work the overlay's buttons\n"
    "  Up, Down, Tab      in the overlay: move between its buttons\n"
    "  Enter or Space     in the overlay: press the chosen button\n"
    "  M                  music and sounds off or on\n"
    "  F11 or Alt+Enter   switch between the window and fullscreen\n"
    "\n"
    "Gamepad (the first one plugged in):\n"
    "  Stick or pad left/right   roll\n"
    "  Bottom face button (A)    jump; in the overlay, press the chosen button\n"
    "  Start                     open or close the pause overlay\n"
    "  Stick or pad up/down      in the overlay: move between its buttons\n";

const char *const usageLine =
    "usage: zorvo [--scale 1-8] [--fullscreen | --window] [--help]\n";

namespace
{

const char *const scalePrefix = "--scale=";

// One digit from 1 to 8 and nothing else.
bool readScale(const char *text, int &scale)
{
    if (!text || text[0] < '0' + minOptionScale || text[0] > '0' + maxOptionScale || text[1] != '\0')
        return false;
    scale = text[0] - '0';
    return true;
}

} // namespace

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
            if (!readScale(i + 1 < argc ? argv[i + 1] : nullptr, options.scale))
                return OptionsResult::Refuse;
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
