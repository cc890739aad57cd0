#pragma once
// What the desktop needs of its operating system's window systems, besides the calls of
// app/platform.h: the program runs against GLFW 3.3 and 3.4, built for X11, for Wayland or for
// both, or for Windows. linux/window_system.cpp and windows/window_system.cpp supply
// fullScreenSwitchesTheMode, hiddenWindowWaitsAtSwap, screenSizeThatModesMustFit,
// nameTheWindowAfterItsMenuEntry and keepControllerLibraryUntilExit; window_system.cpp here the
// others.

#include <optional>

#include "app/full_screen.h"

// After glfwInit: whether a full-screen window switches the monitor to the mode nearest to the
// size it asks for, as under X11, on Windows and on macOS, where under Wayland the compositor
// gives it the output's size.
bool fullScreenSwitchesTheMode();

// With the window made: whether the buffer swap of a window that cannot be seen waits, maybe
// for good, as under Wayland, where the swap waits for the compositor's go-ahead to draw, which
// a hidden window is not given. Where it does, the frame loop keeps the pace itself
// (frame_loop.h). Under X11, on Windows and on macOS the swap of a hidden window returns.
bool hiddenWindowWaitsAtSwap();

// Before the window is made. GLFW 3.4 gives a window that cannot be resized its first size as
// fixed limits, also when it is full screen, under X11 and Wayland alike, and window managers
// and compositors keep to them: where the monitor does not switch to 1920 by 1080, the window
// would cover only part of it. With 3.4 the full-screen window is therefore made resizable, so
// that it takes the monitor's size as with GLFW 3.3; the user cannot resize it anyway.
void letFullScreenWindowTakeTheMonitorSize();

struct GLFWmonitor;

// Before the window is made: 1920 by 1080, or where the mode is not switched (Wayland) the
// monitor's own size in screen units. X11 and Windows give a full-screen window the monitor's mode
// nearest to what it asks for; where the X screen cannot hold that mode (a 1080p monitor set to
// 1366 by 768, whose screen is as small), the window asks for the monitor's mode as it is
// (app/full_screen.h). A Wayland compositor gives it the output's size whatever it asks: it ends
// the connection of a client whose full-screen surface is larger than its output, and centres a
// first frame that is smaller, where mutter under load then keeps the window for good.
WindowSize fullScreenWindowSize(GLFWmonitor* monitor);

// After glfwInit, under X11: the size of the X screen as it is now, within which every
// monitor's mode must lie. None on Windows, whose desktop grows with the mode.
std::optional<WindowSize> screenSizeThatModesMustFit();

// Before the window is made: the window's Wayland app id, the name of the installed menu entry
// (GRAINBOX_APP_ID), by which GNOME and KDE tie the window to that entry's icon and name. Under
// X11 they match the window's class, "Grainbox", against the entry's StartupWMClass instead.
// GLFW 3.3 has no such hint and ignores it; Windows has nothing to tie.
void nameTheWindowAfterItsMenuEntry();

// After glfwInit, on Windows: the game controllers' library that GLFW has loaded (XInput)
// stays loaded until the process ends, where glfwTerminate would free it. Wine's XInput (Wine
// 8.0's, at least) runs a thread that, when the library is freed, signals that it is done and
// only then returns through the library's code: where the loader unmapped the library in
// between, the thread faulted and the program crashed as it ended. Nothing elsewhere.
void keepControllerLibraryUntilExit();
