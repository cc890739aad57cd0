#pragma once
// How the picture lies in the window: the whole world from the window's top-left corner, at
// four screen units a cell wherever the window holds that many, and as large as fits where it
// holds fewer. Each device pixel shows the cell under its centre. The presentation and the
// brush both map by what is here, so that the brush paints the cell that the pixel under the
// pointer shows.

#include "app/scale/view.h"
#include "app/tools.h"

// The window as the platform reports it: its size in screen units (the units of the cursor
// position), its framebuffer's in device pixels, and the device pixels a unit covers where the
// platform knows that exactly (a browser's device pixel ratio), 0 where it follows from the
// sizes.
struct WindowSizes {
    int windowWidth = 0, windowHeight = 0;
    int framebufferWidth = 0, framebufferHeight = 0;
    double pixelsPerUnit = 0;
};

// The picture's scale, in device pixels a cell: the exact fraction pixels / cells.
struct PictureScale {
    int pixels = zoom;
    int cells = 1;
    bool operator==(const PictureScale&) const = default;
};

// s = min(z, W / 480, H / 270): W by H is the framebuffer, z the device pixels that four
// screen units cover, rounded to a whole number, at least 1. Four pixels a cell while the sizes
// are not known (zero, as for a minimised window).
PictureScale pictureScale(const WindowSizes& sizes);

// The cell that device pixel p shows along an axis: the one under its centre, floor((p + ½) / s).
int cellAtPixel(PictureScale scale, int pixel);

// The device pixels from the edge that show one of `cells` cells along an axis: those whose
// centre lies inside them.
int pixelsShowing(PictureScale scale, int cells);

// A cursor position in screen units, turned into the units in which the tools find the cell (a
// quarter of it) so that they find the cell that the device pixel under the pointer shows.
// Where four units cover exactly one cell's whole pixels, the position as it is.
CursorPosition cursorInCellQuarters(CursorPosition cursor, const WindowSizes& sizes);
