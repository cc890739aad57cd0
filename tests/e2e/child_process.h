#pragma once
// Child processes of a test: started with a checked fork, stopped and reaped when dropped.

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Starts `arguments[0]` (searched in PATH) in a new process, running `prepare` in the child
// first. The child starts with the default action for every signal, as from a shell, and is
// killed when the test process dies. Throws std::system_error when the process cannot be made.
pid_t spawn(const std::vector<std::string>& arguments, const std::function<void()>& prepare);

// Sends SIGTERM, then SIGKILL if the process does not end in time, and reaps it.
void stopProcess(pid_t pid);

// How a process ended: the status it exited with, or the signal that ended it.
struct Ending {
    std::optional<int> exitStatus;
    std::optional<int> signal;
};

// What the child's standard output is.
enum class Output {
    captured,    // a pipe the test reads
    closed,      // no descriptor 1 at all
    readerGone,  // a pipe whose reading end is already closed
};

struct ChildProcess {
    // Starts the program with DISPLAY set to `display`, or unset when it is empty. Standard
    // error goes to the test's own.
    ChildProcess(const std::vector<std::string>& arguments, const std::string& display,
                 Output output = Output::captured);
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // How the process ended, once it has within the timeout.
    std::optional<Ending> waitForEnd(std::chrono::seconds timeout);
    // The exit status once the process has exited within the timeout; nothing if it was
    // ended by a signal or is still running.
    std::optional<int> waitForExit(std::chrono::seconds timeout);
    bool running();
    void sendSignal(int signal);
    pid_t processId() const { return pid; }

    // Everything read from its standard output so far.
    const std::string& output();

  private:
    void readAvailableOutput();

    pid_t pid;
    int outputFd = -1;
    std::string captured;
    std::optional<int> waitStatus;
};
