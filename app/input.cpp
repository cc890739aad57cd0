#include "app/input.h"

#include <GLFW/glfw3.h>

Material currTool = Water;
bool leftMouseDown = false;
bool keyW = false;
bool keyS = false;

namespace {

void chooseTool(int key) {
    switch (key) {
        case GLFW_KEY_1:
            currTool = Water;
            break;
        case GLFW_KEY_2:
            currTool = Sand;
            break;
        case GLFW_KEY_3:
            currTool = Stone;
            break;
        case GLFW_KEY_0:
            currTool = Air;
            break;
        default:
            break;
    }
}

}  // namespace

void key_callback(GLFWwindow* /*window*/, int key, int /*scancode*/, int action, int /*mods*/) {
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
