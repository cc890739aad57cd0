// Grainbox: start-up, the frame loop and shutdown.

#include <GLFW/glfw3.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "app/input.h"
#include "app/pacing.h"
#include "app/presentation.h"
#include "app/process.h"
#include "app/update.h"
#include "app/view.h"
#include "app/window_system.h"
#include "render/compose.h"
#include "sim/world.h"

namespace {

// Ends the program with the message when a start-up step has failed.
void check(const bool& condition, std::string message) {
    if (condition) {
        return;
    }
    std::cout << message << std::endl;
    showWhereOutputIsUnseen(message);
    std::exit(1);
}

// Start-up, the frame loop until the window is closed or an end signal arrives, and shutdown.
void run() {
    skipWaylandWhereThereIsNone();
    check(glfwInit() != 0, "failed to init glfw");
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    letFullScreenWindowTakeTheMonitorSize();
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    GLFWwindow* window = glfwCreateWindow(windowWidth, windowHeight, "Grainbox", monitor, nullptr);
    check(window != nullptr, "GLFW window creation failed");
    glfwMakeContextCurrent(window);
    startPacing(monitor);
    glfwSetKeyCallback(window, key_callback);
    glfwSetMouseButtonCallback(window, mouse_button_callback);

    PixelBuffer buffer(worldWidth, worldHeight, rgbChannels);
    std::cout << "buffer.w=" << buffer.w << " buffer.h=" << buffer.h << std::endl;
    initGame();

    while (glfwWindowShouldClose(window) == 0 && !endSignalReceived()) {
        if (!windowShown(window)) {
            waitWhileMinimised();
            continue;
        }
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        updateGame(window);
        drawGame(buffer);
        presentFrame(window, buffer);
        swapAndPace(window);
        glfwPollEvents();
    }
    // GLFW reports a connection that the window system ended as a close request.
    const std::string lost = lostConnection();
    check(lost.empty(), lost);

    glfwDestroyWindow(window);
    glfwTerminate();
}

}  // namespace

int main() {
    keepStandardDescriptorsOpen();
    writeLineEndsAsIs();
    ignoreBrokenPipes();
    catchEndSignals();
    run();
    endByReceivedSignal();
    return 0;
}
