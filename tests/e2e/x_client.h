#pragma once
// A test's own connection to an X server: reading the screen back and sending input.

#include <X11/Xlib.h>

#include <string>

#include "image.h"
#include "x_server.h"

struct XClient {
    // Connects, and from then on records X protocol errors instead of ending the test.
    explicit XClient(const std::string& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    Image grab();
    // The viewable window with this title, at any depth below the root (a window manager
    // puts its frame between), or 0 when there is none.
    Window findWindow(const std::string& title);
    // The size of the mode that the primary monitor shows, or 0 by 0 when there is none.
    ScreenSize monitorMode();
    // Whether a property of that name is set on the root window.
    bool rootHasProperty(const char* name);

    // What a window manager sends when the user closes a window.
    void sendDeleteWindow(Window window);
    // What a taskbar asks the window manager for when the user minimises a window, and what it
    // does when the user brings it back.
    void iconify(Window window);
    void mapRaised(Window window);
    void resize(Window window, int width, int height);

    void key(unsigned long keysym, bool press);
    void moveMouse(int x, int y);
    void leftButton(bool press);

    Display* display = nullptr;
};

// The X protocol errors recorded since the last call, as text; empty when there were none.
std::string takeXErrors();
