#pragma once
// Presenting the pixel buffer in the window, and the cursor position in the same terms, so
// that the brush paints the cell the pointer is on at any output scale. The window's sizes come
// from GLFW's size events, so that no frame waits on the window system to ask for them. Only
// presentFrame is a platform's own: presentation_gl.cpp on the desktop, presentation_webgl.cpp
// in the browser.

#include "app/tools.h"
#include "app/zoom.h"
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

// Shows the buffer from the window's top-left corner at the picture's scale (app/zoom.h), each
// device pixel the colour of the buffer pixel under its centre.
void presentFrame(const PixelBuffer& buffer);

// The cursor position in the units in which the tools find the cell under it.
CursorPosition cursorOnPicture(GLFWwindow* window);
// The same for a position already read, in screen coordinates.
CursorPosition cursorInPicture(CursorPosition cursor);
