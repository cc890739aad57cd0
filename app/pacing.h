#pragma once
// The pace of the frame loop. Under X11 it is whatever the buffer swap allows. Under Wayland
// the swap would wait for the compositor's go-ahead, which never comes while the window is
// hidden, so there the swap does not wait and the loop waits out the monitor's refresh period
// itself, handling events meanwhile. A minimised window is not drawn at all.

struct GLFWmonitor;
struct GLFWwindow;

// With the window's context current.
void startPacing(GLFWmonitor* monitor);

// False while the window is minimised: then there is nothing to update or draw.
bool windowShown(GLFWwindow* window);

// While the window is minimised: waits a short while for events. A close request wakes it at
// once, an end signal within the timeout.
void waitWhileMinimised();

// Swaps the buffers and, where the loop keeps the pace, waits until the next frame is due, or
// until the window is to close or an end signal arrives.
void swapAndPace(GLFWwindow* window);
