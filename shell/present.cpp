// The present step: the frame scaled into the window, and only the parts of
// it that changed since the last present sent to the display.
#include "shell/present.h"

#include <cstring>

#include "draw/blit.h"
#include "draw/pixels.h"
#include "draw/platform_services.h"
#include "draw/shared_records.h"

PresentView presentView = {1, 0, 0};

namespace
{

constexpr int desktopShareTenths = 9; // the window takes at most 90% of the desktop each way
constexpr int maxBytesPerPixel = 4; // bytes
// Rows that may stand unchanged inside one box: a few extra rows copied cost
// less than another rectangle for SDL and the X server to handle.
constexpr int boxGapRows = 16;       // frame rows

SDL_Surface *presentWindow;
bool wholePresentDue;
bool changedThroughout; // set for the next present only
bool shownOutOfDate;    // shownFrame is not what was sent last
// What the window shows, as frame pixels packed row after row in the
// frame's format: compared with each new frame to find what changed.
uint8_t shownFrame[frameWidth * frameHeight * maxBytesPerPixel];

template <int Bytes>
void widenPixels(const uint8_t *src, uint8_t *dst, int pixels, int scale)
{
    for (int i = 0; i < pixels; i++)
    {
        uint8_t pixel[Bytes];

        memcpy(pixel, src + i * Bytes, Bytes);
        for (int k = 0; k < scale; k++)
        {
            memcpy(dst, pixel, Bytes);
            dst += Bytes;
        }
    }
}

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

SDL_Rect windowRect(const PresentView &view, const FrameBox &box)
{
    return sdlRect(view.offsetX + box.left * view.scale, view.offsetY + box.top * view.scale,
                (box.right - box.left + 1) * view.scale, (box.bottom - box.top + 1) * view.scale);
}

bool viewFits(const SDL_Surface *window, const PresentView &view)
{
    return view.scale >= 1 && view.offsetX >= 0 && view.offsetY >= 0 &&
           view.offsetX + frameWidth * view.scale <= window->w &&
           view.offsetY + frameHeight * view.scale <= window->h;
}

// The frame must be what the drawing code paints into, in the window's own
// format, or copying raw values would show other colours.
bool frameMatches(const SDL_Surface *frame, const SDL_Surface *window)
{
    return frame && surfaceIsWalkable(frame) && surfaceIsWalkable(window) &&
           frame->w == frameWidth && frame->h == frameHeight &&
           frame->format->BytesPerPixel == window->format->BytesPerPixel;
}

// Black around the picture: above, below, left and right of it.
void paintBorders(SDL_Surface *window, const PresentView &view)
{
    Uint32 black = SDL_MapRGB(window->format, 0, 0, 0);
    int pictureWidth = frameWidth * view.scale;
    int pictureHeight = frameHeight * view.scale;
    int below = view.offsetY + pictureHeight;
    int right = view.offsetX + pictureWidth;
    SDL_Rect borders[] = {
        sdlRect(0, 0, window->w, view.offsetY),
        sdlRect(0, below, window->w, window->h - below),
        sdlRect(0, view.offsetY, view.offsetX, pictureHeight),
        sdlRect(right, view.offsetY, window->w - right, pictureHeight),
    };

    for (SDL_Rect &border : borders)
    {
        if (border.w > 0 && border.h > 0)
            fillRect(window, &border, black);
    }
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

int windowScaleForDesktop(int desktopWidth, int desktopHeight)
{
    // 640N <= 0.9 W, in whole numbers: 6400N <= 9W.
    long long byWidth = desktopShareTenths * static_cast<long long>(desktopWidth) / (10LL * frameWidth);
    long long byHeight = desktopShareTenths * static_cast<long long>(desktopHeight) / (10LL * frameHeight);
    long long scale = byWidth < byHeight ? byWidth : byHeight;

    return scale < 1 ? 1 : static_cast<int>(scale);
}

int largestFittingScale(int width, int height)
{
    int byWidth = width / frameWidth;
    int byHeight = height / frameHeight;
    int scale = byWidth < byHeight ? byWidth : byHeight;

    return scale < 0 ? 0 : scale;
}

PresentView centredView(int width, int height, int scale)
{
    return PresentView{scale, (width - frameWidth * scale) / 2, (height - frameHeight * scale) / 2};
}

bool windowToFrame(const PresentView &view, int windowX, int windowY, int *frameX, int *frameY)
{
    int dx = windowX - view.offsetX;
    int dy = windowY - view.offsetY;

    // Tested before dividing: division truncates toward zero, and a pixel
    // just left of the frame must not land in its first column.
    if (dx < 0 || dy < 0)
        return false;
    int x = dx / view.scale;
    int y = dy / view.scale;
    if (x >= frameWidth || y >= frameHeight)
        return false;
    *frameX = x;
    *frameY = y;
    return true;
}

void widenRow(const uint8_t *src, uint8_t *dst, int pixels, int bytesPerPixel, int scale)
{
    if (scale == 1)
    {
        memcpy(dst, src, static_cast<size_t>(pixels) * bytesPerPixel);
        return;
    }
    switch (bytesPerPixel)
    {
    case 1:
        widenPixels<1>(src, dst, pixels, scale);
        break;
    case 2:
        widenPixels<2>(src, dst, pixels, scale);
        break;
    case 3:
        widenPixels<3>(src, dst, pixels, scale);
        break;
    case 4:
        widenPixels<4>(src, dst, pixels, scale);
        break;
    default:
        break;
    }
}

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

void copyScaled(const SDL_Surface *frame, SDL_Surface *window, const PresentView &view,
                const FrameBox &box)
{
    int bytes = frame->format->BytesPerPixel;
    int pixels = box.right - box.left + 1;
    size_t windowRowBytes = static_cast<size_t>(pixels) * view.scale * bytes;

    for (int y = box.top; y <= box.bottom; y++)
    {
        const uint8_t *src = static_cast<const uint8_t *>(frame->pixels) + y * frame->pitch + box.left * bytes;
        uint8_t *dst = static_cast<uint8_t *>(window->pixels) +
                       (view.offsetY + y * view.scale) * window->pitch +
                       (view.offsetX + box.left * view.scale) * bytes;

        widenRow(src, dst, pixels, bytes, view.scale);
        // The other rows of the block repeat the first, already in cache.
        for (int k = 1; k < view.scale; k++)
            memcpy(dst + k * window->pitch, dst, windowRowBytes);
    }
}

bool startPresenting(SDL_Surface *window, const PresentView &view)
{
    presentWindow = nullptr;
    presentView = view;
    if (!window)
        return true;
    if (!frameMatches(screen, window) || !viewFits(window, view))
        return false;
    presentWindow = window;
    wholePresentDue = true;
    changedThroughout = false;
    return true;
}

void requestFullPresent()
{
    wholePresentDue = true;
}

void frameChangedThroughout()
{
    changedThroughout = true;
}

int takeChangedBoxes(bool whole, FrameBox *boxes)
{
    int bytes = screen->format->BytesPerPixel;
    int count = 1;

    boxes[0] = FrameBox{0, 0, frameWidth - 1, frameHeight - 1};
    // Comparing, and keeping a copy for the next comparison, would each cost
    // a sweep of the frame, and find it all changed.
    if (changedThroughout)
    {
        changedThroughout = false;
        shownOutOfDate = true;
        return count;
    }
    if (whole || shownOutOfDate)
        shownOutOfDate = false;
    else
        count = findChangedBoxes(static_cast<const uint8_t *>(screen->pixels), screen->pitch, shownFrame,
                                 frameWidth * bytes, frameWidth, frameHeight, bytes, boxes, maxPresentBoxes);
    for (int i = 0; i < count; i++)
        rememberShown(screen, boxes[i]);
    return count;
}

int presentChanges()
{
    if (!presentWindow)
        return 0;
    if (wholePresentDue)
        paintBorders(presentWindow, presentView);
    // Locked before the boxes are taken: what is taken counts as shown.
    if (!lockPixels(presentWindow))
        return 0;

    FrameBox boxes[maxPresentBoxes];
    int count = takeChangedBoxes(wholePresentDue, boxes);
    SDL_Rect rects[maxPresentBoxes];

    for (int i = 0; i < count; i++)
    {
        copyScaled(screen, presentWindow, presentView, boxes[i]);
        rects[i] = windowRect(presentView, boxes[i]);
    }
    unlockPixels(presentWindow);
    if (count == 0)
        return 0;
    if (wholePresentDue)
    {
        // Borders included: an uncovered window needs them back as well.
        SDL_UpdateRect(presentWindow, 0, 0, 0, 0);
        wholePresentDue = false;
    }
    else
    {
        SDL_UpdateRects(presentWindow, count, rects);
    }
    return count;
}
