// Grainbox: start-up, the frame loop and shutdown.

#include <GLFW/glfw3.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "app/input.h"
#include "app/platform.h"
#include "app/update.h"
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
    GLFWwindow* window = openFullScreenWindow();
    check(window != nullptr, "GLFW window creation failed");
    glfwSetKeyCallback(window, key_callback);
    glfwSetMouseButtonCallback(window, mouse_button_callback);

    PixelBuffer buffer(worldWidth, worldHeight, rgbChannels);
    std::cout << "buffer.w=" << buffer.w << " buffer.h=" << buffer.h << std::endl;
    initGame();

    runFrameLoop(window, buffer, [&] {
        updateGame(window);
        drawGame(buffer);
    });
    // GLFW reports a connection that the window system ended as a close request.
    const std::string lost = lostConnection();
    check(lost.empty(), lost);

    glfwDestroyWindow(window);
    glfwTerminate();
}

}  // namespace

int main() {
    startProcess();
    run();
    endProcess();
    return 0;
}
