/*
 * Turns GLFW's events into plain variables that outlast the callback, so a frame can read what is
 * held without asking GLFW. Keys held down follow press and release, while a tool stays chosen
 * until another digit is pressed.
 */
#include "app/input.h"

#include <GLFW/glfw3.h>

#include "render/materials.h"

Material currTool = Water;
bool leftMouseDown = false;
bool keyW = false;
bool keyS = false;

namespace {

// GLFW's tokens of the main row's digits are their characters.
static_assert(GLFW_KEY_0 == '0' && GLFW_KEY_9 == '9');

void chooseTool(int key) {
    for (const MaterialEntry& entry : materials) {
        if (key == entry.key) {
            // A key that no entry names leaves the tool as it was.
            currTool = entry.code;
        }
    }
}

}  // namespace

void key_callback(GLFWwindow* /*window*/, int key, int /*scancode*/, int action, int /*mods*/) {
    // Drops GLFW_REPEAT, which would otherwise count as a release below and clear keyW while W is
    // still down.
    if (action != GLFW_PRESS && action != GLFW_RELEASE) {
        return;
    }
    const bool pressed = action == GLFW_PRESS;
    if (key == GLFW_KEY_W) {
        keyW = pressed;
    } else if (key == GLFW_KEY_S) {
        keyS = pressed;
    } else if (pressed) {
        chooseTool(key);
    }
}

void mouse_button_callback(GLFWwindow* /*window*/, int button, int action, int /*mods*/) {
    if (button != GLFW_MOUSE_BUTTON_LEFT) {
        return;
    }
    if (action == GLFW_PRESS) {
        leftMouseDown = true;
    } else if (action == GLFW_RELEASE) {
        leftMouseDown = false;
    }
}
