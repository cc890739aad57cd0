#pragma once
// A desktop driven through a program of its own, a driver, by lines on its standard input and
// output: mutter through D-Bus, a browser through its remote protocol. Each command gets one
// answer, "ok", "ok DATA" or "error MESSAGE"; the commands are listed in mutter_driver.py.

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
