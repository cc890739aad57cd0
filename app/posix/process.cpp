// The process layer on a POSIX system: descriptors, SIGPIPE and the end signals. It needs of its
// operating system's folder the call of posix/process.h.
#include "app/posix/process.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

#include "app/platform.h"

namespace {

volatile std::sig_atomic_t receivedSignal = 0;

extern "C" void noteEndSignal(int signal) {
    receivedSignal = signal;
}

void keepStandardDescriptorsOpen() {
    for (int descriptor = 0; descriptor <= 2; ++descriptor) {
        if (fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // The lower descriptors are open, so this one is the lowest free number.
        const int opened = open("/dev/null", O_RDWR);
        if (opened > descriptor) {
            dup2(opened, descriptor);
            close(opened);
        }
    }
}

// A pipe that is full and that nobody reads would hold the first write, the size line, for as
// long as it stays so: no frame, no close, and no end signal would end the program, since the
// write starts again after the signal's handler. Standard output on a pipe therefore gets an
// open file description of its own, which does not wait (the one it shares with the program
// that started Grainbox stays as it was); a write that does not fit is dropped.
void neverWaitOnOutput() {
    struct stat output = {};
    if (fstat(STDOUT_FILENO, &output) != 0 || !S_ISFIFO(output.st_mode)) {
        return;
    }
    const int own = openStandardOutputAnew(O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (own >= 0) {
        dup2(own, STDOUT_FILENO);
        close(own);
    }
}

void ignoreBrokenPipes() {
    std::signal(SIGPIPE, SIG_IGN);
}

void catchEndSignals() {
    struct sigaction action = {};
    action.sa_handler = noteEndSignal;
    action.sa_flags = SA_RESTART | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        sigaction(signal, &action, nullptr);
    }
}

}  // namespace

void startProcess() {
    keepStandardDescriptorsOpen();
    neverWaitOnOutput();
    ignoreBrokenPipes();
    catchEndSignals();
}

bool endSignalReceived() {
    return receivedSignal != 0;
}

void endProcess() {
    const int signal = receivedSignal;
    if (signal == 0) {
        return;
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

// A terminal, a pipe or a file is always given, or the descriptor is /dev/null on purpose.
void showWhereOutputIsUnseen(const std::string&) {}
