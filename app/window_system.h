#pragma once
// Which window system GLFW talks to, and what only that window system needs: the program
// runs against GLFW 3.3 and 3.4, built for X11, for Wayland or for both.

#include <string>

struct GLFWmonitor;
struct GLFWwindow;

// Before glfwInit: where there is no Wayland session to connect to at all, GLFW 3.4 goes
// straight to X11 instead of trying Wayland first and printing an error on the terminal.
void skipWaylandWhereThereIsNone();

// After glfwInit: whether GLFW's Wayland backend runs.
bool onWayland();

// Under X11, where the monitor cannot switch to the window's size and GLFW leaves the
// full-screen window smaller than the monitor (GLFW 3.4), the window is made the monitor's size,
// so that it covers the whole screen.
void coverMonitor(GLFWwindow* window, GLFWmonitor* monitor);

// A line saying why the window system ended the connection (a Wayland compositor rejecting the
// window, say), or empty while it is open. GLFW reports a lost connection as a close request.
std::string lostConnection();
