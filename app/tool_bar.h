#pragma once
// The tool bar of a touch screen, where there may be no keyboard: a button for each material,
// which chooses it as its key does, then Rain and Pour, which act while held as W and S do.
// Each button gives its key to the key callback, so that the bar and the keys are one input;
// the materials' buttons come first, in the order of their table.

#include <GLFW/glfw3.h>

#include <array>
#include <string_view>

#include "render/materials.h"

struct ToolButton {
    std::string_view name;
    int key;        // the GLFW key it presses: on a tap, or from the touch to the lift
    bool held;      // acts while held, as W and S do, rather than on a tap
    Colour colour;  // its face
};

inline constexpr Colour heldToolColour = {40, 40, 40};

inline constexpr auto toolButtons = [] {
    std::array<ToolButton, std::size(materials) + 2> buttons{};
    std::size_t at = 0;
    for (const MaterialEntry& entry : materials) {
        buttons[at++] = {entry.name, entry.key, false, entry.colour};
    }
    buttons[at++] = {"Rain", GLFW_KEY_W, true, heldToolColour};
    buttons[at++] = {"Pour", GLFW_KEY_S, true, heldToolColour};
    return buttons;
}();
