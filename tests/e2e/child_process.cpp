#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "wait.h"

namespace {

constexpr auto stopTimeout = 10s;

std::system_error lastError(const std::string& what) {
    return {errno, std::generic_category(), what};
}

// The test's environment changed as `changes` says, as NAME=VALUE.
std::vector<std::string> environmentWith(const Environment& changes) {
    std::map<std::string, std::string> variables;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string variable = *entry;
        if (const std::size_t equals = variable.find('='); equals != std::string::npos) {
            variables.emplace(variable.substr(0, equals), variable.substr(equals + 1));
        }
    }
    for (const auto& [name, value] : changes) {
        if (value) {
            variables[name] = *value;
        } else {
            variables.erase(name);
        }
    }
    std::vector<std::string> listed;
    for (const auto& [name, value] : variables) {
        listed.push_back(name + "=" + value);
    }
    return listed;
}

// The strings as exec takes them: pointers to each, and a null pointer after the last.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& string : strings) {
        pointers.push_back(string.data());
    }
    pointers.push_back(nullptr);
    return pointers;
}

void check(int error, const std::string& what) {
    if (error != 0) {
        throw std::system_error(error, std::generic_category(), what);
    }
}

// What posix_spawn is to do in the child before it starts the program, freed when it goes.
struct SpawnSettings {
    explicit SpawnSettings(const ChildSetup& setup);
    ~SpawnSettings() {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSettings(const SpawnSettings&) = delete;
    SpawnSettings& operator=(const SpawnSettings&) = delete;
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
};

SpawnSettings::SpawnSettings(const ChildSetup& setup) {
    check(posix_spawn_file_actions_init(&actions), "posix_spawn_file_actions_init");
    check(posix_spawnattr_init(&attributes), "posix_spawnattr_init");
    if (setup.silenced) {
        check(posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0),
              "cannot silence the output");
        check(posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO),
              "cannot silence the errors");
    }
    // A copy of a descriptor onto itself keeps it open in the program: the copy is not closed
    // when the program starts, as the test's descriptors are.
    for (const auto& [child, test] : setup.descriptors) {
        check(test < 0 ? posix_spawn_file_actions_addclose(&actions, child)
                       : posix_spawn_file_actions_adddup2(&actions, test, child),
              "cannot pass descriptor " + std::to_string(test));
    }
    if (!setup.folder.empty()) {
        check(posix_spawn_file_actions_addchdir_np(&actions, setup.folder.c_str()),
              "cannot start in " + setup.folder);
    }
    // A shell starts programs with default signal actions and nothing blocked; the test's own
    // settings must not leak into what is measured.
    sigset_t every;
    sigfillset(&every);
    sigset_t none;
    sigemptyset(&none);
    check(posix_spawnattr_setsigdefault(&attributes, &every), "posix_spawnattr_setsigdefault");
    check(posix_spawnattr_setsigmask(&attributes, &none), "posix_spawnattr_setsigmask");
    check(posix_spawnattr_setpgroup(&attributes, 0), "posix_spawnattr_setpgroup");
    check(posix_spawnattr_setflags(
              &attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK),
          "posix_spawnattr_setflags");
}

// How the process ended, where it has; it stays unreaped, so that its pid, which is also its
// group's, names no other process or group.
std::optional<Ending> endingOf(pid_t pid) {
    siginfo_t info = {};
    if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) != 0 ||
        info.si_pid != pid) {
        return std::nullopt;
    }
    if (info.si_code == CLD_EXITED) {
        return Ending{info.si_status, std::nullopt};
    }
    return Ending{std::nullopt, info.si_status};
}

// Whether a process of the group runs. One that has ended and is not yet reaped does not: a
// daemon given to init may stay so, where init reaps nothing.
bool groupRuns(pid_t group) {
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
            continue;  // it has gone
        }
        // After the command name, which ends with the last parenthesis: the state, the parent's
        // pid and the group's.
        std::istringstream fields(line.substr(line.rfind(')') + 1));
        char state = 0;
        pid_t parent = 0;
        pid_t processGroup = 0;
        if (fields >> state >> parent >> processGroup && processGroup == group && state != 'Z' &&
            state != 'X') {
            return true;
        }
    }
    return false;
}

// Writes into the pipe until it holds no more.
void fill(int writeEnd) {
    const int flags = fcntl(writeEnd, F_GETFL);
    fcntl(writeEnd, F_SETFL, flags | O_NONBLOCK);
    const std::string chunk(4096, 'x');
    while (write(writeEnd, chunk.data(), chunk.size()) > 0) {
    }
    fcntl(writeEnd, F_SETFL, flags);
}

// A descriptor, closed when it goes.
struct OwnedDescriptor {
    explicit OwnedDescriptor(int descriptor) : fd(descriptor) {}
    ~OwnedDescriptor() {
        if (fd >= 0) {
            close(fd);
        }
    }
    OwnedDescriptor(const OwnedDescriptor&) = delete;
    OwnedDescriptor& operator=(const OwnedDescriptor&) = delete;
    const int fd;
};

// The file made anew, open for writing; -1 for no name.
int openForWriting(const std::string& path) {
    if (path.empty()) {
        return -1;
    }
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) {
        throw lastError("cannot write " + path);
    }
    return fd;
}

}  // namespace

// posix_spawn has no setting for the signal that a child gets when its parent dies: setpriv,
// which the child starts as, sets it and replaces itself with the program.
pid_t spawn(const std::vector<std::string>& arguments, const ChildSetup& setup) {
    std::vector<std::string> command = {"setpriv", "--pdeathsig", "KILL", "--"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    std::vector<std::string> environment = environmentWith(setup.environment);
    const SpawnSettings settings(setup);
    pid_t pid = -1;
    const int error =
        posix_spawnp(&pid, command.front().c_str(), &settings.actions, &settings.attributes,
                     pointersTo(command).data(), pointersTo(environment).data());
    check(error, "cannot start " + arguments.at(0) + ": posix_spawn failed");
    return pid;
}

// A pid of 0 or less is none that spawn started: minus it would signal init, the test's own
// group or every process there is.
void stopGroup(pid_t pid) {
    if (pid <= 0) {
        return;
    }
    const auto ended = [pid] { return !groupRuns(pid); };
    kill(-pid, SIGTERM);
    if (!waitUntil(ended, stopTimeout)) {
        kill(-pid, SIGKILL);
        waitUntil(ended, stopTimeout);
    }
    waitpid(pid, nullptr, 0);
}

bool awaitProcess(pid_t pid, std::chrono::milliseconds timeout) {
    if (pid <= 0) {
        return false;
    }
    const bool ended = waitUntil([pid] { return endingOf(pid).has_value(); }, timeout);
    stopGroup(pid);
    return ended;
}

Pipe::Pipe() {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        throw lastError("pipe failed");
    }
    readEnd = fds[0];
    writeEnd = fds[1];
}

Pipe::~Pipe() {
    close(readEnd);
    close(writeEnd);
}

int Pipe::take(int& end) {
    const int descriptor = end;
    end = -1;
    return descriptor;
}

void Pipe::close(int& end) {
    if (end >= 0) {
        ::close(end);
    }
    end = -1;
}

ChildProcess::ChildProcess(const std::vector<std::string>& arguments,
                           const Environment& environment, Output output,
                           const std::string& errorFile) {
    const OwnedDescriptor errors(openForWriting(errorFile));
    Pipe pipe;
    if (output == Output::readerGone) {
        pipe.close(pipe.readEnd);
    }
    if (output == Output::fullPipe) {
        fill(pipe.writeEnd);
    }
    ChildSetup setup = {.environment = environment};
    setup.descriptors.emplace_back(STDOUT_FILENO, output == Output::closed ? -1 : pipe.writeEnd);
    if (output == Output::withErrors) {
        setup.descriptors.emplace_back(STDERR_FILENO, pipe.writeEnd);
    } else if (errors.fd >= 0) {
        setup.descriptors.emplace_back(STDERR_FILENO, errors.fd);
    }
    pid = spawn(arguments, setup);
    (output == Output::fullPipe ? unreadFd : outputFd) = pipe.take(pipe.readEnd);
    if (outputFd >= 0) {
        fcntl(outputFd, F_SETFL, O_NONBLOCK);
    }
}

ChildProcess::~ChildProcess() {
    stopGroup(pid);
    for (const int descriptor : {outputFd, unreadFd}) {
        if (descriptor >= 0) {
            close(descriptor);
        }
    }
}

bool ChildProcess::running() {
    if (!ending && (ending = endingOf(pid))) {
        readAvailableOutput();
    }
    return !ending;
}

void ChildProcess::sendSignal(int signal) {
    if (running()) {
        kill(pid, signal);
    }
}

std::optional<Ending> ChildProcess::waitForEnd(std::chrono::milliseconds timeout) {
    waitUntil(
        [&] {
            readAvailableOutput();
            return !running();
        },
        timeout);
    return ending;
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
    const std::optional<Ending> ended = waitForEnd(timeout);
    return ended ? ended->exitStatus : std::nullopt;
}

const std::string& ChildProcess::output() {
    readAvailableOutput();
    return captured;
}

void ChildProcess::readAvailableOutput() {
    if (outputFd < 0) {
        return;
    }
    char chunk[4096];
    ssize_t count = 0;
    while ((count = read(outputFd, chunk, sizeof chunk)) > 0) {
        captured.append(chunk, static_cast<std::size_t>(count));
    }
}
