/* Preloaded into the game by the overlay's window test: the calendar reads a
 * fixed Thursday afternoon while SDL's tick counter (gettimeofday) runs on,
 * so the loop keeps its pace and the bar's text is known in advance. */
#define _GNU_SOURCE
#include <string.h>
#include <time.h>

static const time_t fixedEpoch = 1709213400; /* 2024-02-29 13:30:00 UTC */

time_t time(time_t *out)
{
    if (out)
        *out = fixedEpoch;
    return fixedEpoch;
}

struct tm *localtime_r(const time_t *when, struct tm *out)
{
    (void)when;
    memset(out, 0, sizeof *out);
    out->tm_year = 124;
    out->tm_mon = 1;
    out->tm_mday = 29;
    out->tm_wday = 4;
    out->tm_yday = 59;
    out->tm_hour = 13;
    out->tm_min = 30;
    out->tm_sec = 0;
    return out;
}

struct tm *localtime(const time_t *when)
{
    static struct tm result;

    return localtime_r(when, &result);
}
