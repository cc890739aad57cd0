/*
 * Keeps one global record of the window's and framebuffer's sizes and converts cursor positions by
 * it. followWindowSizes comes first: while a size is still zero, a position is returned
 * unconverted.
 */
#include "app/scale/window_sizes.h"

#include <GLFW/glfw3.h>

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
    // The callbacks report only later changes, so the current sizes are read here.
    glfwGetWindowSize(window, &windowSizes.windowWidth, &windowSizes.windowHeight);
    glfwGetFramebufferSize(window, &windowSizes.framebufferWidth, &windowSizes.framebufferHeight);
}

CursorPosition cursorOnPicture(GLFWwindow* window) {
    CursorPosition cursor{};
    glfwGetCursorPos(window, &cursor.x, &cursor.y);
    return cursorInPicture(cursor);
}

CursorPosition cursorInPicture(CursorPosition cursor) {
    // Both axes go together, since the tighter one sets the scale of both.
    return cursorInCellQuarters(cursor, windowSizes);
}
