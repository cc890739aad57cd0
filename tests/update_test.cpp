#include "app/update.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/tools.h"
#include "input_state.h"
#include "sim/sweep.h"
#include "world_helpers.h"

namespace {

// The state the program starts in: rand unseeded behaves as seeded with 1.
void freshStart() {
    std::srand(1);
    columnGenerator = ColumnGenerator{};
    resetInputState();
    initGame();
}

// What the user does before a frame: the events that frame's poll delivers, and the cursor.
struct FrameInput {
    std::vector<std::pair<int, int>> keys;  // key and action
    std::vector<std::pair<int, int>> buttons;
    CursorPosition cursor;
};

FrameInput scriptedInput(int frame) {
    FrameInput input;
    input.cursor = {400.0 + frame, 300.0 + (frame % 7)};
    switch (frame) {
        case 0:
            input.keys = {{GLFW_KEY_2, GLFW_PRESS}, {GLFW_KEY_2, GLFW_RELEASE}};
            input.buttons = {{GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS}};
            break;
        case 40:
            input.buttons = {{GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE}};
            input.keys = {{GLFW_KEY_S, GLFW_PRESS}, {GLFW_KEY_W, GLFW_PRESS}};
            break;
        case 120:
            input.keys = {{GLFW_KEY_S, GLFW_RELEASE}, {GLFW_KEY_1, GLFW_PRESS}};
            input.buttons = {{GLFW_MOUSE_BUTTON_LEFT, GLFW_PRESS}};
            break;
        case 160:
            input.keys = {{GLFW_KEY_W, GLFW_RELEASE}, {GLFW_KEY_3, GLFW_PRESS}};
            break;
        case 200:
            input.buttons = {{GLFW_MOUSE_BUTTON_LEFT, GLFW_RELEASE}};
            break;
        default:
            break;
    }
    return input;
}

std::uint64_t runScript(int frames) {
    freshStart();
    for (int frame = 0; frame < frames; ++frame) {
        const FrameInput input = scriptedInput(frame);
        for (auto [key, action] : input.keys) {
            key_callback(nullptr, key, 0, action, 0);
        }
        for (auto [button, action] : input.buttons) {
            mouse_button_callback(nullptr, button, action, 0);
        }
        applyTools([&] { return input.cursor; });
        sweepWorld();
    }
    return hashWorld();
}

// The world after the script, for the 480 by 270 world. The rain and the tie-breaks draw from
// the C library's rand, and Windows' C runtime and the web's musl have other generators than
// glibc (Windows' with RAND_MAX 32767), so the same input makes other worlds there.
#ifdef _WIN32
constexpr std::uint64_t pinnedWorld = 9027629708461945166u;
#elif defined(__EMSCRIPTEN__)
constexpr std::uint64_t pinnedWorld = 1491863351605636114u;
#else
constexpr std::uint64_t pinnedWorld = 9719944392737083176u;
#endif

TEST(Determinism, AScriptedRunEndsInThePinnedWorld) {
    const std::uint64_t hash = runScript(400);
    EXPECT_EQ(hash, runScript(400)) << "the same input gave another world";
    EXPECT_EQ(hash, pinnedWorld);
    EXPECT_GT(countCells(Sand), 300);
    EXPECT_GT(countCells(Water), 100);
}

TEST(UpdateGame, SweepsRightAfterTheTools) {
    freshStart();
    keyS = true;
    updateGame(nullptr);  // the cursor is read only while the left button is held
    EXPECT_EQ(world[30][31], Sand);
    EXPECT_EQ(world[80][11], Sand);
    EXPECT_EQ(world[30][30], Air);
    EXPECT_EQ(countCells(Sand), 2);
}

}  // namespace
