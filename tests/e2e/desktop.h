#pragma once
// The one interface through which the end-to-end tests use a desktop as a person does: read
// its screen, move and press the pointer, press keys, close or minimise the program's window.
// Each desktop fills in what it has; what it lacks stays empty, and the tests that need it do
// not run there. A desktop's servers stop when the last copy of it goes.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "image.h"
#include "x_server.h"

// The keys the tests press, by their place on the keyboard.
enum class Key { digit0, digit1, digit2, digit3, keypad0, keypad1, keypad2, w, s };

struct Desktop {
    // What a program started on this desktop needs in its environment.
    Environment environment;
    std::function<Image()> grab;
    // In screen pixels, as grab counts them, from the top-left corner.
    std::function<void(int x, int y)> movePointer;
    std::function<void(bool pressed)> leftButton;
    std::function<void(Key key, bool pressed)> key;
    // As the user closes the window, through the desktop.
    std::function<void()> closeWindow;
    // As the user minimises the window and brings it back.
    std::function<void()> minimise;
    std::function<void()> restore;
    // Resizes the window after it has opened, as a window manager may (in screen pixels).
    std::function<void(int width, int height)> resizeWindow;
    // Puts the window where the desktop gives it no go-ahead to draw: minimised, or on an
    // output that has gone idle.
    std::function<void()> hide;
    // The size of the mode the monitor shows, where the program may switch it.
    std::function<ScreenSize()> monitorMode;
    // In a browser, the program is the page: this opens it. Elsewhere the test starts the
    // program as a process, with the environment above.
    std::function<void()> openPage;
    // In a browser: the page's text outside the picture, the lines it wrote to the console,
    // the requests it made that left its origin, and the page losing the focus.
    std::function<std::string()> pageText;
    std::function<std::string()> consoleLines;
    std::function<std::string()> foreignRequests;
    std::function<void()> blur;

    std::shared_ptr<void> servers;
};

// What a desktop of the table offers the behaviours, each a bit.
enum Offers : unsigned {
    picture = 1u << 8,       // a screen that shows the program's frames: all but an idle output
    pointer = 1u << 0,       // the brush under the pointer
    keyboard = 1u << 1,      // every tool, driven by keys and the pointer
    userClose = 1u << 2,     // a close through the desktop, and the exit status after it
    endSignals = 1u << 3,    // SIGTERM, SIGINT and SIGHUP
    minimising = 1u << 4,    // minimising the window and bringing it back
    wholePicture = 1u << 5,  // a window that shows every cell
    browser = 1u << 6,       // a page in a browser
    resizing = 1u << 7,      // the window resized after it has opened
    leavingPage = 1u << 9,   // a pointer that leaves the page (Firefox's remote protocol has none)
};

// One desktop of the table: the end of each test's name (its family first: X11, Wayland,
// Windows or Web, which the test stages select by), what it offers, how large the program's
// window is on its screen, in pixels and in pixels per screen unit, and how it starts.
struct DesktopRow {
    std::string name;
    unsigned offers = 0;
    ScreenSize window;
    int scale = 1;
    std::function<Desktop()> start;
};

// The page of the web build that GRAINBOX_WEB_SITE names, in headless chromium or firefox at a
// viewport of that many pixels at that device pixel ratio, with WebGL or without.
Desktop browserDesktop(const std::string& browser, ScreenSize viewport, int scale,
                       bool webgl = true);

// The rows that offer everything in `needs`, for a behaviour's table.
std::vector<DesktopRow> desktopsOffering(unsigned needs);
// The row of that name, for the tests of what only it has.
DesktopRow desktopNamed(const std::string& name);

// Test names end with the row's name.
struct DesktopName {
    template <class ParamInfo>
    std::string operator()(const ParamInfo& info) const {
        return info.param.name;
    }
};
