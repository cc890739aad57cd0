/*
 * Spaces out the buffer swaps, either through the swap itself or by waiting on a clock.
 * startPacing makes that choice once and leaves it, with the period and the due time, in variables
 * that swapAndPace reads; until then swapAndPace only swaps.
 */
#include "app/pacing.h"

#include <GLFW/glfw3.h>

#include <chrono>

#include "app/process.h"
#include "app/window_system.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr double minimisedWaitSeconds = 0.1;
constexpr int refreshRateUnknown = 60;  // a monitor that names no rate in its mode

bool pacedByLoop = false;
Clock::duration framePeriod{};
Clock::time_point nextFrame{};

void waitForNextFrame(GLFWwindow* window) {
    const Clock::time_point now = Clock::now();
    // Counting from the last due time keeps small delays from adding up. At 50 Hz, a frame due at
    // 200 ms and finished at 212 is followed by one due at 220; finished at 250, by one at 270.
    nextFrame = nextFrame + framePeriod > now ? nextFrame + framePeriod : now + framePeriod;
    while (glfwWindowShouldClose(window) == 0 && !endSignalReceived()) {
        const Clock::duration left = nextFrame - Clock::now();
        if (left <= Clock::duration::zero()) {
            return;
        }
        // Any event ends this wait early, hence the loop around it.
        glfwWaitEventsTimeout(std::chrono::duration<double>(left).count());
    }
}

}  // namespace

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

bool windowShown(GLFWwindow* window) {
    return glfwGetWindowAttrib(window, GLFW_ICONIFIED) == 0;
}

void waitWhileMinimised() {
    glfwWaitEventsTimeout(minimisedWaitSeconds);
}

void swapAndPace(GLFWwindow* window) {
    glfwSwapBuffers(window);
    if (pacedByLoop) {
        waitForNextFrame(window);
    }
}
