// The process layer on POSIX systems: descriptors, SIGPIPE and the end signals.

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <initializer_list>

#include "app/process.h"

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
