// Overlay screen: everything the overlay shows over its backdrop.
#include "overlay/overlay_screen.h"

#include <SDL.h>
#include <cstdio>
#include <cstring>

#include "draw/blit.h"
#include "draw/font.h"
#include "draw/images.h"
#include "overlay/menu_focus.h"
#include "overlay/overlay_state.h"
#include "overlay/screenshot.h"
#include "overlay/widgets.h"
#include "records/shared_records.h"
#include "world/credits.h"

const char *const mutedNote = "  -  Music off";

namespace
{

constexpr int menuClosedY = 595;  // pixels, first button's centre line
constexpr int menuOpenY = 115;    // pixels
constexpr int buttonSpacing = 50; // pixels between centre lines
constexpr int barClosedOffset = 61; // pixels pushed off screen
constexpr int topBarY = -70;      // pixels, top image row at offset 0
constexpr int bottomBarY = 419;   // pixels
constexpr int textRight = 620;    // pixels, where date and clock end
constexpr int dateY = 18;         // pixels
constexpr int clockY = 38;        // pixels
constexpr int creditX = 20;       // pixels
constexpr int creditY = 442;      // pixels
constexpr double fullProgress = 100;
constexpr int textFromX = 1;      // drawText alignments
constexpr int textToX = 3;
constexpr int noonHour = 12;
constexpr int yearBase = 1900;

const char *const weekdayNames[] = {
    "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
const char *const monthNames[] = {
    "January", "February", "March", "April", "May", "June", "July",
    "August", "September", "October", "November", "December"};
const char *const dayOrdinals[] = {
    "", "1st", "2nd", "3rd", "4th", "5th", "6th", "7th", "8th", "9th", "10th",
    "11th", "12th", "13th", "14th", "15th", "16th", "17th", "18th", "19th", "20th",
    "21st", "22nd", "23rd", "24th", "25th", "26th", "27th", "28th", "29th", "30th", "31st"};

void blitBar(int y)
{
    SDL_Rect dest;

    dest.x = 0;
    dest.y = static_cast<Sint16>(y);
    dest.w = 0;
    dest.h = 0;
    // The bar image is in the display's format; its cyan is left out.
    if (overlayAssets.barImage)
    {
        blitSurface(overlayAssets.barImage, nullptr, screen, &dest,
                    withoutKey(keyColour(overlayAssets.barImage), &overlayAssets.barRuns));
    }
}

} // namespace

int slidePosition(float progress, int closed, int open)
{
    double p = progress;

    return static_cast<int>((fullProgress - p) / fullProgress * closed + p / fullProgress * open);
}

void formatDate(char *text, size_t size, const struct tm &t)
{
    snprintf(text, size, "%s%s%s%s%s%s%d", weekdayNames[t.tm_wday], " ", monthNames[t.tm_mon],
             " ", dayOrdinals[t.tm_mday], " ", t.tm_year + yearBase);
}

void formatClock(char *text, size_t size, const struct tm &t)
{
    int hour = t.tm_hour;
    int shown = hour == 0 ? noonHour : hour > noonHour ? hour - noonHour : hour;

    snprintf(text, size, "%d:%02d:%02d %s", shown, t.tm_min, t.tm_sec,
             hour < noonHour ? "AM" : "PM");
}

OverlayLook overlayLook(time_t now, int32_t nowMs)
{
    OverlayLook look{};

    memcpy(&look.progressBits, &overlayState.progress, sizeof look.progressBits);
    look.open = overlayState.open;
    look.focusButton = menuFocus.button;
    look.focusDrawn = menuFocus.drawn;
    look.second = static_cast<int32_t>(now);
    look.reportShown = saveReportShown(nowMs);
    look.reportMadeAtMs = saveReport.madeAtMs;
    look.muted = musicState.muted;
    return look;
}

void drawOverlayMenu()
{
    int y0 = slidePosition(overlayState.progress, menuClosedY, menuOpenY);

    const int ys[menuButtonCount] = {y0, y0 + buttonSpacing, y0 + 2 * buttonSpacing};
    // The keys and the pad work the buttons only while the overlay is
    // coming or shown, not while it slides away.
    int pressed = overlayState.open ? updateMenuFocus(ys) : noButton;

    // All three are drawn and tested every frame, whatever an earlier one did.
    if (menuButton(ys[0], "Resume game", menuButtonLit(0, ys[0])) || pressed == 0)
        overlayState.open = false;
    if (menuButton(ys[1], "Exit", menuButtonLit(1, ys[1])) || pressed == 1)
        quitRequested = true;
    if (menuButton(ys[2], "Save BMP screenshot", menuButtonLit(2, ys[2])) || pressed == 2)
        saveScreenshot();
}

void drawOverlayBars()
{
    int a = slidePosition(overlayState.progress, barClosedOffset, 0);
    char text[64];

    blitBar(topBarY - a);
    formatDate(text, sizeof text, frameLocalTime);
    drawText(textRight, dateY - a, text, textToX);
    formatClock(text, sizeof text, frameLocalTime);
    drawText(textRight, clockY - a, text, textToX);
    blitBar(bottomBarY + a);
    // A save's word stands in for the credit line a while; muted, the
    // credit line says so after itself.
    const char *bottomLine = creditLine;
    if (saveReportShown(frameClock.previousTicks))
        bottomLine = saveReport.text;
    else if (musicState.muted)
    {
        snprintf(text, sizeof text, "%s%s", creditLine, mutedNote);
        bottomLine = text;
    }
    drawText(creditX, creditY + a, bottomLine, textFromX);
}
