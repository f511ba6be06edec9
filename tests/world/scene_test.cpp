// The painted frame: background, story lines, player and walls, in that order.
#include "records/shared_records.h"
#include "world/scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "draw/font.h"
#include "draw/font_fixture.h"
#include "draw/images.h"
#include "shell/game_main.h"
#include "support/test_support.h"
#include "world/controls_hint.h"
#include "world/ending.h"
#include "world/level_map.h"
#include "world/motion.h"
#include "world/narrative.h"

namespace
{

void addWall(float x, float y, float w, float h)
{
    levelGeometry.rects[levelGeometry.count++] = new LevelRect{x, y, w, h};
}

// A 32-bit screen, a font sheet painted by paint, no walls, and a square
// player at rest; each test changes what it needs.
struct SceneScreen : ::testing::Test
{
    void useScreen(int bitsPerPixel, Uint32 (*paint)(int, int, int))
    {
        screen = makeSurface(frameWidth, frameHeight, bitsPerPixel);
        overlayAssets.fontSheet = paintFontSheet(paint);
        fillOverlayCells();
        levelGeometry.level = 0;
        playerBody = PlayerBody{bodyStartX, bodyStartY, 0, 0, 0, 4};
        controlsHint = ControlsHint{};
        ending = Ending{};
    }
    void SetUp() override { useScreen(32, telltaleGlyph); }
    void TearDown() override
    {
        clearLevel();
        SDL_FreeSurface(overlayAssets.fontSheet);
        SDL_FreeSurface(screen);
    }
    Uint32 mapped(Uint8 r, Uint8 g, Uint8 b) { return SDL_MapRGB(screen->format, r, g, b); }
    bool isWhite(int x, int y) { return pixelAt(screen, x, y) == mapped(255, 255, 255); }
    bool isBlack(int x, int y) { return pixelAt(screen, x, y) == mapped(0, 0, 0); }
    bool isGrey(int x, int y) { return pixelAt(screen, x, y) == mapped(bodyGrey, bodyGrey, bodyGrey); }
};

// Each pixel as the scene colour it holds, '?' for anything else. SDL's own
// alpha blending onto 24-bit surfaces leaves opaque black glyph pixels at
// 1, 1, 1, so a colour matches within one step of each channel.
std::string labelled(SDL_Surface *s)
{
    const struct
    {
        char label;
        Uint8 r, g, b;
    } colours[] = {{'.', 255, 255, 255}, {'#', 0, 0, 0}, {'o', bodyGrey, bodyGrey, bodyGrey}};
    std::string out;

    for (int y = 0; y < s->h; y++)
    {
        for (int x = 0; x < s->w; x++)
        {
            Uint8 r, g, b;
            char label = '?';

            SDL_GetRGB(pixelAt(s, x, y), s->format, &r, &g, &b);
            for (const auto &c : colours)
            {
                Uint8 mr, mg, mb;
                SDL_GetRGB(SDL_MapRGB(s->format, c.r, c.g, c.b), s->format, &mr, &mg, &mb);
                if (std::abs(r - mr) <= 1 && std::abs(g - mg) <= 1 && std::abs(b - mb) <= 1)
                    label = c.label;
            }
            out.push_back(label);
        }
    }
    return out;
}

} // namespace

TEST(WorldToScreen, DoublesThenTruncatesTowardZero)
{
    struct Case
    {
        float world;
        int pixels;
    } cases[] = {{160, 320}, {100.7f, 201}, {100.4f, 200}, {0.25f, 0}, {0.5f, 1}, {-0.3f, 0}, {-0.5f, -1}, {-0.7f, -1}};

    for (const Case &c : cases)
        EXPECT_EQ(worldToScreen(c.world), c.pixels) << c.world;
}

TEST_F(SceneScreen, EveryDepthPaintsTheSamePicture)
{
    std::string reference;

    for (int depth : {32, 24, 16, 8})
    {
        TearDown();
        useScreen(depth, inkGlyph);
        levelGeometry.level = 4;
        playerBody = PlayerBody{60.3f, 60.8f, 0, 0, 0.4f, 5};
        addWall(0, 230, 320, 10);
        addWall(50, 55, 4, 30);
        addWall(300.5f, 10.25f, 1, 1);

        drawScene();
        std::string picture = labelled(screen);
        EXPECT_EQ(picture.find('?'), std::string::npos) << depth << " bits";
        if (reference.empty())
        {
            reference = picture;
            for (char label : {'.', '#', 'o'})
                EXPECT_NE(reference.find(label), std::string::npos) << "no '" << label << "' in the picture";
        }
        else
        {
            EXPECT_TRUE(picture == reference) << depth << " bits differ from 32 bits";
        }
    }
}

TEST_F(SceneScreen, EachLevelsLinesStartAt40AndStep30Down)
{
    playerBody.x = 280;
    playerBody.y = 200; // clear of the text
    for (int level = 0; level <= 14; level++)
    {
        levelGeometry.level = level;
        drawScene();
        const char *const *lines = narrativeLines(level);
        int k = 0;

        for (; lines[k]; k++)
        {
            for (int i = 0; lines[k][i]; i++)
            {
                Uint32 want = telltaleGlyph(glyphIndex(static_cast<unsigned char>(lines[k][i])), 5, 10) & 0xffffff;
                ASSERT_EQ(rgbAt(screen, 40 + 11 * i + 5, 50 + 30 * k + 10), want)
                    << "level " << level << ", line " << k << ", character " << i;
            }
        }
        EXPECT_TRUE(isWhite(45, 50 + 30 * k + 10)) << "level " << level << ": nothing below the last line";
        EXPECT_TRUE(isWhite(39, 55)) << "level " << level;
    }
}

// Until the player moves, the first screen adds one line of controls at
// (40, 110), glyph for glyph; no other screen does, and it never comes back.
TEST_F(SceneScreen, TheFirstScreenShowsTheControlsUntilThePlayerMoves)
{
    const struct
    {
        int32_t level;
        bool moved;
        bool shown;
    } cases[] = {{1, false, true}, {1, true, false}, {2, false, false}, {13, false, false}, {0, false, false}};
    const std::string hint = controlsHintText;
    ASSERT_EQ(hint, "Arrows or A/D roll - Space jumps - Esc pauses");

    for (const auto &c : cases)
    {
        levelGeometry.level = c.level;
        controlsHint.playerHasMoved = c.moved;
        drawScene();
        for (size_t i = 0; i < hint.size(); i++)
        {
            int x = 40 + 11 * static_cast<int>(i) + 5;
            Uint32 want = telltaleGlyph(glyphIndex(static_cast<unsigned char>(hint[i])), 5, 10) & 0xffffff;
            if (c.shown)
                ASSERT_EQ(rgbAt(screen, x, 120), want) << "level " << c.level << ", character " << i;
            else
                ASSERT_TRUE(isWhite(x, 120)) << "level " << c.level << ", moved " << c.moved << ", character " << i;
        }
    }
}

TEST_F(SceneScreen, TheControlsLineChangesNoPixelOutsideItsGlyphs)
{
    const int left = 40;
    const int right = 40 + 11 * (static_cast<int>(strlen(controlsHintText)) - 1) + 15; // past the last cell
    levelGeometry.level = 1;
    playerBody = PlayerBody{150, 70, 0, 0, 0.3f, 4}; // just under the line
    addWall(0, 200, 320, 40);

    controlsHint.playerHasMoved = true;
    drawScene();
    std::string without = labelled(screen);
    controlsHint.playerHasMoved = false;
    drawScene();
    std::string with = labelled(screen);

    int inside = 0;
    for (int y = 0; y < frameHeight; y++)
    {
        for (int x = 0; x < frameWidth; x++)
        {
            bool inCells = x >= left && x < right && y >= 110 && y < 110 + 21;
            size_t i = static_cast<size_t>(y) * frameWidth + x;
            if (!inCells)
                ASSERT_EQ(with[i], without[i]) << "(" << x << ", " << y << ")";
            else if (with[i] != without[i])
                inside++;
        }
    }
    EXPECT_GT(inside, 0) << "the line was not drawn";
}

TEST_F(SceneScreen, PlayerAtTheStartIsCentredOnTheScreenWithABlackRim)
{
    drawScene();

    // Outer square: row 240 from 290 to 350, column 320 from 210 to 270; inner one 6 pixels in.
    const struct
    {
        int x, y;
        char colour;
    } probes[] = {{320, 240, 'o'}, {289, 240, '.'}, {290, 240, '#'}, {295, 240, '#'}, {296, 240, 'o'},
                  {344, 240, 'o'}, {345, 240, '#'}, {350, 240, '#'}, {351, 240, '.'}, {320, 209, '.'},
                  {320, 210, '#'}, {320, 216, 'o'}, {320, 270, '#'}, {320, 271, '.'}, {0, 0, '.'},
                  {639, 479, '.'}};

    for (const auto &p : probes)
    {
        bool right = p.colour == '.' ? isWhite(p.x, p.y) : p.colour == '#' ? isBlack(p.x, p.y) : isGrey(p.x, p.y);
        EXPECT_TRUE(right) << "(" << p.x << ", " << p.y << ") should be '" << p.colour << "'";
    }
}

TEST_F(SceneScreen, PlayerCentreIsDoubledThenTruncated)
{
    const struct
    {
        float x;
        int rightmost; // column of the square's right corner on row 240
    } cases[] = {{100.7f, 231}, {100.4f, 230}, {100.5f, 231}, {-0.3f, 30}, {-0.7f, 29}};

    for (const auto &c : cases)
    {
        playerBody.x = c.x;
        drawScene();
        EXPECT_TRUE(isBlack(c.rightmost, 240)) << "x " << c.x;
        EXPECT_TRUE(isWhite(c.rightmost + 1, 240)) << "x " << c.x;
    }
}

TEST_F(SceneScreen, AngleIsNegatedSoAQuarterTurnPointsUp)
{
    playerBody.sides = 3;
    playerBody.angle = static_cast<float>(M_PI / 2);
    drawScene();

    EXPECT_TRUE(isBlack(320, 212)) << "first corner above the centre";
    EXPECT_TRUE(isWhite(320, 260)) << "flat side below it";
}

TEST_F(SceneScreen, PaintsTextThenPlayerThenWalls)
{
    levelGeometry.level = 1;
    playerBody.x = 40;
    playerBody.y = 35; // over the title, centred on (80, 70)
    addWall(38, 33, 4, 4);

    drawScene();
    unsigned char title = static_cast<unsigned char>(narrativeLines(1)[0][(200 - 40) / 11]);
    EXPECT_EQ(rgbAt(screen, 200, 60), telltaleGlyph(glyphIndex(title), (200 - 40) % 11, 10) & 0xffffff)
        << "text over the background";
    EXPECT_TRUE(isGrey(70, 60)) << "player over the text";
    EXPECT_TRUE(isBlack(80, 70)) << "wall over the player";
    EXPECT_TRUE(isBlack(76, 66));
    EXPECT_TRUE(isBlack(83, 73));
    EXPECT_TRUE(isGrey(75, 70));
}

TEST_F(SceneScreen, WallsAreTwiceTheirWorldSizeTruncated)
{
    addWall(10, 20, 1, 1);
    addWall(30.7f, 40.2f, 1.3f, 0.4f);
    addWall(60.3f, 40.6f, 2.6f, 1.8f);
    drawScene();

    const struct
    {
        int x, y;
        bool black;
    } probes[] = {{20, 40, true},  {21, 41, true},  {19, 40, false}, {22, 40, false}, {20, 39, false},
                  {20, 42, false}, {61, 80, false}, {62, 80, false}, {120, 81, true}, {124, 83, true},
                  {125, 81, false}, {120, 84, false}, {119, 81, false}};

    for (const auto &p : probes)
        EXPECT_EQ(isBlack(p.x, p.y), p.black) << "(" << p.x << ", " << p.y << ")";
}

TEST_F(SceneScreen, WallsUseRawPixelZeroNotMappedBlack)
{
    SDL_FreeSurface(screen);
    screen = SDL_CreateRGBSurface(SDL_SWSURFACE, frameWidth, frameHeight, 8, 0, 0, 0, 0);
    SDL_Color colours[256];
    for (SDL_Color &c : colours)
        c = SDL_Color{255, 0, 0, 0};
    colours[1] = SDL_Color{0, 0, 0, 0};
    colours[2] = SDL_Color{255, 255, 255, 0};
    colours[3] = SDL_Color{bodyGrey, bodyGrey, bodyGrey, 0};
    SDL_SetColors(screen, colours, 0, 256);
    addWall(0, 0, 5, 5);

    drawScene();
    EXPECT_EQ(pixelAt(screen, 3, 3), 0u);
    EXPECT_EQ(pixelAt(screen, 292, 240), 1u) << "the rim is mapped black";
    EXPECT_EQ(pixelAt(screen, 320, 240), 3u);
    EXPECT_EQ(pixelAt(screen, 600, 50), 2u);
}

TEST_F(SceneScreen, CountZeroIgnoresWhateverLiesInTheSlots)
{
    levelGeometry.level = 7;
    addWall(250, 10, 20, 20);
    levelGeometry.count = 0;

    drawScene();
    EXPECT_TRUE(isWhite(520, 40));
    EXPECT_TRUE(isGrey(320, 240));
    EXPECT_FALSE(isWhite(45, 60)) << "text still drawn";
    levelGeometry.count = 1; // let TearDown free it
}

namespace
{

// The last screen with the body at rest in its hollow and a floor under it,
// the closing `rest` thousandths of 1/60 s on.
void endingAt(int32_t rest)
{
    clearLevel();
    levelGeometry.level = endingLevel;
    playerBody = PlayerBody{256, 210, 0, 0, 0, 20};
    addWall(0, 225, 320, 15);
    ending = Ending{rest};
}

std::string rawPixels(SDL_Surface *s)
{
    std::string bytes;
    for (int y = 0; y < s->h; y++)
        bytes.append(static_cast<const char *>(s->pixels) + y * s->pitch, static_cast<size_t>(s->w) * s->format->BytesPerPixel);
    return bytes;
}

int closingCount()
{
    int count = 0;
    while (closingLines[count])
        count++;
    return count;
}

} // namespace

// Up to the pass in which the ending begins, every screen draws what it drew
// before there was an ending at all, byte for byte, at every depth.
TEST_F(SceneScreen, NothingOfTheClosingShowsBeforeItsFirstInk)
{
    for (int depth : {32, 24, 16, 8})
    {
        TearDown();
        useScreen(depth, inkGlyph);
        endingAt(0);
        drawScene();
        std::string none = rawPixels(screen);
        for (int32_t rest : {1000, 89999, 90000, 90176})
        {
            endingAt(rest);
            drawScene();
            EXPECT_TRUE(rawPixels(screen) == none) << depth << " bits, " << rest;
        }
        // A glyph's faintest steps fall below what 16, 24 and 8 bits keep.
        endingAt(100000);
        drawScene();
        EXPECT_FALSE(rawPixels(screen) == none) << depth << " bits: the first line on its way";
    }
}

// In full, the closing's rows are written glyph for glyph below the story
// and the card stands framed at its place, its name twice the size; nothing
// else of the frame changes with them.
TEST_F(SceneScreen, TheClosingAndTheCardDrawOnlyInTheirPlaces)
{
    endingAt(0);
    drawScene();
    std::string without = labelled(screen);
    endingAt(closingEnd(closingLines) * 1000);
    drawScene();
    std::string with = labelled(screen);

    const int rows = closingCount();
    for (int k = 0; k < rows; k++)
    {
        const std::string line = closingLines[k];
        int top = closingY + closingLineStep * k;
        ASSERT_EQ(top, 110 + 30 * k);
        for (size_t i = 0; i < line.size(); i++)
        {
            int x = 40 + 11 * static_cast<int>(i) + 5;
            Uint32 want = telltaleGlyph(glyphIndex(static_cast<unsigned char>(line[i])), 5, 10) & 0xffffff;
            ASSERT_EQ(rgbAt(screen, x, top + 10), want) << "row " << k << ", character " << i;
        }
    }

    // The frame, 2 pixels, and the white inside it.
    EXPECT_TRUE(isBlack(cardLeft, cardTop));
    EXPECT_TRUE(isBlack(cardLeft + 1, cardTop + cardHeight / 2));
    EXPECT_TRUE(isBlack(cardLeft + cardWidth - 1, cardTop + cardHeight - 1));
    EXPECT_TRUE(isBlack(cardLeft + cardWidth / 2, cardTop + cardHeight - 2));
    EXPECT_TRUE(isWhite(cardLeft + 2, cardTop + 2));
    EXPECT_TRUE(isWhite(cardLeft - 1, cardTop));
    EXPECT_TRUE(isWhite(cardLeft + cardWidth, cardTop));
    // "Zorvo" centred on the card at twice the size: each pixel of the
    // sheet a 2 x 2 block, 22 pixels from one glyph to the next.
    ASSERT_STREQ(cardLines[0], "Zorvo");
    const int titleLeft = cardLeft + cardWidth / 2 - 11 * 5;
    const int titleTop = cardTop + 4;
    for (int i = 0; i < 5; i++)
    {
        Uint32 want = telltaleGlyph(glyphIndex(static_cast<unsigned char>(cardLines[0][i])), 3, 7) & 0xffffff;
        for (int d : {0, 1})
            ASSERT_EQ(rgbAt(screen, titleLeft + 22 * i + 6 + d, titleTop + 14 + d), want) << "character " << i;
    }
    // The credit and the way out, centred at their usual size.
    for (int k = 1; k < cardLineCount; k++)
    {
        const std::string line = cardLines[k];
        int left = cardLeft + cardWidth / 2 - (11 * static_cast<int>(line.size())) / 2;
        int top = cardTop + (k == 1 ? 44 : 68);
        Uint32 want = telltaleGlyph(glyphIndex(static_cast<unsigned char>(line[0])), 5, 10) & 0xffffff;
        EXPECT_EQ(rgbAt(screen, left + 5, top + 10), want) << line;
    }

    for (int y = 0; y < frameHeight; y++)
    {
        for (int x = 0; x < frameWidth; x++)
        {
            bool inRows = y >= closingY && y < closingY + closingLineStep * (rows - 1) + 21;
            bool inCard = x >= cardLeft && x < cardLeft + cardWidth && y >= cardTop && y < cardTop + cardHeight;
            size_t i = static_cast<size_t>(y) * frameWidth + x;
            ASSERT_TRUE(inRows || inCard || with[i] == without[i]) << "(" << x << ", " << y << ")";
        }
    }
}

// A line, and then the card, darken from the paper's white to full ink as
// their fades go on; the card waits until the lines are in.
TEST_F(SceneScreen, TheLinesAndTheCardFadeInFromThePapersWhite)
{
    TearDown();
    useScreen(32, inkGlyph);
    // inkGlyph strokes the top-left pixel of every cell whose number is a
    // multiple of 4, such as the first line's 'T' (cell 52); the card's ink
    // shows in its frame.
    ASSERT_EQ(glyphIndex(static_cast<unsigned char>(closingLines[0][0])) % 4, 0);
    auto grey = [&](int x, int y) { return static_cast<int>(rgbAt(screen, x, y) & 0xff); };
    const int32_t first = closingArrival(closingLines, 0) * 1000;
    const int32_t card = closingArrival(closingLines, closingCount()) * 1000;

    int last = 256;
    for (int32_t since : {0, 4000, 12000, 24000, 36000, 45000})
    {
        endingAt(first + since);
        drawScene();
        int now = grey(closingX, closingY);
        EXPECT_LT(now, last) << since << " thousandths into the first line's fade";
        EXPECT_TRUE(isWhite(cardLeft, cardTop)) << "the card before the lines are in";
        last = now;
    }
    EXPECT_EQ(last, 0) << "the line in full";

    last = 256;
    for (int32_t since : {0, 10000, 30000, 50000, 60000})
    {
        endingAt(card + since);
        drawScene();
        int now = grey(cardLeft, cardTop);
        EXPECT_LT(now, last) << since << " thousandths into the card's fade";
        EXPECT_EQ(grey(closingX, closingY), 0) << "the lines stay in";
        last = now;
    }
    EXPECT_EQ(last, 0) << "the card in full";
}
