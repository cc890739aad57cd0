#include "x_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <stdexcept>
#include <vector>

#include "child_process.h"

namespace {

constexpr int readyTimeoutMs = 60'000;

[[noreturn]] void execServer(XServer::Glx glx, int displayFd) {
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int devNull = open("/dev/null", O_WRONLY);
    dup2(devNull, STDOUT_FILENO);
    dup2(devNull, STDERR_FILENO);
    const std::string fd = std::to_string(displayFd);
    std::vector<const char*> argv = {"Xvfb",         "-displayfd", fd.c_str(), "-screen", "0",
                                     "1920x1080x24", "-nolisten",  "tcp",      "-noreset"};
    if (glx == XServer::Glx::disabled) {
        argv.insert(argv.end(), {"-extension", "GLX"});
    }
    argv.push_back(nullptr);
    execvp(argv[0], const_cast<char* const*>(argv.data()));
    _exit(127);
}

// Xvfb writes its display number and a line break to the descriptor once it accepts clients.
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

XServer::XServer(Glx glx) {
    int fds[2];
    if (pipe(fds) != 0) {
        throw std::runtime_error("pipe failed");
    }
    fcntl(fds[0], F_SETFD, FD_CLOEXEC);
    pid = fork();
    if (pid == 0) {
        close(fds[0]);
        execServer(glx, fds[1]);
    }
    close(fds[1]);
    const std::string number = readDisplayNumber(fds[0]);
    close(fds[0]);
    if (number.empty()) {
        stopProcess(pid);
        throw std::runtime_error("Xvfb did not start (is the xvfb package installed?)");
    }
    display = ":" + number;
}

XServer::~XServer() {
    stopProcess(pid);
}
