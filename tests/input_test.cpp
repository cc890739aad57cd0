/*
 * Calls the input callbacks directly, with no window, and compares the globals they write
 * (currTool, keyW, keyS and leftMouseDown) with what each event should leave there. Those globals
 * outlive a test, so each test sets the ones it checks before its first event, from its table row
 * or through resetInputState. The tables cover single events from a given state, and the plain
 * tests cover sequences of events. The tool bar is tested through the same key callback, since its
 * buttons carry the key they stand for.
 */
#include "app/input.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include "app/tool_bar.h"
#include "colour_print.h"
#include "input_state.h"

namespace {

struct KeyState {
    Material tool;
    bool w, s;
    // Compares the tool and both flags together, so a key that also changes something it has no
    // business with fails its row.
    bool operator==(const KeyState&) const = default;
};

std::ostream& operator<<(std::ostream& out, const KeyState& state) {
    return out << "{tool " << state.tool << ", W " << state.w << ", S " << state.s << "}";
}

// The tool in `before` has to differ from the one the key stands for, or a wrong choice would go
// unseen. Release3 starts from Air for that reason: from Stone, a release that chose Stone would
// still pass.
struct KeyCase {
    const char* name;
    int key, action, mods;
    KeyState before, after;
};

// The table's suite runs as Table/KeyCallback, so the plain TESTs named KeyCallback below form a
// suite of their own and need not share this fixture.
class KeyCallback : public testing::TestWithParam<KeyCase> {};

TEST_P(KeyCallback, ChangesExactlyTheStateItShould) {
    const KeyCase& c = GetParam();
    currTool = c.before.tool;
    keyW = c.before.w;
    keyS = c.before.s;
    key_callback(nullptr, c.key, 0, c.action, c.mods);
    // The extra parentheses keep the macro from splitting the braced list at its commas.
    EXPECT_EQ((KeyState{currTool, keyW, keyS}), c.after);
}

constexpr int press = GLFW_PRESS, release = GLFW_RELEASE, repeat = GLFW_REPEAT;
constexpr KeyState stone = {Stone, false, false}, air = {Air, false, false};
constexpr KeyState holdingW = {Stone, true, false}, holdingS = {Stone, false, true};

// W and S need two repeat rows each: the one while up fails if a repeat counts as a press, the one
// while held fails if it counts as a release. The keypad rows expect no change, so the digits are
// told apart by key code and not by the number on the key. With Shift held, the keys tested still
// do what they do without it. The lambda turns each row's name into the test's name, so names must
// be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, KeyCallback,
    testing::Values(
        KeyCase{"Press1ChoosesWater", GLFW_KEY_1, press, 0, air, {Water, false, false}},
        KeyCase{"Press2ChoosesSand", GLFW_KEY_2, press, 0, air, {Sand, false, false}},
        KeyCase{"Press3ChoosesStone", GLFW_KEY_3, press, 0, air, {Stone, false, false}},
        KeyCase{"Press0ChoosesAir", GLFW_KEY_0, press, 0, stone, air},
        KeyCase{"Release1", GLFW_KEY_1, release, 0, stone, stone},
        KeyCase{"Release2", GLFW_KEY_2, release, 0, stone, stone},
        KeyCase{"Release3", GLFW_KEY_3, release, 0, air, air},
        KeyCase{"Release0", GLFW_KEY_0, release, 0, stone, stone},
        KeyCase{"Repeat1", GLFW_KEY_1, repeat, 0, stone, stone},
        KeyCase{"Repeat2", GLFW_KEY_2, repeat, 0, stone, stone},
        KeyCase{"Repeat3", GLFW_KEY_3, repeat, 0, air, air},
        KeyCase{"Repeat0", GLFW_KEY_0, repeat, 0, stone, stone},
        KeyCase{"PressW", GLFW_KEY_W, press, 0, stone, holdingW},
        KeyCase{"ReleaseW", GLFW_KEY_W, release, 0, holdingW, stone},
        KeyCase{"RepeatWWhileUp", GLFW_KEY_W, repeat, 0, stone, stone},
        KeyCase{"RepeatWWhileHeld", GLFW_KEY_W, repeat, 0, holdingW, holdingW},
        KeyCase{"PressS", GLFW_KEY_S, press, 0, stone, holdingS},
        KeyCase{"ReleaseS", GLFW_KEY_S, release, 0, holdingS, stone},
        KeyCase{"RepeatSWhileUp", GLFW_KEY_S, repeat, 0, stone, stone},
        KeyCase{"RepeatSWhileHeld", GLFW_KEY_S, repeat, 0, holdingS, holdingS},
        KeyCase{"Keypad1", GLFW_KEY_KP_1, press, 0, stone, stone},
        KeyCase{"Keypad2", GLFW_KEY_KP_2, press, 0, stone, stone},
        KeyCase{"Keypad3", GLFW_KEY_KP_3, press, 0, air, air},
        KeyCase{"Keypad0", GLFW_KEY_KP_0, press, 0, stone, stone},
        KeyCase{
            "Shift1ChoosesWater", GLFW_KEY_1, press, GLFW_MOD_SHIFT, air, {Water, false, false}},
        KeyCase{"ShiftWHoldsW", GLFW_KEY_W, press, GLFW_MOD_SHIFT, stone, holdingW},
        KeyCase{"KeyOfNoMaterial", GLFW_KEY_9, press, 0, stone, stone},
        KeyCase{"KeyA", GLFW_KEY_A, press, 0, holdingW, holdingW},
        KeyCase{"Escape", GLFW_KEY_ESCAPE, press, 0, holdingS, holdingS}),
    [](const auto& info) { return info.param.name; });

// The flags follow the latest event, so a tap that begins and ends before a frame looks at them
// leaves no trace.
TEST(KeyCallback, PressAndReleaseInOnePollLeaveTheFlagsOff) {
    resetInputState();
    for (int key : {GLFW_KEY_W, GLFW_KEY_S}) {
        key_callback(nullptr, key, 0, GLFW_PRESS, 0);
        key_callback(nullptr, key, 0, GLFW_RELEASE, 0);
    }
    EXPECT_FALSE(keyW);
    EXPECT_FALSE(keyS);
}

// Starting from Water, the tool goes to Stone, to Sand, stays Sand when 3 is lifted, goes to Air
// and stays Air when 2 is lifted. A release that chose its material would end on Sand.
TEST(KeyCallback, OfSeveralDigitsInOnePollTheLastWins) {
    resetInputState();
    key_callback(nullptr, GLFW_KEY_3, 0, GLFW_PRESS, 0);
    key_callback(nullptr, GLFW_KEY_2, 0, GLFW_PRESS, 0);
    key_callback(nullptr, GLFW_KEY_3, 0, GLFW_RELEASE, 0);
    key_callback(nullptr, GLFW_KEY_0, 0, GLFW_PRESS, 0);
    key_callback(nullptr, GLFW_KEY_2, 0, GLFW_RELEASE, 0);
    EXPECT_EQ(currTool, Air);
}

// Every material of the table, those added after today's four too, is chosen by its key alone.
TEST(KeyCallback, EachMaterialsKeyChoosesIt) {
    for (const MaterialEntry& entry : materials) {
        for (const MaterialEntry& before : materials) {
            resetInputState();
            // Has to follow the reset, which sets the tool to Water. The pairs include a
            // material's own key pressed while it is already chosen, which must keep it.
            currTool = before.code;
            key_callback(nullptr, entry.key, 0, GLFW_PRESS, 0);
            EXPECT_EQ(currTool, entry.code) << "key " << entry.key << " after " << before.name;
            EXPECT_FALSE(keyW || keyS);
        }
    }
}

// A tool bar button's press and release through the key callback, as a touch gives them.
void pressToolButton(const ToolButton& button, bool pressed) {
    key_callback(nullptr, button.key, 0, pressed ? GLFW_PRESS : GLFW_RELEASE, 0);
}

// The bar: each material's button, named and coloured as in the table, chooses it as its key
// does; Rain and Pour hold W and S from the touch to the lift.
TEST(ToolBar, EachButtonDoesWhatItsKeyDoes) {
    // Stops the test on a mismatch, because the loops below index toolButtons by the size of the
    // materials table. The two extra buttons are Rain and Pour, which come after the materials.
    ASSERT_EQ(std::size(toolButtons), std::size(materials) + 2);
    for (std::size_t i = 0; i < std::size(materials); ++i) {
        const ToolButton& button = toolButtons[i];
        EXPECT_EQ(button.name, materials[i].name);
        EXPECT_EQ(button.colour, materials[i].colour) << button.name;
        EXPECT_FALSE(button.held) << button.name;
        resetInputState();
        // Starts from a different material, so that a button that does nothing cannot pass: Air's
        // button starts from Stone, the others from Air.
        currTool = materials[i].code == Air ? Stone : Air;
        pressToolButton(button, true);
        pressToolButton(button, false);
        EXPECT_EQ(currTool, materials[i].code) << button.name;
    }
    const struct {
        const char* name;
        // Points at the global itself, so the checks below read its value after each event.
        bool* flag;
    } held[] = {{"Rain", &keyW}, {"Pour", &keyS}};
    for (std::size_t i = 0; i < std::size(held); ++i) {
        const ToolButton& button = toolButtons[std::size(materials) + i];
        EXPECT_EQ(button.name, held[i].name);
        EXPECT_TRUE(button.held) << button.name;
        resetInputState();
        pressToolButton(button, true);
        EXPECT_TRUE(*held[i].flag) << button.name << " held";
        // Water is what resetInputState left.
        EXPECT_EQ(currTool, Water) << button.name << " chose a material";
        pressToolButton(button, false);
        EXPECT_FALSE(*held[i].flag) << button.name << " lifted";
    }
}

struct ButtonCase {
    int button, action;
    bool before, after;
};

class MouseButtonCallback : public testing::TestWithParam<ButtonCase> {};

TEST_P(MouseButtonCallback, TracksOnlyTheLeftButton) {
    const ButtonCase& c = GetParam();
    leftMouseDown = c.before;
    mouse_button_callback(nullptr, c.button, c.action, 0);
    EXPECT_EQ(leftMouseDown, c.after);
}

// Pressing left while the flag is already set keeps it set, which a toggle would not. Releasing
// the right button with the flag set keeps it too, so a stroke with the left button goes on.
INSTANTIATE_TEST_SUITE_P(
    Table, MouseButtonCallback,
    testing::Values(ButtonCase{GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, false, true},
                    ButtonCase{GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE, true, false},
                    ButtonCase{GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS, true, true},
                    ButtonCase{GLFW_MOUSE_BUTTON_RIGHT, GLFW_PRESS, false, false},
                    ButtonCase{GLFW_MOUSE_BUTTON_RIGHT, GLFW_RELEASE, true, true},
                    ButtonCase{GLFW_MOUSE_BUTTON_MIDDLE, GLFW_PRESS, false, false}));

}  // namespace
