#pragma once
// The program's one window.

struct GLFWwindow;

// After glfwInit: a full-screen window of 1920 by 1080 (or of a smaller Wayland output's size)
// titled "Grainbox" on the primary monitor, which the user cannot resize, with its OpenGL context
// current and its frames started (startFrames). Null when the window or its context cannot be made.
GLFWwindow* openFullScreenWindow();
