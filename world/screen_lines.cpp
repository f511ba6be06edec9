// The screen's text in the order a reader meets it: what drawScene writes,
// without where it writes it.
#include "world/screen_lines.h"

#include "world/controls_hint.h"
#include "world/ending.h"
#include "world/level_map.h"
#include "world/narrative.h"

static_assert(narrativeMaxLines + 1 + closingMaxLines + cardLineCount <= screenMaxLines,
              "the fullest screen's lines do not fit");

namespace
{

int addLines(const char *lines[screenMaxLines], int count, const char *const *more)
{
    for (int k = 0; more[k] && count < screenMaxLines; k++)
        lines[count++] = more[k];
    return count;
}

} // namespace

int screenLines(const char *lines[screenMaxLines])
{
    int count = addLines(lines, 0, narrativeLines(levelGeometry.level));

    if (controlsHintShown() && count < screenMaxLines)
        lines[count++] = controlsHintText;
    // A line is read out as soon as it starts to show.
    ClosingLook closing = closingLook();
    for (int k = 0; k < closingMaxLines && closingLines[k] && count < screenMaxLines; k++)
    {
        if (closing.lineInk[k] > 0)
            lines[count++] = closingLines[k];
    }
    if (closing.cardInk > 0)
        count = addLines(lines, count, cardLines);
    return count;
}
