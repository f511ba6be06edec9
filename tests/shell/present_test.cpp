// The present step: the window's scale and the fullscreen placement, window
// positions mapped back onto the frame, the row scaler, the change boxes and
// whole presents into plain surfaces at every depth.
#include <gtest/gtest.h>

#include <SDL.h>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "records/shared_records.h"
#include "shell/window_present.h"
#include "support/test_support.h"

namespace
{

// The frame's pixels in their raw values, seeded so that no two neighbours
// and no two bytes of one pixel are alike.
void paintPattern(SDL_Surface *s, uint32_t seed)
{
    int bytes = s->format->BytesPerPixel;
    uint32_t mask = bytes == 4 ? 0xffffffffu : (1u << (8 * bytes)) - 1;

    for (int y = 0; y < s->h; y++)
    {
        for (int x = 0; x < s->w; x++)
        {
            uint32_t v = (seed + static_cast<uint32_t>(x) * 2654435761u + static_cast<uint32_t>(y) * 40503u) & mask;
            uint8_t *p = static_cast<uint8_t *>(s->pixels) + y * s->pitch + x * bytes;
            for (int b = 0; b < bytes; b++)
                p[b] = static_cast<uint8_t>(v >> (8 * b));
        }
    }
}

void setRaw(SDL_Surface *s, int x, int y, uint32_t v)
{
    int bytes = s->format->BytesPerPixel;
    uint8_t *p = static_cast<uint8_t *>(s->pixels) + y * s->pitch + x * bytes;
    for (int b = 0; b < bytes; b++)
        p[b] = static_cast<uint8_t>(v >> (8 * b));
}

// Pixels of the window that are not what the view says: each frame pixel an
// N x N block at its place, black everywhere else.
int wrongWindowPixels(SDL_Surface *frame, SDL_Surface *window, const PresentView &view)
{
    uint32_t black = SDL_MapRGB(window->format, 0, 0, 0);
    int wrong = 0;

    for (int y = 0; y < window->h; y++)
    {
        for (int x = 0; x < window->w; x++)
        {
            int fx;
            int fy;
            uint32_t expected = windowToFrame(view, x, y, &fx, &fy) ? pixelAt(frame, fx, fy) : black;
            if (pixelAt(window, x, y) != expected)
                wrong++;
        }
    }
    return wrong;
}

// Sets `screen` to a frame of the given depth for one test, then puts back
// what was there.
struct FrameOfDepth
{
    explicit FrameOfDepth(int bits) : previous(screen), frame(makeSurface(frameWidth, frameHeight, bits))
    {
        screen = frame;
    }
    ~FrameOfDepth()
    {
        startPresenting(nullptr, PresentView{1, 0, 0});
        screen = previous;
        SDL_FreeSurface(frame);
    }
    SDL_Surface *previous;
    SDL_Surface *frame;
};

} // namespace

TEST(Present, WindowScaleIsTheLargestWithinNinetyPercentOfTheDesktop)
{
    const struct
    {
        int width, height, scale;
    } cases[] = {
        {1024, 768, 1}, {1920, 1080, 2}, {2560, 1440, 2}, {3840, 2160, 4}, {7680, 4320, 8},
        {1280, 1024, 1}, {5120, 2880, 5},
        // 90% exactly: 2 x 640 = 1280 <= 0.9 x 1423 and 2 x 480 = 960 <= 0.9 x 1067.
        {1423, 1067, 2}, {1422, 1067, 1}, {1423, 1066, 1},
        // At least 1: a small desktop, and one SDL could not measure.
        {800, 600, 1}, {0, 0, 1}, {-5, 900, 1}, {INT_MAX, INT_MAX, 3019898},
    };

    for (const auto &c : cases)
        EXPECT_EQ(windowScaleForDesktop(c.width, c.height), c.scale) << c.width << " x " << c.height;
}

TEST(Present, FullscreenIsCentredAtTheLargestScaleThatFits)
{
    const struct
    {
        int width, height;
        PresentView view;
    } cases[] = {
        {1920, 1080, {2, 320, 60}}, {1280, 960, {2, 0, 0}}, {640, 480, {1, 0, 0}},
        {3840, 2160, {4, 640, 120}}, {2560, 1440, {3, 320, 0}}, {1366, 768, {1, 363, 144}},
        // An odd border is one pixel wider on the right and at the bottom.
        {1921, 1081, {2, 320, 60}},
    };

    for (const auto &c : cases)
    {
        int scale = largestFittingScale(c.width, c.height);
        PresentView view = centredView(c.width, c.height, scale);
        EXPECT_EQ(view.scale, c.view.scale) << c.width << " x " << c.height;
        EXPECT_EQ(view.offsetX, c.view.offsetX) << c.width << " x " << c.height;
        EXPECT_EQ(view.offsetY, c.view.offsetY) << c.width << " x " << c.height;
    }
    // A display smaller than the frame has no fullscreen scale.
    EXPECT_EQ(largestFittingScale(639, 1080), 0);
    EXPECT_EQ(largestFittingScale(1920, 479), 0);
    EXPECT_EQ(largestFittingScale(0, 0), 0);
}

TEST(Present, WindowPositionsMapToFramePixelsAndBordersLieOutside)
{
    const PresentView fullHd = {2, 320, 60};
    const PresentView plain = {1, 0, 0};
    const PresentView triple = {3, 0, 0};
    const struct
    {
        PresentView view;
        int windowX, windowY;
        bool inside;
        int frameX, frameY;
    } cases[] = {
        {fullHd, 320, 60, true, 0, 0}, {fullHd, 321, 61, true, 0, 0}, {fullHd, 322, 62, true, 1, 1},
        {fullHd, 1599, 1019, true, 639, 479}, {fullHd, 960, 540, true, 320, 240},
        // The borders, a pixel off each edge of the picture, and their far sides.
        {fullHd, 319, 60, false, 0, 0}, {fullHd, 320, 59, false, 0, 0},
        {fullHd, 1600, 1019, false, 0, 0}, {fullHd, 1599, 1020, false, 0, 0},
        {fullHd, 0, 0, false, 0, 0}, {fullHd, 1919, 1079, false, 0, 0}, {fullHd, 100, 540, false, 0, 0},
        {plain, 0, 0, true, 0, 0}, {plain, 639, 479, true, 639, 479}, {plain, 640, 0, false, 0, 0},
        {plain, -1, 5, false, 0, 0}, {plain, 5, -1, false, 0, 0},
        {triple, 5, 8, true, 1, 2}, {triple, 1919, 1439, true, 639, 479}, {triple, 1920, 0, false, 0, 0},
    };

    for (const auto &c : cases)
    {
        int x = -7;
        int y = -7;
        bool inside = windowToFrame(c.view, c.windowX, c.windowY, &x, &y);
        EXPECT_EQ(inside, c.inside) << c.windowX << ", " << c.windowY;
        if (c.inside)
        {
            EXPECT_EQ(x, c.frameX) << c.windowX << ", " << c.windowY;
            EXPECT_EQ(y, c.frameY) << c.windowX << ", " << c.windowY;
        }
        else
        {
            EXPECT_EQ(x, -7) << "left as it was";
            EXPECT_EQ(y, -7) << "left as it was";
        }
    }
}

TEST(Present, RowsWidenEachPixelIntoScaleCopies)
{
    const int pixels = 13;

    for (int bytes = 1; bytes <= 4; bytes++)
    {
        std::vector<uint8_t> src(pixels * bytes);
        for (size_t i = 0; i < src.size(); i++)
            src[i] = static_cast<uint8_t>(17 + 31 * i);
        for (int scale = 1; scale <= 8; scale++)
        {
            // One guard pixel past the end must stay untouched.
            std::vector<uint8_t> dst((pixels * scale + 1) * bytes, 0xa5);
            widenRow(src.data(), dst.data(), pixels, bytes, scale);
            int wrong = 0;
            for (int i = 0; i < pixels * scale; i++)
            {
                if (memcmp(&dst[i * bytes], &src[(i / scale) * bytes], bytes) != 0)
                    wrong++;
            }
            EXPECT_EQ(wrong, 0) << bytes << " bytes, scale " << scale;
            for (int b = 0; b < bytes; b++)
                EXPECT_EQ(dst[pixels * scale * bytes + b], 0xa5) << bytes << " bytes, scale " << scale;
        }
    }
}

TEST(Present, ChangedBoxesCoverEveryChangeAndNothingWhenIdentical)
{
    struct Change
    {
        int x, y;
    };
    const struct
    {
        const char *name;
        std::vector<Change> changes;
        std::vector<FrameBox> boxes;
    } cases[] = {
        {"identical", {}, {}},
        {"one pixel", {{5, 7}}, {{5, 7, 5, 7}}},
        {"first and last pixel", {{0, 0}, {39, 29}}, {{0, 0, 0, 0}, {39, 29, 39, 29}}},
        {"rows a short gap apart join", {{3, 2}, {10, 18}}, {{3, 2, 10, 18}}},
        {"rows a long gap apart stay apart", {{3, 2}, {10, 19}}, {{3, 2, 3, 2}, {10, 19, 10, 19}}},
        {"one row, two places", {{4, 9}, {30, 9}}, {{4, 9, 30, 9}}},
        {"past a row's first 64 bytes only", {{20, 12}}, {{20, 12, 20, 12}}},
    };
    const int width = 40;
    const int height = 30;

    for (int bytes = 1; bytes <= 4; bytes++)
    {
        // Padded rows whose padding differs: not part of the picture.
        int framePitch = width * bytes + 6;
        int shownPitch = width * bytes;
        for (const auto &c : cases)
        {
            std::vector<uint8_t> frame(framePitch * height, 0x11);
            std::vector<uint8_t> shown(shownPitch * height, 0x11);
            for (int y = 0; y < height; y++)
                memset(&frame[y * framePitch + width * bytes], 0x77, framePitch - width * bytes);
            // Only the top byte of each changed pixel differs.
            for (const Change &ch : c.changes)
                frame[ch.y * framePitch + ch.x * bytes + bytes - 1] = 0x12;

            FrameBox boxes[maxPresentBoxes];
            int count = findChangedBoxes(frame.data(), framePitch, shown.data(), shownPitch,
                                         width, height, bytes, boxes, maxPresentBoxes);
            ASSERT_EQ(count, static_cast<int>(c.boxes.size())) << c.name << ", " << bytes << " bytes";
            for (int i = 0; i < count; i++)
            {
                EXPECT_EQ(boxes[i].left, c.boxes[i].left) << c.name << ", " << bytes << " bytes";
                EXPECT_EQ(boxes[i].top, c.boxes[i].top) << c.name << ", " << bytes << " bytes";
                EXPECT_EQ(boxes[i].right, c.boxes[i].right) << c.name << ", " << bytes << " bytes";
                EXPECT_EQ(boxes[i].bottom, c.boxes[i].bottom) << c.name << ", " << bytes << " bytes";
            }
        }
    }
}

TEST(Present, BeyondTheLastBoxFurtherChangesStretchIt)
{
    const int width = 10;
    const int height = 200;
    std::vector<uint8_t> frame(width * height, 0);
    std::vector<uint8_t> shown(width * height, 0);

    // A change every 20 rows, each far from the next: ten runs for three boxes.
    for (int y = 0; y < height; y += 20)
        frame[y * width + y / 20] = 1;
    FrameBox boxes[3];
    int count = findChangedBoxes(frame.data(), width, shown.data(), width, width, height, 1, boxes, 3);

    ASSERT_EQ(count, 3);
    EXPECT_EQ(boxes[0].top, 0);
    EXPECT_EQ(boxes[0].bottom, 0);
    EXPECT_EQ(boxes[1].top, 20);
    EXPECT_EQ(boxes[1].bottom, 20);
    EXPECT_EQ(boxes[2].top, 40);
    EXPECT_EQ(boxes[2].bottom, 180);
    EXPECT_EQ(boxes[2].left, 2);
    EXPECT_EQ(boxes[2].right, 9);
}

TEST(Present, PresentsScaleTheWholeFrameThenOnlyWhatChanged)
{
    const struct
    {
        int windowWidth, windowHeight;
        PresentView view;
    } windows[] = {
        {640, 480, {1, 0, 0}}, {1280, 960, {2, 0, 0}}, {1920, 1080, {2, 320, 60}}, {1930, 1440, {3, 5, 0}},
    };

    for (int bits : {8, 16, 24, 32})
    {
        for (const auto &w : windows)
        {
            // SDL's update of a surface that is not the video surface does
            // nothing, but it must be started to tell.
            DummyVideo video;
            FrameOfDepth frame(bits);
            SDL_Surface *window = makeSurface(w.windowWidth, w.windowHeight, bits);
            std::string what = std::to_string(bits) + " bits, scale " + std::to_string(w.view.scale);

            paintPattern(window, 99);
            paintPattern(screen, 1);
            ASSERT_TRUE(startPresenting(window, w.view)) << what;
            EXPECT_EQ(presentView.scale, w.view.scale);
            EXPECT_EQ(presentChanges(), 1) << what << ": the first present is whole";
            EXPECT_EQ(wrongWindowPixels(screen, window, w.view), 0) << what;

            EXPECT_EQ(presentChanges(), 0) << what << ": nothing changed";

            setRaw(screen, 17, 33, ~pixelAt(screen, 17, 33));
            setRaw(screen, 600, 470, ~pixelAt(screen, 600, 470));
            EXPECT_EQ(presentChanges(), 2) << what;
            EXPECT_EQ(wrongWindowPixels(screen, window, w.view), 0) << what;

            // Compared with what was presented last, not with the frame before.
            setRaw(screen, 17, 33, ~pixelAt(screen, 17, 33));
            EXPECT_EQ(presentChanges(), 1) << what;
            EXPECT_EQ(wrongWindowPixels(screen, window, w.view), 0) << what;

            // Painted over behind the present's back (as an uncovered window
            // would be): only a whole present mends it.
            paintPattern(window, 5);
            EXPECT_EQ(presentChanges(), 0) << what;
            requestFullPresent();
            EXPECT_EQ(presentChanges(), 1) << what;
            EXPECT_EQ(wrongWindowPixels(screen, window, w.view), 0) << what;
            EXPECT_EQ(presentChanges(), 0) << what;

            SDL_FreeSurface(window);
        }
    }
}

TEST(Present, AFrameChangedThroughoutGoesWholeAndTheNextComparisonToo)
{
    DummyVideo video;
    FrameOfDepth frame(32);
    SDL_Surface *window = makeSurface(1280, 960, 32);
    FrameBox boxes[maxPresentBoxes];

    paintPattern(screen, 1);
    ASSERT_TRUE(startPresenting(window, PresentView{2, 0, 0}));
    EXPECT_EQ(presentChanges(), 1);

    // One pixel changed, but the caller knows better: the whole frame goes.
    setRaw(screen, 17, 33, ~pixelAt(screen, 17, 33));
    frameChangedThroughout();
    ASSERT_EQ(takeChangedBoxes(boxes), 1);
    EXPECT_EQ(std::vector<int>({boxes[0].left, boxes[0].top, boxes[0].right, boxes[0].bottom}),
              std::vector<int>({0, 0, 639, 479}));
    // Nothing was kept of it: the next comparison cannot be trusted, so the
    // frame goes whole once more, and is kept from then on.
    ASSERT_EQ(takeChangedBoxes(boxes), 1);
    EXPECT_EQ(boxes[0].bottom - boxes[0].top, 479);
    EXPECT_EQ(takeChangedBoxes(boxes), 0);

    // The same through a present to a window.
    setRaw(screen, 600, 470, ~pixelAt(screen, 600, 470));
    frameChangedThroughout();
    EXPECT_EQ(presentChanges(), 1);
    EXPECT_EQ(wrongWindowPixels(screen, window, PresentView{2, 0, 0}), 0);
    setRaw(screen, 5, 5, ~pixelAt(screen, 5, 5));
    EXPECT_EQ(presentChanges(), 1);
    EXPECT_EQ(wrongWindowPixels(screen, window, PresentView{2, 0, 0}), 0);
    EXPECT_EQ(presentChanges(), 0);

    startPresenting(nullptr, PresentView{1, 0, 0});
    SDL_FreeSurface(window);
}

// The one state of the change tracking, from each state and each request.
TEST(Present, EachRequestMovesTheNextSendAsItsTableSays)
{
    DummyVideo video;
    FrameOfDepth frame(32);
    FrameBox boxes[maxPresentBoxes];
    const struct
    {
        const char *name;
        FrameSend from;
        void (*request)();
        FrameSend to;
    } cases[] = {
        {"uncovered while comparing", FrameSend::Changes, requestFullPresent, FrameSend::Repaint},
        {"fading while comparing", FrameSend::Changes, frameChangedThroughout, FrameSend::Unkept},
        {"uncovered while fading", FrameSend::Unkept, requestFullPresent, FrameSend::Repaint},
        {"fading while repainting", FrameSend::Repaint, frameChangedThroughout, FrameSend::Repaint},
        {"fading with the copy out of date", FrameSend::Resend, frameChangedThroughout, FrameSend::Unkept},
        {"nothing drawn while comparing", FrameSend::Changes, frameUnchanged, FrameSend::Unchanged},
        {"nothing drawn with a repaint owed", FrameSend::Repaint, frameUnchanged, FrameSend::Repaint},
        {"nothing drawn after a fade", FrameSend::Unkept, frameUnchanged, FrameSend::Unkept},
        {"nothing drawn with the copy out of date", FrameSend::Resend, frameUnchanged, FrameSend::Resend},
    };
    for (const auto &c : cases)
    {
        nextFrameSend = c.from;
        c.request();
        EXPECT_EQ(nextFrameSend, c.to) << c.name;
    }
    // And what each send leaves behind.
    const struct
    {
        FrameSend sending;
        int boxes;
        FrameSend after;
    } sends[] = {{FrameSend::Repaint, 1, FrameSend::Changes}, {FrameSend::Changes, 0, FrameSend::Changes},
                 {FrameSend::Unkept, 1, FrameSend::Resend}, {FrameSend::Resend, 1, FrameSend::Changes}};
    paintPattern(screen, 4);
    for (const auto &s : sends)
    {
        nextFrameSend = s.sending;
        EXPECT_EQ(takeChangedBoxes(boxes), s.boxes) << static_cast<int>(s.sending);
        EXPECT_EQ(nextFrameSend, s.after) << static_cast<int>(s.sending);
    }
    // A pass that drew nothing is not compared, even if the frame were to
    // differ: the comparison it saves is the point. The change is still
    // found by the next pass that draws.
    paintPattern(screen, 5);
    nextFrameSend = FrameSend::Unchanged;
    EXPECT_EQ(takeChangedBoxes(boxes), 0);
    EXPECT_EQ(nextFrameSend, FrameSend::Changes);
    EXPECT_GT(takeChangedBoxes(boxes), 0);
}

TEST(Present, AFrameOrViewThatDoesNotFitTheWindowIsNotPresented)
{
    DummyVideo video;
    FrameOfDepth frame(32);
    SDL_Surface *otherDepth = makeSurface(1280, 960, 16);
    SDL_Surface *small = makeSurface(1279, 960, 32);
    SDL_Surface *fits = makeSurface(1280, 960, 32);

    paintPattern(screen, 3);
    EXPECT_FALSE(startPresenting(otherDepth, PresentView{2, 0, 0}));
    EXPECT_EQ(presentChanges(), 0);
    EXPECT_FALSE(startPresenting(small, PresentView{2, 0, 0}));
    EXPECT_EQ(presentChanges(), 0);
    EXPECT_FALSE(startPresenting(fits, PresentView{2, 1, 0}));
    EXPECT_FALSE(startPresenting(fits, PresentView{2, -1, 0}));
    EXPECT_FALSE(startPresenting(fits, PresentView{0, 0, 0}));
    EXPECT_EQ(presentChanges(), 0);
    EXPECT_TRUE(startPresenting(fits, PresentView{2, 0, 0}));
    EXPECT_EQ(presentChanges(), 1);
    // No window at all: nothing to present to.
    EXPECT_TRUE(startPresenting(nullptr, PresentView{1, 0, 0}));
    EXPECT_EQ(presentChanges(), 0);

    SDL_FreeSurface(otherDepth);
    SDL_FreeSurface(small);
    SDL_FreeSurface(fits);
}
