#pragma once
// A private headless weston, a Wayland compositor with one output and no input devices, for
// native Wayland clients; stopped, with its runtime folder removed, when dropped.

#include <sys/types.h>

#include <chrono>
#include <string>

#include "child_process.h"
#include "image.h"

struct WestonOutput {
    int width = 1920;  // in logical units, as weston counts its output
    int height = 1080;
    int scale = 1;
    // Seconds without input after which weston blanks the output and stops repainting; 0 never.
    int idleSeconds = 0;
};

struct Weston {
    // Starts weston in a runtime folder of its own; returns once it takes clients.
    explicit Weston(WestonOutput output);
    ~Weston();
    Weston(const Weston&) = delete;
    Weston& operator=(const Weston&) = delete;

    // What a program needs in its environment to connect: the socket and the runtime folder,
    // and no X display to fall back to.
    Environment environment() const;
    // The output as weston-screenshooter saves it, in pixels; empty when it saved nothing
    // within the timeout, as when the output has stopped repainting.
    Image grab(std::chrono::milliseconds timeout = std::chrono::seconds(30));

  private:
    std::string runtimeFolder;
    pid_t pid = -1;
};
