/*
 * Sets every window hint before creation, when GLFW reads them, then makes the context current
 * before the frames start.
 */
#include "app/window.h"

#include <GLFW/glfw3.h>

#include "app/frame_loop.h"
#include "app/window_system.h"

GLFWwindow* openFullScreenWindow() {
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    // Must follow the hint above, which it overrides from GLFW 3.4 on.
    letFullScreenWindowTakeTheMonitorSize();
    nameTheWindowAfterItsMenuEntry();
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    const WindowSize size = fullScreenWindowSize(monitor);
    GLFWwindow* window = glfwCreateWindow(size.width, size.height, "Grainbox", monitor, nullptr);
    if (window == nullptr) {
        return nullptr;
    }
    glfwMakeContextCurrent(window);
    startFrames(window, monitor);
    return window;
}
