#pragma once
// The size a full-screen window asks for where the monitor's mode is switched to it, as GLFW
// switches it under X11 and on Windows: to the monitor's mode nearest to that size, of the
// highest refresh rate among the nearest. X11 refuses a mode that reaches beyond the X screen,
// and GLFW, which switches the monitor's mode and nothing else, does not survive the refusal:
// Xlib's default handler ends the program. Making the screen larger first, as xrandr does,
// would rearrange the user's whole desktop, and GLFW gives the mode back (when the window is
// minimised, and at the end) without making the screen small again. Where the screen does not
// hold the mode, the window therefore asks for the monitor's mode as it is, which GLFW leaves
// alone, and the picture shows the whole world as large as fits.

#include <optional>
#include <span>

// A size in screen units: a window's, or a monitor mode's, whose pixels are units on X11 and
// Windows.
struct WindowSize {
    int width = 0, height = 0;
    bool operator==(const WindowSize&) const = default;
};

// A monitor: the sizes of the modes it offers, the one it shows now, and where it is on the
// screen.
struct MonitorModes {
    std::span<const WindowSize> offered;
    WindowSize current;
    int x = 0, y = 0;
};

// `wanted`, or the monitor's current mode where a screen of that size does not hold the mode
// nearest to `wanted` where the monitor is. No screen size: a desktop that grows with the mode.
WindowSize fullScreenSizeWithin(const MonitorModes& monitor, WindowSize wanted,
                                std::optional<WindowSize> screen);
