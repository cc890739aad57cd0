#pragma once
// The desktops the end-to-end tests use as a person does: start the program, read the screen,
// move and press the pointer, press keys, close, minimise or resize the program's window. Each
// desktop belongs to a family, which is also the program it runs: the native program on X11 or
// on Wayland, the Windows program under Wine, the page in a browser; the test stages select the
// tests by family, the first part of every test's name. What a desktop offers the behaviours is
// said once, in its row of the table: a behaviour, and each check within one, runs on the rows
// that offer what it needs, and uses only what they offer. A desktop's servers stop when the
// last copy of it goes.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "child_process.h"
#include "image.h"
#include "x_server.h"

enum class Family { x11, wayland, windows, web };

// "X11", "Wayland", "Windows" or "Web": the first part of the names of the family's tests.
std::string familyName(Family family);

// The command that starts the family's program: the native program (the built one, or the
// copy GRAINBOX_BINARY names), or the Windows program that GRAINBOX_WINDOWS_BINARY names, under
// Wine. Throws std::runtime_error, saying what to set, where that is not a program of the
// family's kind, so that no row passes on another program than it names.
std::vector<std::string> programCommand(Family family);

// The keys the tests press, by their place on the keyboard.
enum class Key { digit0, digit1, digit2, digit3, keypad0, keypad1, keypad2, w, s };

// A key's names: as browsers and the drivers' commands name it, its X keysym, and its Linux
// input event code.
struct KeyNames {
    Key key;
    const char* code;
    unsigned long keysym;
    int inputEventCode;
};
const KeyNames& namesOf(Key key);

// A box on the screen, in device pixels from its top-left corner.
struct Box {
    double x, y, width, height;
};

// The page's tool bar as a touch screen lays it out: the canvas's drawing size, the picture's
// window; the bar's box, where it is shown; and its buttons, each with its name, its box, and
// "pressed" or "unpressed" for a material's, "held" for one that acts while held.
struct ShownToolButton {
    std::string name;
    Box box;
    std::string state;
};
struct ShownToolBar {
    ScreenSize picture;
    std::optional<Box> bar;
    std::vector<ShownToolButton> buttons;
};

// The program under test as the desktop started it: a process, or a page in a browser.
struct Program {
    // What it wrote: its standard output, or the lines the page wrote to the browser's
    // console, each ended by a line break.
    std::function<std::string()> output;
    // "runs", or how it ended.
    std::function<std::string()> state;
    // Under Wine: Wine's line on the program's standard error that a thread of the process
    // crashed, or empty. Its exit status does not tell: a thread that crashes as the program
    // ends can be cut short by the main thread's exit with status 0.
    std::function<std::string()> crash;
    // The process, where the program is one; a page has none.
    std::unique_ptr<ChildProcess> process;
};

// Starts the command, a Windows program under Wine, as a process whose crash Wine reports
// (Program::crash). Its standard error goes to the test's own when it goes.
std::unique_ptr<Program> wineProgram(const std::vector<std::string>& command,
                                     const Environment& environment, Output output);

struct Desktop {
    // Starts the family's program with these arguments, as a person does on this desktop: as a
    // process, or by opening the page (which takes no arguments).
    std::function<std::unique_ptr<Program>(const std::vector<std::string>& arguments,
                                           Output output)>
        startProgram;
    // What a program started on this desktop needs in its environment.
    Environment environment;
    std::function<Image()> grab;
    // In screen pixels, as grab counts them, from the top-left corner; where the desktop has
    // whole pixels only, the pixel that holds the point.
    std::function<void(double x, double y)> movePointer;
    std::function<void(bool pressed)> leftButton;
    std::function<void(Key key, bool pressed)> key;
    // As the user closes the window, through the desktop.
    std::function<void()> closeWindow;
    // As the user minimises the window (in a browser, hides its tab) and brings it back;
    // minimise returns once the desktop shows the window gone.
    std::function<void()> minimise;
    std::function<void()> restore;
    // Resizes the window after it has opened, as a window manager or the user may (in screen
    // pixels).
    std::function<void(int width, int height)> resizeWindow;
    // Puts the window where the desktop gives it no go-ahead to draw: minimised, or on an
    // output that has gone idle; returns once the desktop shows it so.
    std::function<void()> hide;
    // The size of the mode the monitor shows, where the program may switch it: while the
    // program runs, the size of its window.
    std::function<ScreenSize()> monitorMode;
    // In a browser: the page's text outside the picture, the addresses it asked for outside its
    // origin, the page losing the focus, and waiting until the browser has drawn that many
    // frames (of the tab in front, while the page's is hidden).
    std::function<std::string()> pageText;
    std::function<std::string()> foreignRequests;
    std::function<void()> blur;
    std::function<void(int frames)> waitForFrames;
    // In a browser: the WebGL context lost and given back; a finger's touch ("start", "move" or
    // "end"; several fingers, told apart by their numbers, may touch at once) and a pen's
    // ("down", "move" or "up"), at screen pixels; the page's tool bar as it is laid out.
    std::function<void()> loseContext;
    std::function<void()> restoreContext;
    std::function<void(int finger, const std::string& action, double x, double y)> touch;
    std::function<void(const std::string& action, double x, double y)> pen;
    std::function<ShownToolBar()> toolBar;
    // In Chromium and Firefox: the errors that the browser's console shows for the page, and
    // how many largest contentful paints it has had (none where nothing was ever painted but a
    // canvas).
    std::function<std::string()> consoleErrors;
    std::function<int()> largestContentfulPaints;
    // In a browser: a new page in place of the last, as in the browser just started, for the
    // next test on the same desktop.
    std::function<void()> freshPage;

    std::shared_ptr<void> servers;
};

// What a desktop of the table offers the behaviours, each a bit.
enum Offers : unsigned {
    picture = 1u << 0,        // a screen that shows the program's frames: all but an idle output
    pointer = 1u << 2,        // the brush under the pointer
    keyboard = 1u << 3,       // the keys: the material chosen, W and S held and let go
    everyTool = 1u << 14,     // what every tool makes of the world: one desktop of each family
    userClose = 1u << 4,      // a close through the desktop, and the exit status after it
    endSignals = 1u << 5,     // SIGTERM, SIGINT and SIGHUP
    minimising = 1u << 6,     // minimising the window and bringing it back
    hiding = 1u << 7,         // the window put where it may not draw (Desktop::hide)
    modeSwitching = 1u << 8,  // a monitor at another mode than 1920x1080, which the program
                              // may switch (Desktop::monitorMode) and must give back
    resizing = 1u << 9,       // the window resized after it has opened
    browser = 1u << 10,       // a page: its text and the requests it makes
    tabs = 1u << 17,          // the page's focus lost and its tab hidden
    leavingPage = 1u << 11,   // a pointer that leaves the page (Firefox's remote protocol has none)
    cellEdges = 1u << 12,     // the brush pointed at the edge pixels of cells, at a ratio of pixels
                              // to screen units that is no whole number
    contextLoss = 1u << 15,   // the page's WebGL context lost and given back
    touch = 1u << 16,         // a finger and a pen
    toolBar = 1u << 18,       // a touch screen's: the page's tool bar beside or below the picture
    devTools = 1u << 19,      // what the browser's developer tools tell: console errors, paints
    smallWindow = 1u << 13,   // a window of fewer units than the world at four a cell, or at a
                              // ratio of pixels to units that is no whole number: the first
                              // frame, and the brush where the pointer offer says
};

// One desktop of the table: the end of each test's name, its family, what it offers, how
// large the program's window is on its screen, in device pixels, and how many of them a
// screen unit covers, and how it starts.
struct DesktopRow {
    std::string name;
    Family family = Family::x11;
    unsigned offers = 0;
    ScreenSize window;
    double pixelRatio = 1;
    std::function<Desktop()> start;
};

// How the page is opened: from a web server or the unpacked zip's folder, with the browser's
// WebGL and WebAssembly SIMD or without, under the host's Content-Security-Policy header where
// it sends one, with a file of the site left out or mistyped, with a WebGL whose shaders all
// fail, on a phone's or a tablet's touch screen, in a portal's sandboxed frame.
struct PageOptions {
    bool webgl = true;
    bool fromFile = false;
    std::string csp;
    std::string without;
    bool simd = true;
    bool brokenShaders = false;
    bool touchScreen = false;
    std::string mistyped;           // a file served as text/plain
    bool inSandboxedFrame = false;  // in a portal's iframe sandboxed with allow-scripts alone
};

// The options of a page opened as usual, but as `change` says.
template <class Change>
PageOptions pageWith(Change change) {
    PageOptions page;
    change(page);
    return page;
}

// The page of the web build that GRAINBOX_WEB_SITE names, in headless chromium or firefox at a
// viewport of that many CSS pixels at that device pixel ratio.
Desktop browserDesktop(const std::string& browser, ScreenSize cssViewport, double pixelRatio,
                       const PageOptions& page = {});

// The family's rows that offer everything in `needs`, for a behaviour's table.
std::vector<DesktopRow> desktopsOffering(Family family, unsigned needs);
// The family's row of that name, for the tests of what only it has.
DesktopRow desktopNamed(Family family, const std::string& name);

// A row prints as its name, in the tests' messages.
inline void PrintTo(const DesktopRow& row, std::ostream* out) {
    *out << familyName(row.family) << " desktop " << row.name;
}

// Test names end with the row's name.
struct DesktopName {
    template <class ParamInfo>
    std::string operator()(const ParamInfo& info) const {
        return info.param.name;
    }
};

// For a behaviour's table: each family's rows that offer everything in `needs`.
inline auto rowsOffering(unsigned needs) {
    return [needs](Family family) { return testing::ValuesIn(desktopsOffering(family, needs)); };
}

// Instantiates a behaviour once for each family, so that its tests are named
// FAMILY/SUITE.TEST/NAME: `values(family)` gives the family's parameters, `name` names each.
#define INSTANTIATE_ON_EVERY_FAMILY(suite, values, name)                     \
    INSTANTIATE_TEST_SUITE_P(X11, suite, values(Family::x11), name);         \
    INSTANTIATE_TEST_SUITE_P(Wayland, suite, values(Family::wayland), name); \
    INSTANTIATE_TEST_SUITE_P(Windows, suite, values(Family::windows), name); \
    INSTANTIATE_TEST_SUITE_P(Web, suite, values(Family::web), name)
