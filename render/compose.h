#pragma once
// Composing one frame from the world.

#include "render/pixel_buffer.h"
#include "sim/world.h"

// The colour a cell is drawn in; codes that are not a material are drawn black.
Colour materialColour(Material code);

// Fills the buffer with the background grey, then paints one pixel per world cell.
// Cells outside the buffer are dropped; buffer pixels outside the world keep the
// background. Needs an initialised world.
void drawGame(PixelBuffer& buffer);
