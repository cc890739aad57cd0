// What every window system needs alike.
#include "app/desktop/window_system.h"

#include <GLFW/glfw3.h>

#include <algorithm>
#include <vector>

#include "app/scale/view.h"

namespace {

// The size to ask for, by the monitor's modes as GLFW lists them and chooses among.
WindowSize sizeWithinTheScreen(GLFWmonitor* monitor, const GLFWvidmode& current,
                               WindowSize wanted) {
    int count = 0;
    const GLFWvidmode* listed = glfwGetVideoModes(monitor, &count);
    std::vector<WindowSize> offered;
    for (int i = 0; listed != nullptr && i < count; ++i) {
        offered.push_back({listed[i].width, listed[i].height});
    }
    MonitorModes modes = {offered, {current.width, current.height}};
    glfwGetMonitorPos(monitor, &modes.x, &modes.y);
    return fullScreenSizeWithin(modes, wanted, screenSizeThatModesMustFit());
}

}  // namespace

void letFullScreenWindowTakeTheMonitorSize() {
    int major = 0, minor = 0, revision = 0;
    glfwGetVersion(&major, &minor, &revision);
    if (major > 3 || (major == 3 && minor >= 4)) {
        glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    }
}

WindowSize fullScreenWindowSize(GLFWmonitor* monitor) {
    const WindowSize full = {windowWidth, windowHeight};
    const GLFWvidmode* mode = monitor != nullptr ? glfwGetVideoMode(monitor) : nullptr;
    if (mode == nullptr) {
        return full;
    }
    if (fullScreenSwitchesTheMode()) {
        return sizeWithinTheScreen(monitor, *mode, full);
    }
    // The mode counts pixels; a scaled output has as many units as pixels over its scale.
    float scaleX = 1, scaleY = 1;
    glfwGetMonitorContentScale(monitor, &scaleX, &scaleY);
    return {static_cast<int>(mode->width / std::max(1.0f, scaleX)),
            static_cast<int>(mode->height / std::max(1.0f, scaleY))};
}
