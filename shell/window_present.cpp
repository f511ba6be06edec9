// The desktop's present: the frame scaled into the window, centred among
// black borders in fullscreen, and only the parts of it that changed
// (shell/frame_changes.h) sent to the display.
#include "shell/window_present.h"

#include <cstring>

#include "draw/blit.h"
#include "draw/pixels.h"
#include "draw/platform_services.h"
#include "records/shared_records.h"

PresentView presentView = {1, 0, 0};

namespace
{

constexpr int desktopShareTenths = 9; // the window takes at most 90% of the desktop each way

SDL_Surface *presentWindow;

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
    requestFullPresent();
    return true;
}

int presentChanges()
{
    if (!presentWindow)
        return 0;

    // Read before the boxes are taken, which moves the state on.
    bool repaint = nextFrameSend == FrameSend::Repaint;
    if (repaint)
        paintBorders(presentWindow, presentView);
    // Locked before the boxes are taken: what is taken counts as shown.
    if (!lockPixels(presentWindow))
        return 0;

    FrameBox boxes[maxPresentBoxes];
    int count = takeChangedBoxes(boxes);
    SDL_Rect rects[maxPresentBoxes];

    for (int i = 0; i < count; i++)
    {
        copyScaled(screen, presentWindow, presentView, boxes[i]);
        rects[i] = windowRect(presentView, boxes[i]);
    }
    unlockPixels(presentWindow);
    if (count == 0)
        return 0;
    // Borders included: an uncovered window needs them back as well.
    if (repaint)
        SDL_UpdateRect(presentWindow, 0, 0, 0, 0);
    else
        SDL_UpdateRects(presentWindow, count, rects);
    return count;
}
