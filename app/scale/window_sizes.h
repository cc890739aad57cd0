#pragma once
// The window's sizes, which the presentation of the pixel buffer (a platform's presentFrame)
// and the cursor position are both taken by, so that the brush paints the cell the pointer is
// on at any output scale. The sizes come from GLFW's size events, so that no frame waits on the
// window system to ask for them.

#include "app/scale/zoom.h"
#include "app/tools.h"
#include "render/pixel_buffer.h"

struct GLFWwindow;

// The window's sizes as last reported.
extern WindowSizes windowSizes;

// The size callbacks in GLFW's form; they only record the size.
void window_size_callback(GLFWwindow* window, int width, int height);
void framebuffer_size_callback(GLFWwindow* window, int width, int height);

// Asks for the sizes once and registers the callbacks that keep them up to date after a mode
// switch, a window manager's resize or a change of the output's scale.
void followWindowSizes(GLFWwindow* window);

// The cursor position in the units in which the tools find the cell under it.
CursorPosition cursorOnPicture(GLFWwindow* window);
// The same for a position already read, in screen coordinates.
CursorPosition cursorInPicture(CursorPosition cursor);
