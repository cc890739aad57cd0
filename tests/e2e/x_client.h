#pragma once
// A test's own connection to the X server: reading the screen back and sending input.

#include <X11/Xlib.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

struct Rgb {
    int red, green, blue;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& out, const Rgb& rgb);

// The whole screen as tightly packed RGB bytes, rows from the top.
struct Screenshot {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;

    Rgb at(int x, int y) const;
    // The colour shown for world cell (x, y) at the four-fold zoom.
    Rgb cell(int x, int y) const { return at(4 * x, 4 * y); }
};

struct XClient {
    explicit XClient(const std::string& display);
    ~XClient();
    XClient(const XClient&) = delete;
    XClient& operator=(const XClient&) = delete;

    Screenshot grab();
    // The viewable top-level window with this title, or 0 when none appears in time.
    Window waitForWindow(const std::string& title, std::chrono::seconds timeout);
    // What a window manager sends when the user closes a window.
    void sendDeleteWindow(Window window);

    void key(unsigned long keysym, bool press);
    void tapKey(unsigned long keysym);
    void moveMouse(int x, int y);
    void leftButton(bool press);

    Display* display = nullptr;
};

// Polls `condition` until it holds or the timeout passes; true when it held.
bool waitUntil(const std::function<bool()>& condition, std::chrono::seconds timeout);
