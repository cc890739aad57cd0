#pragma once
// Presenting the pixel buffer in the window, and the cursor position in the same terms, so
// that the brush paints the cell the pointer is on at any output scale.

#include "app/tools.h"
#include "render/pixel_buffer.h"

struct GLFWwindow;

// Shows the buffer from its top-left corner, each buffer pixel
// as a block of pixelZoom framebuffer pixels on each axis.
void presentFrame(GLFWwindow* window, const PixelBuffer& buffer);

// The cursor position in the units in which the tools find the cell under it.
CursorPosition cursorOnPicture(GLFWwindow* window);
