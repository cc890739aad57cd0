#pragma once
// The program's one window in the browser: the page's canvas, which fills the viewport, the
// web's monitor. The GLFW calls that the shared files make (main.cpp, scale/window_sizes.cpp) are
// answered from this record by web/window.cpp and web/input_events.cpp, on emscripten's HTML5
// events: emscripten's own GLFW names keys by the layout instead of their place, knows no
// device pixel ratio and misses a release outside the canvas.

#include <GLFW/glfw3.h>

struct GLFWwindow {
    GLFWkeyfun keyCallback = nullptr;
    GLFWmousebuttonfun mouseButtonCallback = nullptr;
    GLFWwindowsizefun windowSizeCallback = nullptr;
    GLFWframebuffersizefun framebufferSizeCallback = nullptr;
    // The viewport in CSS pixels, the units of the cursor position, and the canvas's drawing
    // buffer in the device pixels it covers.
    int width = 0, height = 0;
    int framebufferWidth = 0, framebufferHeight = 0;
    double cursorX = 0, cursorY = 0;  // CSS pixels from the canvas's top-left corner
};

// The page's canvas, for emscripten's HTML5 calls.
inline constexpr const char* canvasSelector = "#canvas";

// With the window's context current: follows the window's sizes from now on.
void startFrames(GLFWwindow* window);

// From now on the page's keys, the pointer and the focus reach the window's callbacks.
void followPageInput(GLFWwindow* window);

// A key's press, repeat or release from the page, for the window's key callback: the
// keyboard's, and the tool bar's buttons'.
void deliverPageKey(int key, int action, int mods);

// Fills the page's tool bar with the buttons of app/tool_bar.h, which page.css shows on touch
// screens, before the canvas is measured, so that the picture takes the room the bar leaves.
void showToolBar();

// Once a frame: the chosen material's button shown as pressed where the material has changed.
void followChosenTool();

// Sizes the drawing buffer again where the device pixel ratio has changed without a resize of
// the viewport (the browser window moved to a screen of another density).
void followPixelRatio(GLFWwindow* window);

// After the WebGL context was lost and restored: the drawing's objects are made again before the
// next frame is shown.
void forgetDrawing();
