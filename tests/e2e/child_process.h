#pragma once
// A child process with its standard output captured, killed if still running when dropped.

#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

struct ChildProcess {
    // Starts `arguments[0]` (searched in PATH) with DISPLAY set to `display`, or unset
    // when `display` is empty. Standard error goes to the test's own.
    ChildProcess(const std::vector<std::string>& arguments, const std::string& display);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // The exit status once the process has ended within the timeout; nothing if it was
    // killed by a signal or is still running.
    std::optional<int> waitForExit(std::chrono::seconds timeout);
    bool running();

    // Everything read from its standard output so far.
    const std::string& output();

    pid_t pid = -1;

  private:
    void readAvailableOutput();

    int outputFd = -1;
    std::string captured;
    std::optional<int> status;
};

// Sends SIGTERM, then SIGKILL if the process does not end in time, and reaps it.
void stopProcess(pid_t pid);
