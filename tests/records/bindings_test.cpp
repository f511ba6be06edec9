// The table of bindings: what each input counts for, with and without the
// modifiers, and the names --help and the page print for it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "records/bindings.h"

namespace
{

// Clears the whole of inputState, so the held modifier and the press of one case can't leak into
// the next.
void releaseEverything()
{
    memset(&inputState, 0, sizeof inputState);
}

// Keys, buttons and directions in a binding serve as indexes into the arrays of inputState, so a
// number past its table's end would read some other input or memory.
TEST(Bindings, EveryInputLiesInsideItsTable)
{
    for (int a = 0; a < actionCount; a++)
    {
        // Indexed by the action's number, so the rows of bindings must stay in the order of the
        // Action enum.
        const Binding &b = bindings[a];
        // The comparison adds 1 when a direction is bound, so an action reached by a pad direction
        // alone still passes.
        EXPECT_GT(b.keyCount + b.padButtonCount + (b.padDirection != noPadDirection), 0) << b.meaning;
        EXPECT_LE(b.keyCount, maxBoundKeys) << b.meaning;
        EXPECT_LE(b.padButtonCount, maxBoundButtons) << b.meaning;
        for (int i = 0; i < b.keyCount; i++)
        {
            EXPECT_GE(b.keys[i].key, 0) << b.meaning;
            EXPECT_LT(b.keys[i].key, keyCount) << b.meaning;
        }
        for (int i = 0; i < b.padButtonCount; i++)
        {
            EXPECT_GE(b.padButtons[i], 0) << b.meaning;
            EXPECT_LT(b.padButtons[i], joystickButtonCount) << b.meaning;
        }
        // An action without a direction goes through this check too, so noPadDirection must itself
        // lie below padDirectionCount.
        EXPECT_LT(b.padDirection, static_cast<int>(padDirectionCount)) << b.meaning;
        // Fails only for an action that has keys but prints no name for them; one without keys may
        // have an empty name.
        EXPECT_FALSE(actionKeyNames(static_cast<Action>(a)).empty() && b.keyCount > 0) << b.meaning;
    }
}

// One input in one state, with shift or alt held or not, and the actions it
// counts for: down, and just pressed.
TEST(Bindings, AnInputCountsForItsActionsOnlyWithItsModifiers)
{
    // A failure message prints these as numbers: 0 for a key, 1 for a pad button, 2 for a pad
    // direction.
    enum Source
    {
        Key,
        Button,
        Direction
    };
    struct Case
    {
        Source source;
        int index;
        PressState state;
        int modifierKey; // held beside it, or 0
        Action action;
        // True for a held input as well as a fresh one, while justPressed is true for the fresh
        // one alone: Left held gives true, false.
        bool down;
        bool justPressed;
    };
    // A modifier shuts an input out only where the bindings tell the two apart. Shift+Tab counts
    // for FocusPrevious and no longer for FocusNext, yet Shift+Down still moves to the next and
    // Shift+D still rolls right. Either Shift and either Alt will do. One input may serve two
    // actions, as Space does for Jump and PressFocused, while button 15 jumps but presses nothing.
    const Case cases[] = {
        {Key, keyLeft, Held, 0, RollLeft, true, false},
        {Key, keyA, JustPressed, 0, RollLeft, true, true},
        {Key, keyA, JustPressed, 0, RollRight, false, false},
        {Key, keyD, Held, keyLeftShift, RollRight, true, false},
        {Button, 2, Held, 0, RollLeft, true, false},
        {Button, 6, JustPressed, 0, RollRight, true, true},
        {Direction, PadLeft, Held, 0, RollLeft, true, false},
        {Direction, PadLeft, Held, 0, Jump, false, false},
        {Key, keySpace, JustPressed, 0, Jump, true, true},
        {Key, keySpace, JustPressed, 0, PressFocused, true, true},
        {Button, 0, JustPressed, 0, Jump, true, true},
        {Button, 0, JustPressed, 0, PressFocused, true, true},
        {Button, 15, Held, 0, Jump, true, false},
        {Button, 15, JustPressed, 0, PressFocused, false, false},
        {Key, keyEscape, JustPressed, 0, Pause, true, true},
        {Button, 7, JustPressed, 0, Pause, true, true},
        {Button, 9, JustPressed, 0, Pause, true, true},
        {Button, 8, JustPressed, 0, Pause, false, false},
        {Key, keyTab, JustPressed, 0, FocusNext, true, true},
        {Key, keyTab, JustPressed, 0, FocusPrevious, false, false},
        {Key, keyTab, JustPressed, keyRightShift, FocusPrevious, true, true},
        {Key, keyTab, JustPressed, keyLeftShift, FocusNext, false, false},
        {Key, keyDown, JustPressed, keyLeftShift, FocusNext, true, true},
        {Direction, PadUp, JustPressed, 0, FocusPrevious, true, true},
        {Key, keyKeypadEnter, JustPressed, 0, PressFocused, true, true},
        {Key, keyReturn, JustPressed, 0, Fullscreen, false, false},
        {Key, keyReturn, JustPressed, keyLeftAlt, Fullscreen, true, true},
        {Key, keyKeypadEnter, JustPressed, keyRightAlt, Fullscreen, true, true},
        {Key, keyF11, JustPressed, 0, Fullscreen, true, true},
        {Key, keyM, JustPressed, 0, Mute, true, true},
        {Key, keyM, Released, 0, Mute, false, false},
    };
    for (const Case &c : cases)
    {
        releaseEverything();
        // All three arrays hold PressState, so one pointer serves whichever source the case names.
        PressState *table = c.source == Key      ? inputState.keys
                            : c.source == Button ? inputState.joystickButtons
                                                 : inputState.padDirections;
        table[c.index] = c.state;
        // The modifier is Held, never JustPressed, so a true justPressed can come only from the
        // input itself.
        if (c.modifierKey)
            inputState.keys[c.modifierKey] = Held;
        std::string label = std::string(bindings[c.action].meaning) + ", input " + std::to_string(c.index) +
                            " of source " + std::to_string(c.source) + ", modifier " + std::to_string(c.modifierKey);
        EXPECT_EQ(actionDown(c.action), c.down) << label;
        EXPECT_EQ(actionJustPressed(c.action), c.justPressed) << label;
    }
}

// Here the modifiers come as arguments, Shift and then Alt, instead of being set in inputState.
// Shift beside Alt+Enter does no harm, and Alt doesn't turn an unbound key such as Space into
// Fullscreen.
TEST(Bindings, AKeyEventIsBoundByItsModifiers)
{
    EXPECT_TRUE(keyBound(Fullscreen, keyF11, false, false));
    EXPECT_TRUE(keyBound(Fullscreen, keyReturn, false, true));
    EXPECT_TRUE(keyBound(Fullscreen, keyKeypadEnter, true, true));
    EXPECT_FALSE(keyBound(Fullscreen, keyReturn, false, false));
    EXPECT_FALSE(keyBound(Fullscreen, keySpace, false, true));
    EXPECT_TRUE(keyBound(FocusPrevious, keyTab, true, false));
    EXPECT_FALSE(keyBound(FocusPrevious, keyTab, false, false));
}

// Names are joined by commas with "or" before the last, a direction goes ahead of the buttons, and
// a modifier is written before its key, as in Shift+Tab. An action without pad inputs gives an
// empty string.
TEST(Bindings, NamesJoinTheInputsAsTheyAreRead)
{
    struct Case
    {
        Action action;
        const char *keys;
        const char *pad;
    };
    const Case cases[] = {
        {RollLeft, "Left arrow or A", "stick or hat left, button 2"},
        {Jump, "Space", "buttons 0, 12, 13, 14 or 15"},
        {Pause, "Escape", "buttons 7 or 9"},
        {FocusPrevious, "Up or Shift+Tab", "stick or hat up"},
        // Keypad Enter goes unnamed beside Enter.
        {PressFocused, "Enter or Space", "button 0"},
        {Mute, "M", ""},
        {Fullscreen, "F11 or Alt+Enter", ""},
    };
    for (const Case &c : cases)
    {
        EXPECT_EQ(actionKeyNames(c.action), c.keys);
        EXPECT_EQ(actionPadNames(c.action), c.pad);
    }
}

} // namespace
