#pragma once
// The desktop's frame loop (runFrameLoop, app/platform.h) and its pace. The pace is the buffer
// swap's, but where the window system says that a hidden window waits at the swap
// (hiddenWindowWaitsAtSwap, window_system.h: Wayland's go-ahead to draw never comes while the
// window is hidden), the swap waits for nothing and the loop waits out the monitor's refresh
// period itself (frame_pace.h), handling events meanwhile. A minimised window is not drawn at
// all; whether it is minimised comes from GLFW's iconify events, so that no frame waits on the
// window system to ask. While the window is minimised there are no frames: the loop waits for
// events a short while at a time, and a close request wakes it at once.

struct GLFWmonitor;
struct GLFWwindow;

extern bool windowMinimised;

// The iconify callback in GLFW's form; it only records the state.
void window_iconify_callback(GLFWwindow* window, int iconified);

// With the window's context current: follows the window's sizes and minimised state from now
// on, and sets the pace for the monitor.
void startFrames(GLFWwindow* window, GLFWmonitor* monitor);
