// Screenshots: the snapshot, written to a numbered file created exclusively.
#include "overlay/screenshot.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

#include "draw/images.h"
#include "draw/platform_services.h"
#include "records/shared_records.h"

SaveReport saveReport;

namespace
{

void report(const char *text)
{
    snprintf(saveReport.text, sizeof saveReport.text, "%s", text);
    saveReport.madeAtMs = frameClock.previousTicks;
    saveReport.made = true;
}

// The bar says why in plain words; stderr keeps the system's own.
void reportFailure(const char *name, int error)
{
    char text[sizeof saveReport.text];

    snprintf(text, sizeof text, "Could not save: %s", plainReason(error));
    report(text);
    fprintf(stderr, "zorvo: could not save %s: %s\n", name,
            error ? strerror(error) : "the picture could not be written");
}

constexpr mode_t newFileMode = 0666; // narrowed by the umask

// Opening with O_EXCL claims the name in the same step that tests it, so a
// file made meanwhile by someone else, an unreadable file or a symbolic link
// is never written through; returns -1 when no name can be had.
int createFirstFree(char *name, size_t size)
{
    for (int n = 1; n < INT_MAX; n++)
    {
        snprintf(name, size, "screenshot%d.bmp", n);

        int fd = open(name, O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, newFileMode);
        if (fd >= 0)
            return fd;
        if (errno != EEXIST)
            return -1;
    }
    return -1;
}

} // namespace

void saveScreenshot()
{
    char name[64] = "a screenshot";

    if (!overlayAssets.snapshot)
    {
        reportFailure(name, 0);
        return;
    }

    errno = 0;
    int fd = createFirstFree(name, sizeof name);
    if (fd < 0)
    {
        reportFailure(name, errno);
        return;
    }

    FILE *file = fdopen(fd, "wb");
    if (!file)
    {
        int error = errno;
        close(fd);
        unlink(name);
        reportFailure(name, error);
        return;
    }

    errno = 0;
    bool written = writeBmpFile(overlayAssets.snapshot, file);
    int error = errno;
    if (fclose(file) != 0 && written)
    {
        written = false;
        error = errno;
    }
    // A half-written picture is worse than none.
    if (!written)
    {
        unlink(name);
        reportFailure(name, error);
        return;
    }
    offerSavedFile(name);
    char text[sizeof saveReport.text];
    snprintf(text, sizeof text, "Saved %s", name);
    report(text);
}

bool saveReportShown(int32_t nowMs)
{
    // A wrapping difference, as the frame clock's own.
    return saveReport.made && static_cast<int32_t>(static_cast<uint32_t>(nowMs) -
                                                   static_cast<uint32_t>(saveReport.madeAtMs)) < saveReportMs;
}

const char *plainReason(int error)
{
    switch (error)
    {
    case ENOSPC:
        return "no space left";
    case EDQUOT:
        return "over the disk quota";
    case EFBIG:
        return "the file grew too large";
    case EACCES:
    case EPERM:
        return "this folder may not be written";
    case EROFS:
        return "this folder is read-only";
    case ENOENT:
    case ENOTDIR:
        return "this folder is gone";
    case EIO:
        return "the disk reported an error";
    case EMFILE:
    case ENFILE:
        return "too many open files";
    default:
        return "the picture could not be written";
    }
}
