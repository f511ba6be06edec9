// Screenshots: the snapshot, written to a numbered file created exclusively.
#include "overlay/screenshot.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

#include "draw/images.h"
#include "draw/platform_services.h"

namespace
{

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
    char name[64];

    if (!overlayAssets.snapshot)
        return;

    int fd = createFirstFree(name, sizeof name);
    if (fd < 0)
        return;

    FILE *file = fdopen(fd, "wb");
    if (!file)
    {
        close(fd);
        unlink(name);
        return;
    }

    bool written = writeBmpFile(overlayAssets.snapshot, file);
    if (fclose(file) != 0)
        written = false;
    // A half-written picture is worse than none.
    if (!written)
    {
        unlink(name);
        return;
    }
    offerSavedFile(name);
}
