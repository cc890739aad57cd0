// Preloaded into a GLFW program under X11, counts its buffer swaps and writes to standard error,
// once, over the MEASURE_SECONDS (8 unless set) that follow two seconds of warming up: the frames
// a second, and per frame the X requests the program sent and its calls of writev, poll and
// recvmsg, the system calls through which the X library sends requests and waits for replies.

#include <dlfcn.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/uio.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>

struct GLFWwindow;
struct xcb_connection_t;

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto warmUp = std::chrono::seconds(2);

std::atomic<long> writevCalls{0}, pollCalls{0}, recvmsgCalls{0};

template <class Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

double measureSeconds() {
    const char* value = std::getenv("MEASURE_SECONDS");
    return value != nullptr ? std::atof(value) : 8.0;
}

// The number of X requests sent so far, as the sequence number of one more that does nothing.
long requestsSent() {
    struct Cookie {
        unsigned int sequence;
    };
    using GetDisplay = void* (*)();
    using GetConnection = xcb_connection_t* (*)(void*);
    using NoOperation = Cookie (*)(xcb_connection_t*);
    dlopen("libX11-xcb.so.1", RTLD_LAZY | RTLD_GLOBAL);
    const auto display = reinterpret_cast<GetDisplay>(dlsym(RTLD_DEFAULT, "glfwGetX11Display"));
    const auto connection =
        reinterpret_cast<GetConnection>(dlsym(RTLD_DEFAULT, "XGetXCBConnection"));
    const auto noOperation = reinterpret_cast<NoOperation>(dlsym(RTLD_DEFAULT, "xcb_no_operation"));
    if (display == nullptr || connection == nullptr || noOperation == nullptr ||
        display() == nullptr) {
        return 0;
    }
    return noOperation(connection(display())).sequence;
}

struct Counts {
    long requests, writev, poll, recvmsg;
};

Counts countsNow() {
    return {requestsSent(), writevCalls, pollCalls, recvmsgCalls};
}

}  // namespace

extern "C" ssize_t writev(int fd, const iovec* vectors, int count) {
    static const auto real = next<ssize_t (*)(int, const iovec*, int)>("writev");
    ++writevCalls;
    return real(fd, vectors, count);
}

extern "C" int poll(pollfd* fds, nfds_t count, int timeout) {
    static const auto real = next<int (*)(pollfd*, nfds_t, int)>("poll");
    ++pollCalls;
    return real(fds, count, timeout);
}

extern "C" ssize_t recvmsg(int fd, msghdr* message, int flags) {
    static const auto real = next<ssize_t (*)(int, msghdr*, int)>("recvmsg");
    ++recvmsgCalls;
    return real(fd, message, flags);
}

extern "C" void glfwSwapBuffers(GLFWwindow* window) {
    static const auto real = next<void (*)(GLFWwindow*)>("glfwSwapBuffers");
    static const Clock::time_point firstSwap = Clock::now();
    static Clock::time_point start;
    static Counts atStart{};
    static long swaps = -1;
    static bool reported = false;
    real(window);
    const Clock::time_point now = Clock::now();
    if (reported || now - firstSwap < warmUp) {
        return;
    }
    if (swaps < 0) {
        start = now;
        atStart = countsNow();
    }
    ++swaps;
    const double seconds = std::chrono::duration<double>(now - start).count();
    if (seconds < measureSeconds()) {
        return;
    }
    const Counts atEnd = countsNow();
    // Less the no-operation request that the count at the start sent.
    const auto perFrame = [&](long counted) { return double(counted) / double(swaps); };
    std::fprintf(stderr,
                 "frames=%ld seconds=%.3f fps=%.2f requests/frame=%.2f writev/frame=%.2f "
                 "poll/frame=%.2f recvmsg/frame=%.2f\n",
                 swaps, seconds, double(swaps) / seconds,
                 perFrame(atEnd.requests - atStart.requests - 1),
                 perFrame(atEnd.writev - atStart.writev), perFrame(atEnd.poll - atStart.poll),
                 perFrame(atEnd.recvmsg - atStart.recvmsg));
    reported = true;
}
