#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "wait.h"

namespace {

constexpr auto stopTimeout = 10s;

// A shell starts programs with default signal actions and nothing blocked; the test's own
// settings must not leak into what is measured.
void resetSignals() {
    for (int signal = 1; signal < NSIG; ++signal) {
        ::signal(signal, SIG_DFL);
    }
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
}

[[noreturn]] void execInChild(const std::vector<std::string>& arguments,
                              const std::function<void()>& prepare) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a crashed test
    resetSignals();
    prepare();
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

Ending endingOf(int waitStatus) {
    if (WIFEXITED(waitStatus)) {
        return {WEXITSTATUS(waitStatus), std::nullopt};
    }
    return {std::nullopt, WTERMSIG(waitStatus)};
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

std::system_error lastError(const std::string& what) {
    return {errno, std::generic_category(), what};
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

pid_t spawn(const std::vector<std::string>& arguments, const std::function<void()>& prepare) {
    const pid_t pid = fork();
    if (pid < 0) {
        throw lastError("cannot start " + arguments.at(0) + ": fork failed");
    }
    if (pid == 0) {
        execInChild(arguments, prepare);
    }
    return pid;
}

void silenceOutput() {
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
}

void applyEnvironment(const Environment& environment) {
    for (const auto& [name, value] : environment) {
        if (value) {
            setenv(name.c_str(), value->c_str(), 1);
        } else {
            unsetenv(name.c_str());
        }
    }
}

// A pid of 0 or less would signal a whole process group, or every process there is.
void stopProcess(pid_t pid) {
    if (pid <= 0) {
        return;
    }
    kill(pid, SIGTERM);
    if (!waitUntil([pid] { return waitpid(pid, nullptr, WNOHANG) == pid; }, stopTimeout)) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
}

bool awaitProcess(pid_t pid, std::chrono::milliseconds timeout) {
    if (pid <= 0) {
        return false;
    }
    if (waitUntil([pid] { return waitpid(pid, nullptr, WNOHANG) == pid; }, timeout)) {
        return true;
    }
    stopProcess(pid);
    return false;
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
    pid = spawn(arguments, [&] {
        if (output == Output::closed) {
            ::close(STDOUT_FILENO);
        } else {
            dup2(pipe.writeEnd, STDOUT_FILENO);
        }
        if (output == Output::withErrors) {
            dup2(pipe.writeEnd, STDERR_FILENO);
        } else if (errors.fd >= 0) {
            dup2(errors.fd, STDERR_FILENO);
        }
        applyEnvironment(environment);
    });
    (output == Output::fullPipe ? unreadFd : outputFd) = pipe.take(pipe.readEnd);
    if (outputFd >= 0) {
        fcntl(outputFd, F_SETFL, O_NONBLOCK);
    }
}

ChildProcess::~ChildProcess() {
    if (running()) {
        stopProcess(pid);
    }
    for (const int descriptor : {outputFd, unreadFd}) {
        if (descriptor >= 0) {
            close(descriptor);
        }
    }
}

bool ChildProcess::running() {
    if (waitStatus) {
        return false;
    }
    int status = 0;
    if (waitpid(pid, &status, WNOHANG) == pid) {
        waitStatus = status;
        readAvailableOutput();
        return false;
    }
    return true;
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
    if (!waitStatus) {
        return std::nullopt;
    }
    return endingOf(*waitStatus);
}

std::optional<int> ChildProcess::waitForExit(std::chrono::milliseconds timeout) {
    const std::optional<Ending> ending = waitForEnd(timeout);
    return ending ? ending->exitStatus : std::nullopt;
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
