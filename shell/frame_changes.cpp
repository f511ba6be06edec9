// Change tracking: the frame compared with a copy of what was sent last,
// row by row in blocks, and the one state that says what the next present
// sends.
#include "shell/frame_changes.h"

#include <cstring>

#include "records/shared_records.h"

FrameSend nextFrameSend = FrameSend::Changes;

namespace
{

constexpr int maxBytesPerPixel = 4; // bytes
// Rows that may stand unchanged inside one box: a few extra rows copied cost
// less than another rectangle for SDL and the X server to handle.
constexpr int boxGapRows = 16;       // frame rows

// What the display shows, as frame pixels packed row after row in the
// frame's format: compared with each new frame to find what changed.
uint8_t shownFrame[frameWidth * frameHeight * maxBytesPerPixel];

constexpr int blockBytes = 64; // compared at a time

// Whether the blocks of 64 bytes at a and b differ. The words are told apart
// without a branch between them, so that the compiler takes the block in
// vector lanes and tests once; a memcmp that tests every word (or, in some
// C libraries, every byte) costs more than the memory it reads.
bool blocksDiffer(const uint8_t *a, const uint8_t *b)
{
    using Lanes = uint64_t __attribute__((vector_size(16)));
    Lanes differ = {0, 0};

    for (int k = 0; k < blockBytes; k += static_cast<int>(sizeof(Lanes)))
    {
        Lanes x;
        Lanes y;
        memcpy(&x, a + k, sizeof x);
        memcpy(&y, b + k, sizeof y);
        differ |= x ^ y;
    }
    return (differ[0] | differ[1]) != 0;
}

// The first byte at which the rows differ, or bytes when they are the same.
int firstDifference(const uint8_t *a, const uint8_t *b, int bytes)
{
    int i = 0;

    while (i + blockBytes <= bytes && !blocksDiffer(a + i, b + i))
        i += blockBytes;
    while (i < bytes && a[i] == b[i])
        i++;
    return i;
}

// The rows differ somewhere: the last byte at which they do.
int lastDifference(const uint8_t *a, const uint8_t *b, int bytes)
{
    int i = bytes;

    while (i - blockBytes >= 0 && !blocksDiffer(a + i - blockBytes, b + i - blockBytes))
        i -= blockBytes;
    do
        i--;
    while (a[i] == b[i]);
    return i;
}

void rememberShown(const SDL_Surface *frame, const FrameBox &box)
{
    int bytes = frame->format->BytesPerPixel;
    int rowBytes = (box.right - box.left + 1) * bytes;

    for (int y = box.top; y <= box.bottom; y++)
    {
        memcpy(shownFrame + (y * frameWidth + box.left) * bytes,
               static_cast<const uint8_t *>(frame->pixels) + y * frame->pitch + box.left * bytes,
               rowBytes);
    }
}

} // namespace

int findChangedBoxes(const uint8_t *frame, int framePitch, const uint8_t *shown, int shownPitch,
                     int width, int height, int bytesPerPixel, FrameBox *boxes, int maxBoxes)
{
    int rowBytes = width * bytesPerPixel;
    int count = 0;

    for (int y = 0; y < height; y++)
    {
        const uint8_t *now = frame + y * framePitch;
        const uint8_t *before = shown + y * shownPitch;

        int first = firstDifference(now, before, rowBytes);
        if (first == rowBytes)
            continue;
        int left = first / bytesPerPixel;
        int right = lastDifference(now, before, rowBytes) / bytesPerPixel;

        if (count > 0 && (y - boxes[count - 1].bottom <= boxGapRows || count == maxBoxes))
        {
            FrameBox &box = boxes[count - 1];
            box.bottom = y;
            if (left < box.left)
                box.left = left;
            if (right > box.right)
                box.right = right;
        }
        else
        {
            boxes[count++] = FrameBox{left, y, right, y};
        }
    }
    return count;
}

int takeChangedBoxes(FrameBox *boxes)
{
    int bytes = screen->format->BytesPerPixel;
    FrameSend sending = nextFrameSend;

    boxes[0] = FrameBox{0, 0, frameWidth - 1, frameHeight - 1};
    nextFrameSend = sending == FrameSend::Unkept ? FrameSend::Resend : FrameSend::Changes;
    if (sending == FrameSend::Unkept)
        return 1;
    if (sending == FrameSend::Unchanged)
        return 0;

    int count = 1;
    if (sending == FrameSend::Changes)
        count = findChangedBoxes(static_cast<const uint8_t *>(screen->pixels), screen->pitch, shownFrame,
                                 frameWidth * bytes, frameWidth, frameHeight, bytes, boxes, maxPresentBoxes);
    for (int i = 0; i < count; i++)
        rememberShown(screen, boxes[i]);
    return count;
}

void requestFullPresent()
{
    nextFrameSend = FrameSend::Repaint;
}

void frameUnchanged()
{
    if (nextFrameSend == FrameSend::Changes)
        nextFrameSend = FrameSend::Unchanged;
}

void frameChangedThroughout()
{
    if (nextFrameSend != FrameSend::Repaint)
        nextFrameSend = FrameSend::Unkept;
}
