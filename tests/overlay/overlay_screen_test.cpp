// The overlay screen: slide positions, the date and clock texts, the bars, and
// what the three buttons do.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "draw/font.h"
#include "overlay/menu_focus.h"
#include "overlay/overlay_screen.h"
#include "overlay/overlay_state.h"
#include "overlay/screenshot.h"
#include "overlay_fixture.h"
#include "records/shared_records.h"
#include "shell/input_state.h"
#include "world/credits.h"

namespace
{

struct tm timeOfDay(int hour, int minute, int second)
{
    struct tm t;
    memset(&t, 0, sizeof t);
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    t.tm_mday = 1;
    return t;
}

struct tm day(int weekday, int month, int dayOfMonth, int year)
{
    struct tm t = timeOfDay(0, 0, 0);
    t.tm_wday = weekday;
    t.tm_mon = month;
    t.tm_mday = dayOfMonth;
    t.tm_year = year - 1900;
    return t;
}

std::string clockText(const struct tm &t)
{
    char text[64];
    formatClock(text, sizeof text, t);
    return text;
}

std::string dateText(const struct tm &t)
{
    char text[64];
    formatDate(text, sizeof text, t);
    return text;
}

float progressAfterOpeningSteps(int steps)
{
    float p = 0;
    for (int i = 0; i < steps; i++)
        p = stepProgress(p, true);
    return p;
}

// The glyph whose top-left pixel is at (x, y), or -1.
int glyphAt(int x, int y)
{
    uint32_t c = rgbAt(screen, x, y);
    // Green 0 and blue at the marker itself: column 0 and row 0 of a glyph.
    if ((c & 0xffff) != fontMarker)
        return -1;
    return static_cast<int>(c >> 16);
}

// True when every glyph of text has its top-left pixel where the first is at
// (left, top) and the next ones 11 further right each.
bool textDrawnAt(const char *text, int left, int top)
{
    for (int i = 0; text[i]; i++)
    {
        if (glyphAt(left + 11 * i, top) != glyphIndex(static_cast<unsigned char>(text[i])))
            return false;
    }
    return true;
}

} // namespace

TEST(OverlayScreen, ClockShowsTwelveHourTime)
{
    const struct
    {
        int h, m, s;
        const char *text;
    } cases[] = {
        {0, 5, 9, "12:05:09 AM"}, {9, 5, 3, "9:05:03 AM"},   {12, 0, 0, "12:00:00 PM"},
        {13, 30, 0, "1:30:00 PM"}, {23, 59, 59, "11:59:59 PM"}, {11, 59, 59, "11:59:59 AM"},
        {10, 10, 10, "10:10:10 AM"},
    };

    for (const auto &c : cases)
        EXPECT_EQ(clockText(timeOfDay(c.h, c.m, c.s)), c.text);
}

TEST(OverlayScreen, DateReadsWeekdayMonthOrdinalAndYear)
{
    const struct
    {
        struct tm t;
        const char *text;
    } cases[] = {
        {day(4, 1, 29, 2024), "Thursday February 29th 2024"},
        {day(0, 0, 1, 2023), "Sunday January 1st 2023"},
        {day(6, 11, 31, 1999), "Saturday December 31st 1999"},
        {day(3, 8, 2, 2026), "Wednesday September 2nd 2026"},
        {day(1, 4, 3, 2000), "Monday May 3rd 2000"},
    };

    for (const auto &c : cases)
        EXPECT_EQ(dateText(c.t), c.text);

    const struct
    {
        int day;
        const char *ordinal;
    } ordinals[] = {{1, "1st"}, {2, "2nd"}, {3, "3rd"}, {4, "4th"}, {11, "11th"}, {12, "12th"},
                    {13, "13th"}, {21, "21st"}, {22, "22nd"}, {23, "23rd"}, {30, "30th"}, {31, "31st"}};

    for (const auto &o : ordinals)
        EXPECT_EQ(dateText(day(2, 6, o.day, 2025)), std::string("Tuesday July ") + o.ordinal + " 2025");
}

TEST(OverlayScreen, MenuAndBarsSlideWithTheProgress)
{
    const struct
    {
        float progress;
        int y0, a;
    } cases[] = {
        {0, 595, 61},
        {progressAfterOpeningSteps(1), 560, 56},
        {progressAfterOpeningSteps(2), 528, 52},
        {progressAfterOpeningSteps(38), 116, 0},
        {progressAfterOpeningSteps(39), 115, 0},
    };

    for (const auto &c : cases)
    {
        EXPECT_EQ(slidePosition(c.progress, 595, 115), c.y0) << "progress " << c.progress;
        EXPECT_EQ(slidePosition(c.progress, 61, 0), c.a) << "progress " << c.progress;
    }
}

TEST(OverlayScreen, CreditLineFitsTheBottomBar)
{
    size_t length = strlen(creditLine);
    ASSERT_GT(length, 0u);
    // The last glyph is 15 wide and starts 11 after the one before it.
    EXPECT_LT(20 + 11 * (static_cast<int>(length) - 1) + 15, 620);
    // The font has glyphs for printable ASCII only.
    for (size_t i = 0; i < length; i++)
        EXPECT_TRUE(creditLine[i] >= 32 && creditLine[i] <= 126) << "character " << i;
    EXPECT_NE(strstr(creditLine, "://"), nullptr) << "a web address";
}

TEST(OverlayScreen, BarsCarryDateClockAndCreditAtTheirPlaces)
{
    OverlayKit kit;
    frameLocalTime = day(4, 1, 29, 2024);
    frameLocalTime.tm_hour = 13;
    frameLocalTime.tm_min = 30;
    const char *date = "Thursday February 29th 2024";
    const char *clock = "1:30:00 PM";

    // Shown: a = 0.
    overlayState.progress = 100;
    fillAll(screen, 0, 0, 0);
    drawOverlayBars();
    EXPECT_EQ(rgbAt(screen, 5, 0), rgb(0, 70, barMarker)) << "top bar from its row 70";
    EXPECT_EQ(rgbAt(screen, 5, 60), rgb(0, 130, barMarker));
    EXPECT_EQ(rgbAt(screen, 5, 419), rgb(0, 0, barMarker)) << "bottom bar from its row 0";
    EXPECT_EQ(rgbAt(screen, 5, 418), 0u);
    EXPECT_TRUE(textDrawnAt(date, 620 - 11 * static_cast<int>(strlen(date)), 18));
    EXPECT_TRUE(textDrawnAt(clock, 510, 38)) << "a 10-character clock starts at 510";
    EXPECT_TRUE(textDrawnAt(creditLine, 20, 442));

    // First opening frame: a = 56.
    overlayState.progress = progressAfterOpeningSteps(1);
    fillAll(screen, 0, 0, 0);
    drawOverlayBars();
    EXPECT_EQ(rgbAt(screen, 5, 0), rgb(0, 126, barMarker));
    EXPECT_EQ(rgbAt(screen, 5, 4), rgb(0, 130, barMarker));
    EXPECT_EQ(rgbAt(screen, 5, 5), 0u);
    EXPECT_EQ(rgbAt(screen, 5, 475), rgb(0, 0, barMarker));
    EXPECT_EQ(rgbAt(screen, 5, 474), 0u);

    // An 11-character clock starts at 499.
    frameLocalTime.tm_hour = 23;
    frameLocalTime.tm_min = 59;
    frameLocalTime.tm_sec = 59;
    overlayState.progress = 100;
    fillAll(screen, 0, 0, 0);
    drawOverlayBars();
    EXPECT_TRUE(textDrawnAt("11:59:59 PM", 499, 38));
}

// A pass of the loop from the overlay's point of view, with the mouse at
// (x, y) and the left button as given.
class OverlayPass : public ::testing::Test
{
protected:
    OverlayKit kit;
    TempDir folder{true};

    void SetUp() override
    {
        fillAll(screen, 20, 40, 60);
        fillRgb(screen, SDL_Rect{300, 200, 40, 40}, 240, 10, 130);
        // Dots along a diagonal: a picture saved upside down or mirrored shows.
        for (int x = 0; x < frameWidth; x += 7)
            putRgb(screen, x, x * 3 / 4, 255, 255, 0);
    }

    void pass(bool escape, int x = 0, int y = 0, PressState left = Released)
    {
        inputState.keys[keyEscape] = escape ? JustPressed : Released;
        inputState.mouseX = x;
        inputState.mouseY = y;
        inputState.mouseButtons[1] = left;
        endFrame();
    }

    // Where a button's centre line is in the next pass, as it slides.
    int nextButtonLine(int index)
    {
        float next = stepProgress(overlayState.progress, overlayState.open);
        return slidePosition(next, 595, 115) + 50 * index;
    }

    void clickButton(int index)
    {
        pass(false, 320, nextButtonLine(index), JustPressed);
    }

    void openFully()
    {
        pass(true);
        while (overlayState.progress != 100)
            pass(false);
    }

    // The saved picture must be the frozen frame, pixel for pixel.
    void expectFrozenFrame(const std::string &file)
    {
        SDL_Surface *saved = SDL_LoadBMP(file.c_str());
        ASSERT_NE(saved, nullptr) << file;
        ASSERT_EQ(saved->w, frameWidth);
        ASSERT_EQ(saved->h, frameHeight);
        int differing = 0;
        for (int y = 0; y < frameHeight; y++)
            for (int x = 0; x < frameWidth; x++)
                differing += rgbAt(saved, x, y) != frozen(x, y);
        EXPECT_EQ(differing, 0) << file;
        SDL_FreeSurface(saved);
    }

    static uint32_t frozen(int x, int y)
    {
        if (x % 7 == 0 && y == x * 3 / 4)
            return rgb(255, 255, 0);
        if (x >= 300 && x < 340 && y >= 200 && y < 240)
            return rgb(240, 10, 130);
        return rgb(20, 40, 60);
    }
};

TEST_F(OverlayPass, ShownMenuHasItsButtonsOnLines115_165_215)
{
    openFully();
    pass(false, 600, 300);
    const struct
    {
        const char *label;
        int line, left;
    } buttons[] = {{"Resume game", 115, 260}, {"Exit", 165, 298}, {"Save BMP screenshot", 215, 216}};

    for (const auto &b : buttons)
    {
        // Top-left corner of the frame, from row 0 of the button sheet.
        EXPECT_EQ(rgbAt(screen, 149, b.line - 28), rgb(0, 0, buttonMarker)) << b.label;
        EXPECT_TRUE(textDrawnAt(b.label, b.left, b.line - 10)) << b.label;
    }
    // The last frame's bottom row, and nothing of the menu below it.
    EXPECT_EQ(rgbAt(screen, 149, 243), rgb(21, 20, buttonMarker));
    EXPECT_EQ(rgbAt(screen, 149, 244), rgb(70, 90, 110));
}

TEST_F(OverlayPass, ExitEndsTheGameAndTheRestOfThePassStillRuns)
{
    openFully();
    clickButton(1);
    EXPECT_TRUE(quitRequested);
    EXPECT_TRUE(overlayState.open);
    // The bars came after the button in the same pass.
    EXPECT_EQ(rgbAt(screen, 5, 419), rgb(0, 0, barMarker));
    EXPECT_FALSE(fileExists("screenshot1.bmp"));
}

TEST_F(OverlayPass, ResumeWhileOpeningReversesFromWhereItIs)
{
    pass(true);
    while (overlayState.progress < 50)
        pass(false);
    clickButton(0);
    EXPECT_FALSE(overlayState.open);
    float from = overlayState.progress;
    pass(false);
    EXPECT_EQ(overlayState.progress, stepProgress(from, false));
    EXPECT_FALSE(quitRequested);
}

TEST_F(OverlayPass, ButtonsRespondWhileSlidingOut)
{
    openFully();
    pass(true);
    for (int i = 0; i < 5; i++)
        pass(false);
    ASSERT_GT(overlayState.progress, 0);
    ASSERT_LT(overlayState.progress, 100);
    clickButton(1);
    EXPECT_TRUE(quitRequested);
}

TEST_F(OverlayPass, SaveWritesTheFrozenFrameOncePerClick)
{
    openFully();
    clickButton(2);
    EXPECT_TRUE(fileExists("screenshot1.bmp"));
    // Held down: no second file.
    pass(false, 320, nextButtonLine(2), Held);
    EXPECT_FALSE(fileExists("screenshot2.bmp"));
    pass(false, 320, nextButtonLine(2), Released);
    clickButton(2);
    EXPECT_TRUE(fileExists("screenshot2.bmp"));
    EXPECT_FALSE(fileExists("screenshot3.bmp"));

    expectFrozenFrame("screenshot1.bmp");
    EXPECT_EQ(readFile("screenshot1.bmp"), readFile("screenshot2.bmp"));
}

TEST_F(OverlayPass, SaveDuringTheFadeInWritesTheFullStrengthFrame)
{
    pass(true);
    // The first pass in which the Save button is on the screen, still fading.
    while (nextButtonLine(2) > 479)
        pass(false);
    ASSERT_LT(overlayState.progress, 100);
    ASSERT_GT(snapshotAlpha(overlayState.progress), 0);
    clickButton(2);
    ASSERT_TRUE(fileExists("screenshot1.bmp"));

    while (overlayState.progress != 100)
        pass(false);
    clickButton(2);
    ASSERT_TRUE(fileExists("screenshot2.bmp"));

    expectFrozenFrame("screenshot1.bmp");
    EXPECT_EQ(readFile("screenshot1.bmp"), readFile("screenshot2.bmp"));
}

// Whether the button on a centre line shows its highlighted row: the top-left
// corner of its frame comes from row 1 of the sheet.
bool lit(int line)
{
    return rgbAt(screen, 149, line - 28) == rgb(0, 21, buttonMarker);
}

// The keyboard and the pad work the buttons: the focus starts unseen on
// "Resume game", moves with wrapping, is drawn from the first move on, and
// Enter, Space or the pad's bottom button press it.
TEST_F(OverlayPass, KeysAndThePadMoveTheFocusAndPressTheFocusedButton)
{
    const int lines[menuButtonCount] = {115, 165, 215};
    constexpr int none = -1;
    enum Action
    {
        Nothing,
        Resumes,
        Exits,
        Saves
    };
    struct Input
    {
        std::vector<int> keys;
        int padButton = none;
        int padDirection = none;
    };
    const Input down{{keyDown}}, up{{keyUp}}, tab{{keyTab}}, shiftTab{{keyTab, keyLeftShift}},
        enter{{keyReturn}}, keypadEnter{{keyKeypadEnter}}, space{{keySpace}}, padA{{}, 0},
        padDown{{}, none, PadDown}, padUp{{}, none, PadUp}, otherKeys{{keyLeft, SDLK_x, keyEscape + 1}};
    const struct
    {
        const char *name;
        std::vector<Input> inputs;
        int litButton; // none: nothing lit
        Action action;
    } cases[] = {
        {"nothing", {}, none, Nothing},
        {"other keys", {otherKeys}, none, Nothing},
        {"down", {down}, 1, Nothing},
        {"down twice", {down, down}, 2, Nothing},
        {"down wraps round", {down, down, down}, 0, Nothing},
        {"up wraps back", {up}, 2, Nothing},
        {"tab", {tab}, 1, Nothing},
        {"shift and tab", {shiftTab}, 2, Nothing},
        {"tab, then shift and tab", {tab, shiftTab}, 0, Nothing},
        {"pad down", {padDown}, 1, Nothing},
        {"pad up", {padUp}, 2, Nothing},
        {"enter at once resumes", {enter}, none, Resumes},
        {"keypad enter", {keypadEnter}, none, Resumes},
        {"space", {space}, none, Resumes},
        {"pad's bottom button", {padA}, none, Resumes},
        {"down, enter exits", {down, enter}, 1, Exits},
        {"down, down, enter saves", {down, down, enter}, 2, Saves},
        {"pad down twice, pad button saves", {padDown, padDown, padA}, 2, Saves},
        {"up, space saves", {up, space}, 2, Saves},
    };

    for (const auto &c : cases)
    {
        overlayState = OverlayState{false, 0};
        quitRequested = false;
        remove("screenshot1.bmp");
        openFully();
        for (const Input &in : c.inputs)
        {
            for (int key : in.keys)
                inputState.keys[key] = JustPressed;
            if (in.padButton != none)
                inputState.joystickButtons[in.padButton] = JustPressed;
            if (in.padDirection != none)
                inputState.padDirections[in.padDirection] = JustPressed;
            pass(false, 600, 300);
            inputState = InputState{};
        }
        if (c.action != Resumes)
        {
            for (int i = 0; i < menuButtonCount; i++)
                EXPECT_EQ(lit(lines[i]), i == c.litButton) << c.name << ": button " << i;
        }
        EXPECT_EQ(!overlayState.open, c.action == Resumes) << c.name;
        EXPECT_EQ(quitRequested, c.action == Exits) << c.name;
        EXPECT_EQ(fileExists("screenshot1.bmp"), c.action == Saves) << c.name;
    }
}

// The mouse moving over a button takes the focus there; resting, it does not
// pull the focus back. Until the player navigates, the hover alone is lit,
// as it always was; the pointer off the window lights nothing.
TEST_F(OverlayPass, TheMouseMovesTheFocusAndAMousePlayerSeesOnlyTheHover)
{
    openFully();
    pass(false, 320, 165);
    EXPECT_TRUE(lit(165));
    EXPECT_FALSE(lit(115)) << "the unseen focus on Resume is drawn for a mouse player";
    pass(false, 320, 215);
    inputState.keys[keyReturn] = JustPressed;
    pass(false, 320, 215);
    inputState.keys[keyReturn] = Released;
    EXPECT_TRUE(fileExists("screenshot1.bmp")) << "Enter did not press the button the mouse moved onto";

    // Resting over Save, the pointer does not take back the focus Up gives.
    inputState.keys[keyUp] = JustPressed;
    pass(false, 320, 215);
    inputState.keys[keyUp] = Released;
    EXPECT_TRUE(lit(165));
    EXPECT_FALSE(lit(215));

    pass(false, pointerOutside, pointerOutside);
    pass(false, pointerOutside, pointerOutside);
    EXPECT_TRUE(lit(165)) << "the keyboard's focus went with the pointer";

    overlayState = OverlayState{false, 0};
    openFully();
    pass(false, 320, 115);
    EXPECT_TRUE(lit(115));
    pass(false, pointerOutside, pointerOutside);
    EXPECT_FALSE(lit(115)) << "a hover made by the mouse stays after the pointer left";
}

// While the overlay slides away the keys do nothing, as Escape closed it.
TEST_F(OverlayPass, KeysDoNothingWhileTheOverlaySlidesAway)
{
    openFully();
    pass(true);
    inputState.keys[keyDown] = JustPressed;
    inputState.keys[keyReturn] = JustPressed;
    pass(false, 600, 300);
    EXPECT_FALSE(quitRequested);
    EXPECT_FALSE(lit(nextButtonLine(1)));
}

// After a save the bottom bar names the file for three seconds, then shows
// the credit line again; the saved picture never holds that word.
TEST_F(OverlayPass, TheBottomBarNamesTheSavedFileForThreeSeconds)
{
    frameClock.previousTicks = 5000;
    openFully();
    clickButton(2);
    ASSERT_TRUE(fileExists("screenshot1.bmp"));
    EXPECT_STREQ(saveReport.text, "Saved screenshot1.bmp");
    pass(false, 600, 300);
    EXPECT_TRUE(textDrawnAt("Saved screenshot1.bmp", 20, 442));

    clickButton(2);
    EXPECT_EQ(readFile("screenshot1.bmp"), readFile("screenshot2.bmp"));
    EXPECT_STREQ(saveReport.text, "Saved screenshot2.bmp");

    const struct
    {
        int32_t ms;
        bool shown;
    } times[] = {{0, true}, {2999, true}, {3000, false}, {60000, false}};
    for (const auto &t : times)
    {
        frameClock.previousTicks = saveReport.madeAtMs + t.ms;
        fillAll(screen, 0, 0, 0);
        drawOverlayBars();
        EXPECT_EQ(textDrawnAt("Saved screenshot2.bmp", 20, 442), t.shown) << t.ms << " ms after";
        EXPECT_EQ(textDrawnAt(creditLine, 20, 442), !t.shown) << t.ms << " ms after";
    }
}

TEST_F(OverlayPass, WhileMutedTheBottomBarSaysSoAfterTheCreditLine)
{
    openFully();
    std::string muted = std::string(creditLine) + "  -  Music off";
    musicState.muted = true;
    pass(false, 600, 300);
    EXPECT_TRUE(textDrawnAt(muted.c_str(), 20, 442));
    EXPECT_LT(20 + 11 * (static_cast<int>(muted.size()) - 1) + 15, 620) << "past the bar's end";
    musicState.muted = false;
    pass(false, 600, 300);
    EXPECT_TRUE(textDrawnAt(creditLine, 20, 442));
    EXPECT_FALSE(textDrawnAt(muted.c_str(), 20, 442));
}
