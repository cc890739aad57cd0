#pragma once
// The tools: the first phase of every world update, turning the input state into cell writes.

#include "app/input.h"

struct CursorPosition {
    double x, y;  // window pixels from the top-left corner of the content area
};

// The world cell under a cursor coordinate: a quarter of it, truncated toward zero.
// Defined for every finite value; those beyond the range of int are clamped to it.
int cursorToCell(double windowPixel);

// Sets the 5 by 5 cells centred on the cell under the cursor to currTool, clipped to the world.
void paintBrush(CursorPosition cursor);
// Sets the two pour cells, (30, 30) then (80, 10), to Sand.
void pourSand();
// Sets one cell of row 1, in a column taken from one rand value, to Water.
void rainWater();

// Brush, then sand pour, then water rain, each only while its button or key is held.
// The cursor is read only when the brush paints.
template <class ReadCursor>
void applyTools(ReadCursor readCursor) {
    if (leftMouseDown) {
        paintBrush(readCursor());
    }
    if (keyS) {
        pourSand();
    }
    if (keyW) {
        rainWater();
    }
}
