#pragma once
// What a platform supplies: every call that the shared files of app/ (main.cpp, update.cpp,
// scale/window_sizes.cpp) make of it, each with its contract. A platform is a folder of its own,
// chosen by app/CMakeLists.txt:
//
//   desktop/ + posix/ + linux/  GLFW and OpenGL's pixel transfer, on X11 or Wayland
//   desktop/ + windows/         the same, on Windows
//   web/                        a page's canvas and WebGL, behind the GLFW calls below
//
// desktop/ is what GLFW's desktops share; it needs of its operating system's folder the calls
// of desktop/window_system.h and the process calls below. posix/ has the process calls of every
// POSIX system, and needs of its operating system's folder the call of posix/process.h. A port
// that lacks a call fails to link, naming it.
//
// Besides these, the shared files call GLFW itself: glfwInit, glfwTerminate, glfwDestroyWindow,
// glfwSetKeyCallback, glfwSetMouseButtonCallback, glfwGetCursorPos, glfwGetWindowSize,
// glfwGetFramebufferSize, glfwSetWindowSizeCallback and glfwSetFramebufferSizeCallback, as
// GLFW 3 documents them. A platform without GLFW answers them itself (web/window.cpp,
// web/input_events.cpp).

#include <functional>
#include <string>

#include "render/pixel_buffer.h"

struct GLFWwindow;

// The process

// First of all. On Linux: each of descriptors 0, 1 and 2 that is closed is pointed at
// /dev/null, since the first file the program opens, the X connection, would otherwise take
// the number of standard output and receive the size line; and standard output is best
// effort: a write to a pipe that nobody reads fails quietly instead of ending the program with
// SIGPIPE, and one to a full pipe is dropped instead of waited for. On Windows: every line on
// standard output ends in \n alone, as written, where the C runtime would write \r\n. Where
// the system has them, from now on the first request to end (SIGINT, SIGTERM or SIGHUP) only
// notes that the program is to end, so that it shuts down as after a close and the monitor
// gets its mode back; a second one of the same kind ends the program at once, in case the
// shutdown hangs.
void startProcess();

// Whether a request to end has come; false where the system sends none.
bool endSignalReceived();

// Standard output is where a failure is reported. Where it leads nowhere, as for a Windows
// program started from the desktop or a page, the message is also shown where the user sees
// it: in a box titled "Grainbox", or on the page.
void showWhereOutputIsUnseen(const std::string& message);

// Last of all, after the orderly shutdown: ends the process the way the received request ends
// a program by default, so that a shell sees how it ended. Returns when none was received.
void endProcess();

// The window

// Before glfwInit: where there is no Wayland session to connect to at all, GLFW 3.4 goes
// straight to X11 instead of trying Wayland first and printing an error on the terminal.
// Nothing elsewhere.
void skipWaylandWhereThereIsNone();

// After glfwInit: a full-screen window of 1920 by 1080 (or of a smaller Wayland output's size,
// or of the monitor's mode where the X screen cannot hold 1920 by 1080) titled "Grainbox" on
// the primary monitor, which the user cannot resize, with its OpenGL context current, its
// sizes followed (followWindowSizes, scale/window_sizes.h) and its frames started. In a browser,
// the page's canvas as large as the viewport. Null when the window or its context cannot be made.
GLFWwindow* openFullScreenWindow();

// A line saying why the window system ended the connection (a Wayland compositor that went
// away or rejected the window, say), or empty while it is open. GLFW reports a lost connection
// as a close request.
std::string lostConnection();

// The frames

// Until the window is to close or an end signal arrives, one frame after another: the window
// cleared, `makeFrame` (the world's update and the buffer's composition), the buffer shown
// (presentFrame), the swap and the event poll, in which the input callbacks run. The pace is
// the platform's: the buffer swap's, the monitor's refresh rate, or the browser's frames. A
// window that cannot be seen (minimised, a hidden tab) draws nothing, and the world waits. In a
// browser the page ends the run, and this never returns.
void runFrameLoop(GLFWwindow* window, const PixelBuffer& buffer,
                  const std::function<void()>& makeFrame);

// Shows the buffer from the window's top-left corner at the picture's scale (scale/zoom.h), each
// device pixel the colour of the buffer pixel under its centre.
void presentFrame(const PixelBuffer& buffer);
