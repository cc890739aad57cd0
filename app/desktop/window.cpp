/*
 * Opens the window in an order that matters: GLFW reads the hints at creation, and startFrames
 * needs the context current.
 */
#include <GLFW/glfw3.h>

#include "app/desktop/frame_loop.h"
#include "app/desktop/window_system.h"
#include "app/platform.h"

GLFWwindow* openFullScreenWindow() {
    keepControllerLibraryUntilExit();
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
