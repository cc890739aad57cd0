#pragma once
// A desktop driven through a program of its own, a driver, by lines on its standard input and
// output: mutter through D-Bus (mutter_driver.py), a browser through its remote protocol
// (browser_driver.mjs). Once its desktop is ready, a driver prints "ready WIDTH HEIGHT", the
// screen's size in the pixels that grab delivers, or "error MESSAGE" if it cannot start. Then
// each command line gets one answer line: "ok", "ok DATA" or "error MESSAGE". Coordinates are
// screen pixels from the top-left corner, also outside the screen.
//
//   environment        the variables a program started on the desktop needs, NAME=VALUE ...
//   grab PATH          the screen as a PNG file
//   move X Y           the pointer to (X, Y), which may have fractions
//   button down|up     the left button
//   key NAME CODE down|up
//                      a key by its place on the keyboard: as browsers name it (Digit0 to
//                      Digit3, Numpad0 to Numpad2, KeyW, KeyS) and its Linux input event code
//   close              the program's window closed as the user does (mutter: Alt+F4)
//   minimise, restore  the window minimised and brought back (a browser: its tab hidden)
//   quit               everything the driver started stopped; so do the end of its input and
//                      SIGTERM
//
// A browser's driver also has: open (the page opened: the program starts), fresh (a new page
// in place of the last, as in a browser just started), resize W H (the
// viewport), blur (the page loses the focus), text (the page's text outside the picture),
// console (the lines the page wrote to the console, joined by \n), requests (the addresses
// it asked for outside its origin) and frames N (returns once the browser has drawn N frames
// of the tab in front). Its minimise returns once the page's tab is hidden.

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

struct Driver {
    // Starts the driver and returns once it says that the desktop is ready, and how large its
    // screen is. Throws std::runtime_error when it says it cannot start, or says nothing.
    explicit Driver(const std::vector<std::string>& command);
    // Asks the driver to quit, and stops it if it does not.
    ~Driver();
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Sends the command and returns what the answer has after "ok". Throws std::runtime_error
    // on an error, or when no answer comes in time.
    std::string call(const std::string& command);

    int screenWidth = 0;
    int screenHeight = 0;

  private:
    std::string readLine(std::chrono::milliseconds timeout);

    pid_t pid = -1;
    int toDriver = -1;
    int fromDriver = -1;
    std::string unread;
};
