#pragma once
// A test's own connection to the X server: reading the screen back and sending input.

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "app/view.h"
#include "colour_print.h"
#include "render/pixel_buffer.h"
#include "x_server.h"

// The whole screen as tightly packed RGB bytes, rows from the top.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    Colour at(int x, int y) const;
    // The colour shown for world cell (x, y), read at its top-left window pixel.
    Colour cell(int x, int y) const { return at(zoom * x, zoom * y); }
};

struct XClient {
    // Connects, and from then on records X protocol errors instead of ending the test.
    explicit XClient(const std::string& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    Screenshot grab();
    // The viewable window with this title, at any depth below the root (a window manager
    // puts its frame between), or 0 when there is none.
    Window findWindow(const std::string& title);
    // The size of the mode that the primary monitor shows, or 0 by 0 when there is none.
    ScreenSize monitorMode();
    // What a window manager sends when the user closes a window.
    void sendDeleteWindow(Window window);

    void key(unsigned long keysym, bool press);
    void tapKey(unsigned long keysym);
    void moveMouse(int x, int y);
    void leftButton(bool press);

    Display* display = nullptr;
};

// The X protocol errors recorded since the last call, as text; empty when there were none.
std::string takeXErrors();

// Polls `condition` until it holds or the timeout passes; true when it held.
bool waitUntil(const std::function<bool()>& condition, std::chrono::seconds timeout);
