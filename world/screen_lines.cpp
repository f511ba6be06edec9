// The screen's text in the order a reader meets it: what drawScene writes,
// without where it writes it.
#include "world/screen_lines.h"

#include "world/controls_hint.h"
#include "world/ending.h"
#include "world/level_map.h"
#include "world/narrative.h"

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
    if (ending.shown)
        count = addLines(lines, count, closingLines);
    return count;
}
