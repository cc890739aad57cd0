/*
 * Drives the frames from the first clear to the event poll until the window is to close or an end
 * signal comes. startFrames must run before runFrameLoop: it reads the minimised state once, has
 * the callback keep it up to date, and settles who keeps the pace. Each pass polls last, so what
 * the input callbacks record is there for the next makeFrame.
 */
#include "app/desktop/frame_loop.h"

#include <GLFW/glfw3.h>

#include <chrono>

#include "app/desktop/frame_pace.h"
#include "app/desktop/window_system.h"
#include "app/platform.h"
#include "app/scale/window_sizes.h"

bool windowMinimised = false;

namespace {

constexpr double minimisedWaitSeconds = 0.1;

bool pacedByLoop = false;
FrameClock::duration framePeriod{};
FrameClock::time_point nextFrame{};

bool running(GLFWwindow* window) {
    return glfwWindowShouldClose(window) == 0 && !endSignalReceived();
}

void startPacing(GLFWmonitor* monitor) {
    pacedByLoop = hiddenWindowWaitsAtSwap();
    if (!pacedByLoop) {
        return;
    }
    glfwSwapInterval(0);
    const GLFWvidmode* mode = glfwGetVideoMode(monitor);
    framePeriod = refreshPeriod(mode != nullptr ? mode->refreshRate : 0);
    nextFrame = FrameClock::now();
}

void waitForNextFrame(GLFWwindow* window) {
    // After a minimised spell the old due time is long past, and this sets the next one a period
    // from now.
    nextFrame = nextFrameDue(nextFrame, FrameClock::now(), framePeriod);
    while (running(window)) {
        const FrameClock::duration left = nextFrame - FrameClock::now();
        if (left <= FrameClock::duration::zero()) {
            return;
        }
        // Returns at the first event, so the loop measures the time left again; input callbacks
        // may run in here too.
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
    // The callback reports changes alone, so a window that starts out minimised is noticed here.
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
