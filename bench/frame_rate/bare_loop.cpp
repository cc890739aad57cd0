// The frame loop with nothing of the program's world in it: the program's own window and frame
// loop, showing a still 480 by 270 picture at four-fold zoom through the program's own calls,
// with no world to update and no frame to compose.

#include <GLFW/glfw3.h>

#include <algorithm>

#include "app/desktop/frame_loop.h"
#include "app/desktop/window_system.h"
#include "app/platform.h"
#include "sim/world.h"

int main() {
    startProcess();
    skipWaylandWhereThereIsNone();
    if (glfwInit() == 0) {
        return 1;
    }
    GLFWwindow* window = openFullScreenWindow();
    if (window == nullptr) {
        return 1;
    }
    const PixelBuffer picture(worldWidth, worldHeight, rgbChannels);
    std::fill_n(picture.data.get(), picture.byteCount(), 60);
    runFrameLoop(window, picture, [] {});
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
