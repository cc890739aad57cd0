#include "x_server.h"

#include <poll.h>
#include <unistd.h>

#include <stdexcept>

#include "child_process.h"

namespace {

constexpr int readyTimeoutMs = 60'000;

// The server writes its display number and a line break to the descriptor once it accepts
// clients; an empty result means it never did.
std::string readDisplayNumber(int fd) {
    std::string number;
    pollfd ready = {fd, POLLIN, 0};
    char c = 0;
    while (poll(&ready, 1, readyTimeoutMs) == 1 && read(fd, &c, 1) == 1 && c != '\n') {
        number += c;
    }
    return c == '\n' ? number : std::string();
}

}  // namespace

std::vector<std::string> xvfbCommand(ScreenSize size, Glx glx) {
    const std::string screen = std::to_string(size.width) + "x" + std::to_string(size.height);
    std::vector<std::string> command = {"Xvfb", "-screen", "0", screen + "x24"};
    command.insert(command.end(), {"-nolisten", "tcp", "-noreset"});
    if (glx == Glx::disabled) {
        command.insert(command.end(), {"-extension", "GLX"});
    }
    return command;
}

// On a machine with a real console, the server must leave it alone: it shares the current
// virtual terminal instead of switching to one of its own. Its configuration adds no input
// devices, so it reads no real keyboard or mouse either.
std::vector<std::string> xorgCommand(const std::string& config, const std::string& logFile) {
    std::vector<std::string> command = {"Xorg", "-config", config, "-logfile", logFile};
    command.insert(command.end(), {"-nolisten", "tcp", "-noreset", "-sharevts", "-novtswitch"});
    return command;
}

XServer::XServer(std::vector<std::string> command) {
    Pipe ready;
    command.insert(command.end(), {"-displayfd", std::to_string(ready.writeEnd)});
    // The one descriptor of the test's that the server keeps.
    pid = spawn(command, {.silenced = true, .descriptors = {{ready.writeEnd, ready.writeEnd}}});
    ready.close(ready.writeEnd);
    const std::string number = readDisplayNumber(ready.readEnd);
    if (number.empty()) {
        stopGroup(pid);
        throw std::runtime_error(command.front() + " did not start");
    }
    display = ":" + number;
}

XServer::~XServer() {
    stopGroup(pid);
}
