#include "app/presentation.h"

#include <GLFW/glfw3.h>

#include "app/zoom.h"

namespace {

struct Sizes {
    int windowWidth = 0, windowHeight = 0;
    int framebufferWidth = 0, framebufferHeight = 0;
};

Sizes sizesOf(GLFWwindow* window) {
    Sizes sizes;
    glfwGetWindowSize(window, &sizes.windowWidth, &sizes.windowHeight);
    glfwGetFramebufferSize(window, &sizes.framebufferWidth, &sizes.framebufferHeight);
    return sizes;
}

}  // namespace

void presentFrame(GLFWwindow* window, const PixelBuffer& buffer) {
    // The window has the monitor's size wherever the monitor does not switch to 1920 by 1080,
    // and a window manager may resize it after it opens; the viewport follows, so that the
    // picture still starts at the top-left corner, where the cursor positions are counted from.
    const Sizes sizes = sizesOf(window);
    glViewport(0, 0, sizes.framebufferWidth, sizes.framebufferHeight);
    glRasterPos2f(-1.0f, 1.0f);
    const int zoomX = pixelZoom(sizes.framebufferWidth, sizes.windowWidth);
    const int zoomY = pixelZoom(sizes.framebufferHeight, sizes.windowHeight);
    glPixelZoom(float(zoomX), -float(zoomY));
    glDrawPixels(buffer.w, buffer.h, GL_RGB, GL_UNSIGNED_BYTE, buffer.data.get());
}

CursorPosition cursorOnPicture(GLFWwindow* window) {
    CursorPosition cursor{};
    glfwGetCursorPos(window, &cursor.x, &cursor.y);
    const Sizes sizes = sizesOf(window);
    return {cursorInCellQuarters(cursor.x, sizes.framebufferWidth, sizes.windowWidth),
            cursorInCellQuarters(cursor.y, sizes.framebufferHeight, sizes.windowHeight)};
}
