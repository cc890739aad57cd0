// What every window system needs alike.
#include "app/desktop/window_system.h"

#include <GLFW/glfw3.h>

#include <algorithm>

#include "app/view.h"

void letFullScreenWindowTakeTheMonitorSize() {
    int major = 0, minor = 0, revision = 0;
    glfwGetVersion(&major, &minor, &revision);
    if (major > 3 || (major == 3 && minor >= 4)) {
        glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    }
}

WindowSize fullScreenWindowSize(GLFWmonitor* monitor) {
    WindowSize size = {windowWidth, windowHeight};
    const GLFWvidmode* mode = onWayland() ? glfwGetVideoMode(monitor) : nullptr;
    if (mode != nullptr) {
        // The mode counts pixels; a scaled output has as many units as pixels over its scale.
        float scaleX = 1, scaleY = 1;
        glfwGetMonitorContentScale(monitor, &scaleX, &scaleY);
        size.width = static_cast<int>(mode->width / std::max(1.0f, scaleX));
        size.height = static_cast<int>(mode->height / std::max(1.0f, scaleY));
    }
    return size;
}
