#pragma once
// A private X server on a free display, stopped when dropped.

#include <sys/types.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/scale/view.h"

struct ScreenSize {
    int width = windowWidth;
    int height = windowHeight;
    bool operator==(const ScreenSize&) const = default;
};

enum class Glx { enabled, disabled };

// Xvfb with one screen of the size, at depth 24.
std::vector<std::string> xvfbCommand(ScreenSize size = {}, Glx glx = Glx::enabled);

// Xorg with the dummy video driver and the given configuration, logging into `logFile`.
std::vector<std::string> xorgCommand(const std::string& config, const std::string& logFile);

struct XServer {
    // Starts the server command with "-displayfd" and a descriptor appended, and returns once
    // the server has written its display number there, that is once it accepts clients.
    explicit XServer(std::vector<std::string> command = xvfbCommand());
    ~XServer();
    XServer(const XServer&) = delete;
    XServer& operator=(const XServer&) = delete;

    std::string display;  // such as ":3"

  private:
    pid_t pid = -1;
};

// Test parameters print as their size.
inline void PrintTo(const ScreenSize& size, std::ostream* out) {
    *out << size.width << "x" << size.height;
}
