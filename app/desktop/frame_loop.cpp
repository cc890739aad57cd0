#include "app/desktop/frame_loop.h"

#include <GLFW/glfw3.h>

#include <chrono>

#include "app/desktop/window_system.h"
#include "app/platform.h"
#include "app/scale/window_sizes.h"

bool windowMinimised = false;

namespace {

using Clock = std::chrono::steady_clock;

constexpr double minimisedWaitSeconds = 0.1;
constexpr int refreshRateUnknown = 60;  // a monitor that names no rate in its mode

bool pacedByLoop = false;
Clock::duration framePeriod{};
Clock::time_point nextFrame{};

bool running(GLFWwindow* window) {
    return glfwWindowShouldClose(window) == 0 && !endSignalReceived();
}

void startPacing(GLFWmonitor* monitor) {
    pacedByLoop = onWayland();
    if (!pacedByLoop) {
        return;
    }
    glfwSwapInterval(0);
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    const int rate =
        mode != nullptr && mode->refreshRate > 0 ? mode->refreshRate : refreshRateUnknown;
    framePeriod =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    nextFrame = Clock::now();
}

void waitForNextFrame(GLFWwindow* window) {
    const Clock::time_point now = Clock::now();
    nextFrame = nextFrame + framePeriod > now ? nextFrame + framePeriod : now + framePeriod;
    while (running(window)) {
        const Clock::duration left = nextFrame - Clock::now();
        if (left <= Clock::duration::zero()) {
            return;
        }
        glfwWaitEventsTimeout(std::chrono::duration<double>(left).count());
    }
}

void swapAndPace(GLFWwindow* window) {
    glfwSwapBuffers(window);
    if (pacedByLoop) {
        waitForNextFrame(window);
    }
}

}  // namespace

void window_iconify_callback(GLFWwindow* /*window*/, int iconified) {
    windowMinimised = iconified != 0;
}

void startFrames(GLFWwindow* window, GLFWmonitor* monitor) {
    followWindowSizes(window);
    glfwSetWindowIconifyCallback(window, window_iconify_callback);
    windowMinimised = glfwGetWindowAttrib(window, GLFW_ICONIFIED) != 0;
    startPacing(monitor);
}

void runFrameLoop(GLFWwindow* window, const PixelBuffer& buffer,
                  const std::function<void()>& makeFrame) {
    while (running(window)) {
        if (windowMinimised) {
            glfwWaitEventsTimeout(minimisedWaitSeconds);
            continue;
        }
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        makeFrame();
        presentFrame(buffer);
        swapAndPace(window);
        glfwPollEvents();
    }
}
