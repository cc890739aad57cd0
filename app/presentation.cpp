#include "app/presentation.h"

#include <GLFW/glfw3.h>

#include "app/zoom.h"

WindowSizes windowSizes;

void window_size_callback(GLFWwindow* /*window*/, int width, int height) {
    windowSizes.windowWidth = width;
    windowSizes.windowHeight = height;
}

void framebuffer_size_callback(GLFWwindow* /*window*/, int width, int height) {
    windowSizes.framebufferWidth = width;
    windowSizes.framebufferHeight = height;
}

void followWindowSizes(GLFWwindow* window) {
    glfwSetWindowSizeCallback(window, window_size_callback);
    glfwSetFramebufferSizeCallback(window, framebuffer_size_callback);
    glfwGetWindowSize(window, &windowSizes.windowWidth, &windowSizes.windowHeight);
    glfwGetFramebufferSize(window, &windowSizes.framebufferWidth, &windowSizes.framebufferHeight);
}

void presentFrame(const PixelBuffer& buffer) {
    // The window has the monitor's size wherever the monitor does not switch to 1920 by 1080,
    // and a window manager may resize it after it opens; the viewport follows, so that the
    // picture still starts at the top-left corner, where the cursor positions are counted from.
    glViewport(0, 0, windowSizes.framebufferWidth, windowSizes.framebufferHeight);
    glRasterPos2f(-1.0f, 1.0f);
    const int zoomX = pixelZoom(windowSizes.framebufferWidth, windowSizes.windowWidth);
    const int zoomY = pixelZoom(windowSizes.framebufferHeight, windowSizes.windowHeight);
    glPixelZoom(float(zoomX), -float(zoomY));
    glDrawPixels(buffer.w, buffer.h, GL_RGB, GL_UNSIGNED_BYTE, buffer.data.get());
}

CursorPosition cursorOnPicture(GLFWwindow* window) {
    CursorPosition cursor{};
    glfwGetCursorPos(window, &cursor.x, &cursor.y);
    return cursorInPicture(cursor);
}

CursorPosition cursorInPicture(CursorPosition cursor) {
    return {
        cursorInCellQuarters(cursor.x, windowSizes.framebufferWidth, windowSizes.windowWidth),
        cursorInCellQuarters(cursor.y, windowSizes.framebufferHeight, windowSizes.windowHeight)};
}
