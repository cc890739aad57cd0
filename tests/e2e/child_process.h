#pragma once
// Child processes of a test, each the first of a process group of its own with everything it
// starts: a server with its daemons, the program with what it starts. They are stopped as a
// group, also where a daemon has outlived the process that started it and been given to init,
// and reaped when dropped.

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// Variables to set in a child's environment, each to its value, or unset where it has none.
using Environment = std::map<std::string, std::optional<std::string>>;

// What a child gets besides its arguments.
struct ChildSetup {
    // Standard output and standard error go nowhere, for servers whose messages would only
    // clutter the test's output.
    bool silenced = false;
    // Each of the child's descriptors that is a copy of one of the test's, {child's, test's},
    // or that is closed where the test's is -1; applied after `silenced`.
    std::vector<std::pair<int, int>> descriptors = {};
    // The test's environment changed as it says.
    Environment environment = {};
    // The folder it starts in, where it is not the test's.
    std::string folder = {};
};

// Starts `arguments[0]` (searched in PATH) in a new process, the first of a new process group.
// The child starts with the default action for every signal and none blocked, as from a shell,
// and is killed when the test process dies. Throws std::system_error when the process cannot be
// made.
pid_t spawn(const std::vector<std::string>& arguments, const ChildSetup& setup = {});

// Sends SIGTERM to the group of the process that `spawn` started, then SIGKILL to what is left
// of it, if it does not end in time; returns once no process of the group runs, and reaps the
// one that `spawn` started.
void stopGroup(pid_t pid);
// Waits up to the timeout for the process that `spawn` started to end by itself, then stops
// what is left of its group. True when the process ended by itself.
bool awaitProcess(pid_t pid, std::chrono::milliseconds timeout);

// Both ends of a pipe, closed when it goes unless taken.
struct Pipe {
    Pipe();  // throws std::system_error when the pipe cannot be made
    ~Pipe();
    Pipe(const Pipe&) = delete;
    Pipe& operator=(const Pipe&) = delete;
    int take(int& end);  // the descriptor, no longer closed by the pipe
    void close(int& end);
    int readEnd = -1;
    int writeEnd = -1;
};

// How a process ended: the status it exited with, or the signal that ended it.
struct Ending {
    std::optional<int> exitStatus;
    std::optional<int> signal;
};

// What the child's standard output is.
enum class Output {
    captured,    // a pipe the test reads
    withErrors,  // the same pipe for standard error too
    closed,      // no descriptor 1 at all
    readerGone,  // a pipe whose reading end is already closed
    fullPipe,    // a pipe that is full, and whose reader reads nothing
};

struct ChildProcess {
    // Starts the program with its environment changed as `environment` says. Standard error
    // goes to the test's own, or where `errorFile` names a file, into that file, made anew.
    // When it goes, it stops the program's group, where the program runs or has ended.
    ChildProcess(const std::vector<std::string>& arguments, const Environment& environment,
                 Output output = Output::captured, const std::string& errorFile = "");
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // How the process ended, once it has within the timeout.
    std::optional<Ending> waitForEnd(std::chrono::milliseconds timeout);
    // The exit status once the process has exited within the timeout; nothing if it was
    // ended by a signal or is still running.
    std::optional<int> waitForExit(std::chrono::milliseconds timeout);
    bool running();
    // To the program alone, as `kill PID` sends it.
    void sendSignal(int signal);
    pid_t processId() const { return pid; }

    // Everything read from its standard output so far.
    const std::string& output();

  private:
    void readAvailableOutput();

    pid_t pid;
    int outputFd = -1;
    int unreadFd = -1;  // a full pipe's reading end, kept open
    std::string captured;
    std::optional<Ending> ending;  // seen, its process not yet reaped
};
