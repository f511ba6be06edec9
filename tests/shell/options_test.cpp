// The command line: what is taken, what is refused, and the two texts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "shell/options.h"

namespace
{

// Puts a program name in front, because parseOptions receives a full argv whose first entry is not
// an option. The result lands in the caller's options, which must be initialised beforehand.
OptionsResult parse(const std::vector<const char *> &args, LaunchOptions &options)
{
    std::vector<const char *> argv = {"zorvo"};
    argv.insert(argv.end(), args.begin(), args.end());
    return parseOptions(static_cast<int>(argv.size()), argv.data(), options);
}

} // namespace

TEST(Options, TakenOptionsSetScaleAndFullscreen)
{
    // Scale 0 means that no scale was given. When an option is repeated or contradicted, the last
    // one wins, so 2 followed by 5 gives 5.
    const struct
    {
        std::vector<const char *> args;
        int scale;
        bool fullscreen;
    } cases[] = {
        {{}, 0, false},
        {{"--scale", "1"}, 1, false},
        {{"--scale", "8"}, 8, false},
        {{"--scale=3"}, 3, false},
        {{"--fullscreen"}, 0, true},
        {{"--window"}, 0, false},
        {{"--fullscreen", "--window"}, 0, false},
        {{"--window", "--fullscreen"}, 0, true},
        {{"--scale", "2", "--fullscreen", "--scale", "5"}, 5, true},
    };

    for (const auto &c : cases)
    {
        LaunchOptions options = {0, false};
        EXPECT_EQ(parse(c.args, options), OptionsResult::Play);
        EXPECT_EQ(options.scale, c.scale);
        EXPECT_EQ(options.fullscreen, c.fullscreen);
    }
}

TEST(Options, UnknownAndMalformedOptionsAreRefused)
{
    // The scale must be exactly one digit from 1 to 8, so "02", " 2" and "2x" are refused although
    // they contain a valid number. In the last row the unknown option is met before --help and
    // decides the result.
    const std::vector<std::vector<const char *>> cases = {
        {"--bogus"}, {"-s"}, {"-h"}, {"scale"}, {"2"}, {""}, {"--"}, {"--help=yes"}, {"--full"},
        {"--scale"}, {"--scale", "0"}, {"--scale", "9"}, {"--scale", "10"}, {"--scale", "-1"},
        {"--scale", "2x"}, {"--scale", " 2"}, {"--scale", "2.0"}, {"--scale", ""}, {"--scale", "02"},
        {"--scale", "--fullscreen"}, {"--scale="}, {"--scale=9"}, {"--scale=2=2"}, {"--SCALE", "2"},
        {"--fullscreen", "extra"}, {"--window", "--bogus", "--help"},
    };

    for (const auto &args : cases)
    {
        LaunchOptions options = {0, false};
        std::string line;
        for (const char *a : args)
            line += std::string("'") + a + "' ";
        EXPECT_EQ(parse(args, options), OptionsResult::Refuse) << line;
    }
}

TEST(Options, HelpWinsWhenItComesFirst)
{
    // Reading stops at --help, so the invalid scale 0 after it is never reached, while options
    // before it must be valid.
    const std::vector<std::vector<const char *>> cases = {
        {"--help"}, {"--help", "--bogus"}, {"--scale", "3", "--help"}, {"--fullscreen", "--help", "--scale", "0"},
    };

    for (const auto &args : cases)
    {
        LaunchOptions options = {0, false};
        EXPECT_EQ(parse(args, options), OptionsResult::ShowHelp);
    }
}

TEST(Options, UsageIsOneLineAndHelpNamesEveryOptionAndControl)
{
    std::string usage = usageLine;
    // For an empty string, size() - 1 wraps around to npos, which is also what find returns, so
    // the next check would pass without this one.
    ASSERT_FALSE(usage.empty());
    // The first newline must be the last character, which means exactly one line, properly ended.
    EXPECT_EQ(usage.find('\n'), usage.size() - 1);

    for (const char *word : {"--scale N", "--fullscreen", "--window", "--help", "1 to 8", "Left arrow or A",
                             "Right arrow or D", "Space", "Escape", "left button", "F11 or Alt+Enter"})
        EXPECT_NE(helpText().find(word), std::string::npos) << word;
}
