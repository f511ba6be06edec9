// Input state driven by real SDL events pushed into the dummy driver's queue.
#include <gtest/gtest.h>

#include <SDL.h>
#include <functional>
#include <string>
#include <vector>

#include "records/shared_records.h"
#include "shell/input_state.h"
#include "shell/pushed_events.h"
#include "shell/window_present.h"
#include "support/test_support.h"

namespace
{

// Counts the queued events that match the mask and leaves them in the queue, so a test can look
// before and after an update without disturbing what the update sees. The count stops at the 64
// slots of the local array, and SDL reports an error as -1, which no expected count here equals.
int queued(Uint32 mask)
{
    SDL_Event events[64];
    return SDL_PeepEvents(events, 64, SDL_PEEKEVENT, mask);
}

// One update's worth of events, in queue order: 'd' a down, 'u' an up.
struct PressCase
{
    const char *name;
    // Each string is one updateInput call, and an empty string is a call with nothing queued.
    // {"d", ""} is therefore a press followed by a quiet update.
    std::vector<std::string> updates;
    PressState expected;
};

// Two rules explain the less obvious rows. An up beats any down of the same update, whichever came
// first, so "ud" and "du" both end Released, even from Held. A down without an up in its update
// gives JustPressed, even if the entry was Held already, as in {"d", "", "d"}. Only a quiet update
// turns JustPressed into Held.
const PressCase pressCases[] = {
    {"no events", {""}, Released},
    {"down", {"d"}, JustPressed},
    {"down, then a quiet update", {"d", ""}, Held},
    {"down, then quiet updates", {"d", "", "", ""}, Held},
    {"down and up in one update", {"du"}, Released},
    {"up queued before down in one update", {"ud"}, Released},
    {"held, then up and down in one update", {"d", "", "ud"}, Released},
    {"held, then down and up in one update", {"d", "", "du"}, Released},
    {"released and pressed again, then quiet", {"d", "", "ud", ""}, Released},
    {"held, then up", {"d", "", "u"}, Released},
    {"just pressed, then up", {"d", "u"}, Released},
    {"held, then a second down", {"d", "", "d"}, JustPressed},
    {"up, then down in the next update", {"u", "d"}, JustPressed},
};

// Reads the entry that push() is expected to reach for the same kind and index. The index is a key
// symbol for keys and a button number otherwise, and it is not range checked here, so callers must
// pass one that lies inside the table.
PressState entryOf(Kind kind, int index)
{
    switch (kind)
    {
    case Kind::Key:
        return inputState.keys[index];
    case Kind::Joystick:
        return inputState.joystickButtons[index];
    default:
        return inputState.mouseButtons[index];
    }
}

} // namespace

// Reads the global record without resetting it, so it holds only while nothing earlier in the
// process has left a pointer position there.
TEST(InputState, PointerReadsZeroBeforeTheFirstUpdate)
{
    EXPECT_EQ(inputState.mouseX, 0);
    EXPECT_EQ(inputState.mouseY, 0);
}

TEST(InputState, PressSequencesEndInTheTabledStateForEveryKind)
{
    DummyVideo video;
    // Space, a jump button and the left mouse button: one entry read by each reader.
    const struct
    {
        Kind kind;
        int index;
    } entries[] = {{Kind::Key, SDLK_SPACE}, {Kind::Joystick, 12}, {Kind::Mouse, SDL_BUTTON_LEFT}};

    for (const auto &entry : entries)
    {
        for (const PressCase &c : pressCases)
        {
            // The record is global and cases can end Held or JustPressed. Without this reset the
            // next case would start from that state, and a case with no events would not read
            // Released.
            inputState = InputState{};
            for (const std::string &update : c.updates)
            {
                // An empty update skips this loop but still reaches updateInput, which is what
                // ages JustPressed to Held.
                for (char e : update)
                    push(entry.kind, e == 'd', entry.index);
                updateInput();
            }
            EXPECT_EQ(entryOf(entry.kind, entry.index), c.expected)
                << c.name << " (kind " << static_cast<int>(entry.kind) << ")";
        }
    }
}

TEST(InputState, KindsAndEntriesAreKeptApart)
{
    DummyVideo video;

    // Left goes down alone while A goes down and up in the same update, so one drain of the key
    // events must give two entries different results.
    push(Kind::Key, true, SDLK_LEFT);
    push(Kind::Key, true, SDLK_a);
    push(Kind::Key, false, SDLK_a);
    push(Kind::Joystick, true, 6);
    push(Kind::Mouse, true, SDL_BUTTON_RIGHT);
    updateInput();

    EXPECT_EQ(inputState.keys[keyLeft], JustPressed);
    EXPECT_EQ(inputState.keys[keyA], Released);
    EXPECT_EQ(inputState.joystickButtons[6], JustPressed);
    EXPECT_EQ(inputState.mouseButtons[SDL_BUTTON_RIGHT], JustPressed);
    // Same numbers in the other tables stay untouched.
    EXPECT_EQ(inputState.joystickButtons[SDL_BUTTON_RIGHT], Released);
    // Joystick button 6 is down and mouse button 6 is not, just as the right mouse button is down
    // and the joystick button of the same number is not. A write to the wrong table fails one of
    // these two checks.
    EXPECT_EQ(inputState.mouseButtons[6], Released);

    // Nothing is pushed in between, so this quiet update must age all three tables from
    // JustPressed to Held.
    updateInput();
    EXPECT_EQ(inputState.keys[keyLeft], Held);
    EXPECT_EQ(inputState.joystickButtons[6], Held);
    EXPECT_EQ(inputState.mouseButtons[SDL_BUTTON_RIGHT], Held);
}

TEST(InputState, WheelStepsLeaveButtonsFourAndFiveReleased)
{
    DummyVideo video;

    // SDL 1.2 reports a wheel step as a down and an up of button 4 or 5. Both halves fall into one
    // update here, so the up wins and the entry never reads as pressed.
    push(Kind::Mouse, true, SDL_BUTTON_WHEELUP);
    push(Kind::Mouse, false, SDL_BUTTON_WHEELUP);
    push(Kind::Mouse, true, SDL_BUTTON_WHEELDOWN);
    push(Kind::Mouse, false, SDL_BUTTON_WHEELDOWN);
    // A normal click queued behind the wheel events shows that they did not stop the later ones
    // from being read.
    push(Kind::Mouse, true, SDL_BUTTON_LEFT);
    updateInput();

    EXPECT_EQ(inputState.mouseButtons[SDL_BUTTON_WHEELUP], Released);
    EXPECT_EQ(inputState.mouseButtons[SDL_BUTTON_WHEELDOWN], Released);
    EXPECT_EQ(inputState.mouseButtons[SDL_BUTTON_LEFT], JustPressed);
}

TEST(InputState, EventsBeyondTheTablesAreIgnored)
{
    DummyVideo video;
    // 500 to 511 still fit SDL's key symbol type; each table's next neighbour in
    // the record would be the first victim of a write past its end.
    const struct
    {
        Kind kind;
        int index;
    } outside[] = {{Kind::Key, 500}, {Kind::Key, 511}, {Kind::Joystick, 20},
                   {Kind::Joystick, 255}, {Kind::Mouse, 10}, {Kind::Mouse, 255}};

    for (const auto &e : outside)
        push(e.kind, true, e.index);
    // Valid events queued after them prove the drains went on past them.
    push(Kind::Key, true, SDLK_ESCAPE);
    // Buttons 19 and 9 sit directly below the rejected 20 and 10, so a bound that is one too low
    // fails here just as one too high fails above.
    push(Kind::Joystick, true, 19);
    push(Kind::Mouse, true, 9);
    updateInput();

    // Starts all Released and marks only the three valid presses. Comparing each table entry by
    // entry also catches an outside index that landed on some other entry.
    InputState expected = {};
    expected.keys[keyEscape] = JustPressed;
    expected.joystickButtons[19] = JustPressed;
    expected.mouseButtons[9] = JustPressed;
    for (int i = 0; i < keyCount; i++)
        EXPECT_EQ(inputState.keys[i], expected.keys[i]) << "key " << i;
    for (int i = 0; i < joystickButtonCount; i++)
        EXPECT_EQ(inputState.joystickButtons[i], expected.joystickButtons[i]) << "button " << i;
    for (int i = 0; i < mouseButtonCount; i++)
        EXPECT_EQ(inputState.mouseButtons[i], expected.mouseButtons[i]) << "mouse " << i;

}

TEST(InputState, OtherEventsStayQueuedAndThePointerComesFromMouseState)
{
    DummyVideo video;
    SDL_Event quit = {};
    quit.type = SDL_QUIT;

    // SDL 1.2 returns 0 once the event is queued. Without this assertion a failed push would look
    // like updateInput having taken the quit event.
    ASSERT_EQ(SDL_PushEvent(&quit), 0);
    // Without a window manager cursor, warping moves SDL's pointer and queues a motion event.
    SDL_WarpMouse(123, 45);
    push(Kind::Key, true, SDLK_SPACE);
    push(Kind::Mouse, true, SDL_BUTTON_LEFT);
    // Establishes that the warp queued exactly one motion event, so that finding one after the
    // update means it was left alone.
    ASSERT_EQ(queued(SDL_MOUSEMOTIONMASK), 1);
    updateInput();

    // updateInput takes the key and button events and leaves quit and motion for other readers of
    // the queue. The pointer position therefore cannot depend on the motion event being consumed.
    EXPECT_EQ(queued(SDL_QUITMASK), 1);
    EXPECT_EQ(queued(SDL_MOUSEMOTIONMASK), 1);
    EXPECT_EQ(queued(SDL_KEYDOWNMASK | SDL_MOUSEBUTTONDOWNMASK), 0);
    // Only a window with the mouse over it reads the position (see
    // APointerOffTheWindowReadsOutside).
    bool over = SDL_GetAppState() & SDL_APPMOUSEFOCUS;
    // With the mouse over the window, the warped position comes back unchanged, which needs a
    // present view of scale 1 without borders at this point.
    EXPECT_EQ(inputState.mouseX, over ? 123 : pointerOutside);
    EXPECT_EQ(inputState.mouseY, over ? 45 : pointerOutside);
}

TEST(InputState, FullscreenKeysGoToTheDisplayNotToTheKeyTable)
{
    struct Key
    {
        SDLKey sym;
        int mod;
        bool down;
    };
    const struct
    {
        const char *name;
        std::vector<Key> events;
        // The request flips with each switch rather than being set, so F11 followed by Alt+Enter
        // in one pass cancels out and leaves it false.
        bool toggled;
        std::vector<SDLKey> pressed; // keys JustPressed afterwards; all others Released
    } cases[] = {
        {"F11", {{SDLK_F11, KMOD_NONE, true}}, true, {}},
        {"F11 down and up", {{SDLK_F11, KMOD_NONE, true}, {SDLK_F11, KMOD_NONE, false}}, true, {}},
        {"Alt+Enter", {{SDLK_RETURN, KMOD_LALT, true}}, true, {}},
        {"AltGr+keypad Enter", {{SDLK_KP_ENTER, KMOD_RALT, true}}, true, {}},
        {"Alt+Enter with its release", {{SDLK_RETURN, KMOD_LALT, true}, {SDLK_RETURN, KMOD_NONE, false}}, true, {}},
        {"Enter alone", {{SDLK_RETURN, KMOD_NONE, true}}, false, {SDLK_RETURN}},
        {"Ctrl+Enter", {{SDLK_RETURN, KMOD_LCTRL, true}}, false, {SDLK_RETURN}},
        {"F10", {{SDLK_F10, KMOD_NONE, true}}, false, {SDLK_F10}},
        {"two switches in one pass", {{SDLK_F11, KMOD_NONE, true}, {SDLK_RETURN, KMOD_LALT, true}}, false, {}},
        {"Escape around F11",
         {{SDLK_ESCAPE, KMOD_NONE, true}, {SDLK_F11, KMOD_NONE, true}, {SDLK_SPACE, KMOD_NONE, true}},
         true, {SDLK_ESCAPE, SDLK_SPACE}},
    };

    for (const auto &c : cases)
    {
        DummyVideo video;
        inputState = InputState{};
        // Because a switch flips this global, each case has to start from false for its expected
        // value to mean anything.
        fullscreenToggleRequested = false;
        for (const Key &k : c.events)
        {
            // The events are built by hand because the modifier matters here: Return with Alt held
            // is a switch, while Return alone or with Ctrl is an ordinary key.
            SDL_Event event = {};
            event.type = k.down ? SDL_KEYDOWN : SDL_KEYUP;
            event.key.state = k.down ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.sym = k.sym;
            event.key.keysym.mod = static_cast<SDLMod>(k.mod);
            ASSERT_EQ(SDL_PushEvent(&event), 0);
        }
        updateInput();

        EXPECT_EQ(fullscreenToggleRequested, c.toggled) << c.name;
        for (int i = 0; i < keyCount; i++)
        {
            bool pressed = false;
            for (SDLKey p : c.pressed)
                pressed = pressed || p == i;
            // Checks the whole table, so a switch key, or the release that follows it without its
            // modifier, must leave no entry changed.
            EXPECT_EQ(inputState.keys[i], pressed ? JustPressed : Released) << c.name << ", key " << i;
        }
        // Switch keys have to be removed from the queue too, or the next update would see them
        // again.
        EXPECT_EQ(queued(SDL_KEYDOWNMASK | SDL_KEYUPMASK), 0) << c.name;
    }
    // Leaves no pending request behind for tests that run later in the same process.
    fullscreenToggleRequested = false;
}

TEST(InputState, PointerPositionsAreFramePixelsAndBordersAreOutside)
{
    DummyVideo video;
    if (!(SDL_GetAppState() & SDL_APPMOUSEFOCUS))
        GTEST_SKIP() << "the mouse is never over sdl12-compat's dummy window; "
                        "APointerOffTheWindowReadsOutside runs there";
    ASSERT_NE(SDL_SetVideoMode(1920, 1080, 32, SDL_SWSURFACE), nullptr);
    // presentView is global, so the test's own view must be undone at the end.
    const PresentView before = presentView;
    const struct
    {
        int windowX, windowY;
        int frameX, frameY;
    } cases[] = {
        {320, 60, 0, 0}, {1599, 1019, 639, 479}, {960, 540, 320, 240}, {321, 61, 0, 0},
        {319, 500, pointerOutside, pointerOutside}, {1600, 500, pointerOutside, pointerOutside},
        {700, 59, pointerOutside, pointerOutside}, {700, 1020, pointerOutside, pointerOutside},
        {0, 0, pointerOutside, pointerOutside},
    };

    // Scale 2 makes the picture 1280 by 960, which leaves borders of (1920 - 1280) / 2 = 320 and
    // (1080 - 960) / 2 = 60. Window position 1599, 1019 then maps to (1599 - 320) / 2 = 639 and
    // (1019 - 60) / 2 = 479, the last frame pixel, and 1600 is already border.
    presentView = PresentView{2, 320, 60};
    for (const auto &c : cases)
    {
        SDL_WarpMouse(static_cast<Uint16>(c.windowX), static_cast<Uint16>(c.windowY));
        updateInput();
        EXPECT_EQ(inputState.mouseX, c.frameX) << c.windowX << ", " << c.windowY;
        EXPECT_EQ(inputState.mouseY, c.frameY) << c.windowX << ", " << c.windowY;
    }
    presentView = before;
}

// SDL keeps the last position once the pointer has left the window; the
// game reads it as off the frame, where no button is lit under it. The
// dummy window of classic SDL always has the mouse over it, sdl12-compat's
// never does: each library shows one side.
TEST(InputState, APointerOffTheWindowReadsOutside)
{
    DummyVideo video;
    if (SDL_GetAppState() & SDL_APPMOUSEFOCUS)
        GTEST_SKIP() << "classic SDL's dummy window always has the mouse over it; "
                        "PointerPositionsAreFramePixelsAndBordersAreOutside runs there";
    // The same position reads as 123, 45 when the mouse is over the window, so the outside value
    // has to come from the missing mouse focus.
    SDL_WarpMouse(123, 45);
    updateInput();
    EXPECT_EQ(inputState.mouseX, pointerOutside);
    EXPECT_EQ(inputState.mouseY, pointerOutside);
}

namespace
{

std::string directions()
{
    std::string out;
    // The state is used directly as an index into the three letters, so this relies on Released,
    // Held and JustPressed being 0, 1 and 2.
    for (PressState d : inputState.padDirections)
        out += "-HJ"[d];
    return out;
}

} // namespace

// The first pad's stick past half its travel, or its first hat, press four
// directions, in the order left, right, up, down ('-' released, 'J' just
// pressed, 'H' held); other pads, axes and hats press nothing.
TEST(InputState, TheFirstStickAndHatPressDirectionsLikeButtons)
{
    DummyVideo video;
    const struct
    {
        const char *name;
        // The outer list holds one entry per updateInput call, the inner one the pushes made
        // before it, in order. For "hat right, then down-right", right is pressed in the first
        // update and Held in the second, where down is new, which gives "-H-J". A stick value must
        // go beyond 16384 to press, so -16384 does nothing and -16385 does.
        std::vector<std::vector<std::function<void()>>> updates;
        std::string after;
    } cases[] = {
        {"stick left", {{[] { pushAxis(0, 0, -16385); }}}, "J---"},
        {"stick at half its travel", {{[] { pushAxis(0, 0, -16384); }}}, "----"},
        {"stick right, then still held", {{[] { pushAxis(0, 0, 32767); }}, {}}, "-H--"},
        {"stick up and back", {{[] { pushAxis(0, 1, -20000); }}, {[] { pushAxis(0, 1, 100); }}}, "----"},
        {"stick down", {{[] { pushAxis(0, 1, 16385); }}}, "---J"},
        {"hat left and up", {{[] { pushHat(0, 0, SDL_HAT_LEFTUP); }}}, "J-J-"},
        {"hat right, then down-right", {{[] { pushHat(0, 0, SDL_HAT_RIGHT); }}, {[] { pushHat(0, 0, SDL_HAT_RIGHTDOWN); }}},
         "-H-J"},
        {"stick and hat left, hat let go", {{[] { pushAxis(0, 0, -30000); }, [] { pushHat(0, 0, SDL_HAT_LEFT); }},
                                            {[] { pushHat(0, 0, SDL_HAT_CENTERED); }}},
         "H---"},
        {"the latest motion of a pass counts", {{[] { pushAxis(0, 0, -30000); }, [] { pushAxis(0, 0, 0); }}}, "----"},
        {"a second pad", {{[] { pushAxis(1, 0, -30000); }, [] { pushHat(1, 0, SDL_HAT_UP); }}}, "----"},
        {"a third axis and a second hat", {{[] { pushAxis(0, 2, 30000); }, [] { pushHat(0, 1, SDL_HAT_UP); }}}, "----"},
    };

    for (const auto &c : cases)
    {
        // Centre the stick and hat left by the case before.
        pushAxis(0, 0, 0);
        pushAxis(0, 1, 0);
        pushHat(0, 0, SDL_HAT_CENTERED);
        // The centring has to be drained before the record is reset, or its events would be read
        // together with the first update of the case.
        updateInput();
        inputState = InputState{};
        for (const auto &update : c.updates)
        {
            // The loop variable hides the push() function, so the call below runs the case's own
            // lambda.
            for (const auto &push : update)
                push();
            updateInput();
        }
        EXPECT_EQ(directions(), c.after) << c.name;
    }
    // Motion from other pads, axes and hats presses nothing but must still be drained.
    EXPECT_EQ(queued(SDL_JOYAXISMOTIONMASK | SDL_JOYHATMOTIONMASK), 0) << "motion left in the queue";
}

// The game's key numbers are SDL 1.2's own symbols, which the desktop's SDL
// hands over as they are.
TEST(InputState, TheKeyTableHoldsSdl12sSymbols)
{
    const struct
    {
        int game;
        SDLKey sdl;
    } keys[] = {{keyTab, SDLK_TAB},       {keyReturn, SDLK_RETURN}, {keyEscape, SDLK_ESCAPE},
                {keySpace, SDLK_SPACE},   {keyA, SDLK_a},           {keyD, SDLK_d},
                {keyM, SDLK_m},           {keyKeypadEnter, SDLK_KP_ENTER},
                {keyUp, SDLK_UP},         {keyDown, SDLK_DOWN},     {keyRight, SDLK_RIGHT},
                {keyLeft, SDLK_LEFT},     {keyRightShift, SDLK_RSHIFT}, {keyLeftShift, SDLK_LSHIFT}};

    for (const auto &k : keys)
    {
        EXPECT_EQ(k.game, static_cast<int>(k.sdl));
        // Key symbols index the key table directly, so each one the game uses has to lie below its
        // size.
        EXPECT_LT(k.game, keyCount);
    }
}
