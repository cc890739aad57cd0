#include "child_process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto pollInterval = std::chrono::milliseconds(20);

[[noreturn]] void execInChild(const std::vector<std::string>& arguments, const std::string& display,
                              int outputFd) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);  // never outlive a crashed test
    dup2(outputFd, STDOUT_FILENO);
    if (display.empty()) {
        unsetenv("DISPLAY");
    } else {
        setenv("DISPLAY", display.c_str(), 1);
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);
    execvp(argv[0], argv.data());
    _exit(127);
}

std::optional<int> exitStatusOf(int waitStatus) {
    if (WIFEXITED(waitStatus)) {
        return WEXITSTATUS(waitStatus);
    }
    return std::nullopt;
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments, const std::string& display) {
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe failed");
    }
    pid = fork();
    if (pid == 0) {
        execInChild(arguments, display, fds[1]);
    }
    close(fds[1]);
    outputFd = fds[0];
    fcntl(outputFd, F_SETFL, O_NONBLOCK);
}

ChildProcess::~ChildProcess() {
    if (!status && running()) {
        stopProcess(pid);
    }
    close(outputFd);
}

bool ChildProcess::running() {
    if (status) {
        return false;
    }
    int waitStatus = 0;
    if (waitpid(pid, &waitStatus, WNOHANG) == pid) {
        status = waitStatus;
        readAvailableOutput();
        return false;
    }
    return true;
}

std::optional<int> ChildProcess::waitForExit(std::chrono::seconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (running() && Clock::now() < deadline) {
        readAvailableOutput();
        std::this_thread::sleep_for(pollInterval);
    }
    if (!status) {
        return std::nullopt;
    }
    return exitStatusOf(*status);
}

const std::string& ChildProcess::output() {
    readAvailableOutput();
    return captured;
}

void ChildProcess::readAvailableOutput() {
    char chunk[4096];
    ssize_t count = 0;
    while ((count = read(outputFd, chunk, sizeof chunk)) > 0) {
        captured.append(chunk, static_cast<std::size_t>(count));
    }
}

void stopProcess(pid_t pid) {
    kill(pid, SIGTERM);
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            return;
        }
        std::this_thread::sleep_for(pollInterval);
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}
