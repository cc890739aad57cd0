// Grainbox: start-up, the frame loop and shutdown.

#include <GLFW/glfw3.h>

#include <cstdlib>
#include <iostream>
#include <string>

#include "app/input.h"
#include "app/process.h"
#include "app/update.h"
#include "app/view.h"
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

// The window has the monitor's size wherever the monitor does not switch to 1920 by 1080, and a
// window manager may resize it after it opens; the viewport follows, so that the picture still
// starts at the top-left corner, where the cursor positions are counted from.
void fitViewportToWindow(GLFWwindow* window) {
    int width = 0, height = 0;
    glfwGetFramebufferSize(window, &width, &height);
    glViewport(0, 0, width, height);
}

// Shows the buffer with its row 0 at the top, each pixel as a zoom-by-zoom block.
void present(const PixelBuffer& buffer) {
    glRasterPos2f(-1.0f, 1.0f);
    glPixelZoom(float{zoom}, -float{zoom});
    glDrawPixels(buffer.w, buffer.h, GL_RGB, GL_UNSIGNED_BYTE, buffer.data.get());
}

// Start-up, the frame loop until the window is closed or an end signal arrives, and shutdown.
void run() {
    check(glfwInit() != 0, "failed to init glfw");
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    GLFWwindow* window = glfwCreateWindow(windowWidth, windowHeight, "Grainbox", monitor, nullptr);
    check(window != nullptr, "GLFW window creation failed");
    glfwMakeContextCurrent(window);
    glfwSetKeyCallback(window, key_callback);
    glfwSetMouseButtonCallback(window, mouse_button_callback);

    PixelBuffer buffer(worldWidth, worldHeight, rgbChannels);
    std::cout << "buffer.w=" << buffer.w << " buffer.h=" << buffer.h << std::endl;
    initGame();

    while (glfwWindowShouldClose(window) == 0 && !endSignalReceived()) {
        fitViewportToWindow(window);
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        updateGame(window);
        drawGame(buffer);
        present(buffer);
        glfwSwapBuffers(window);
        glfwPollEvents();
    }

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
