// Prints the game's own text as JSON, for the browser test to hold the
// page's reading of the screens against: every level's story lines, the
// controls line, the closing and the card after it.
#include <cstdio>

#include "world/controls_hint.h"
#include "world/ending.h"
#include "world/motion.h"
#include "world/narrative.h"

namespace
{

void printString(const char *text)
{
    putchar('"');
    for (const char *c = text; *c; c++)
    {
        if (*c == '"' || *c == '\\')
            putchar('\\');
        putchar(*c);
    }
    putchar('"');
}

void printLines(const char *const *lines)
{
    putchar('[');
    for (int k = 0; lines[k]; k++)
    {
        if (k)
            putchar(',');
        printString(lines[k]);
    }
    putchar(']');
}

} // namespace

int main()
{
    printf("{\"levels\":{");
    for (int level = firstLevel; level <= lastLevel; level++)
    {
        printf("%s\"%d\":", level > 1 ? "," : "", level);
        printLines(narrativeLines(level));
    }
    printf("},\"controls\":");
    printString(controlsHintText);
    printf(",\"closing\":");
    printLines(closingLines);
    printf(",\"card\":");
    printLines(cardLines);
    printf("}\n");
    return 0;
}
