#pragma once
// How far the picture is zoomed on each axis, from the window's size in screen coordinates
// (the units of the cursor position) and its framebuffer's size in pixels, which differ on a
// scaled (HiDPI) output.

// Framebuffer pixels per buffer pixel: four times the framebuffer-to-window ratio, rounded to
// a whole number so that every cell covers the same pixels. The plain zoom when either size
// is not known (zero, as for a minimised window).
int pixelZoom(int framebufferPixels, int windowUnits);

// A cursor coordinate in screen coordinates, turned into the units in which the tools find the
// cell (a quarter of it): the same coordinate where the ratio times four is a whole number,
// and otherwise stretched so that the tools find the cell that the pixel under the cursor
// shows.
double cursorInCellQuarters(double cursor, int framebufferPixels, int windowUnits);
