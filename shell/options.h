// The command line: the window's scale, fullscreen or window, and help.
#ifndef SHELL_OPTIONS_H
#define SHELL_OPTIONS_H

#include <string>

constexpr int minOptionScale = 1;
constexpr int maxOptionScale = 8;

// What the player asked for on the command line.
struct LaunchOptions
{
    int scale;       // window pixels per frame pixel; 0: the largest that suits the desktop
    bool fullscreen; // start in fullscreen rather than in a window
};

// From the defaults; gameMain fills it from the command line before the
// window opens, and the display reads it when it opens.
extern LaunchOptions launchOptions;

enum class OptionsResult
{
    Play,     // start the game with the options read
    ShowHelp, // print helpText and exit 0
    Refuse    // print the usage line on stderr and exit 2
};

// Reads argv[1..argc-1] from left to right into options: --scale N (or
// --scale=N) with N from 1 to 8, --fullscreen, --window (the later of those
// two wins) and --help. The first of --help and anything else decides.
OptionsResult parseOptions(int argc, const char *const *argv, LaunchOptions &options);

// The options and the controls, for --help on stdout; the controls come from
// the table of bindings.
std::string helpText();
// One line, for stderr when the command line is refused.
extern const char *const usageLine;

#endif
