// The harness's own failure paths. When fork fails, the test must fail at once, and the
// cleanup must never signal or wait for a pid of 0 or less: run as root, kill(-1, ...) would
// reach every process on the machine. A screen without outputs has no mode, and asking for it
// leaks nothing. A crash that Wine reports fails the test, also after an exit status of 0.

#include <dlfcn.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include "no_outputs.h"
#include "on_desktop.h"
#include "x_client.h"

namespace {

int forksLeft = -1;                     // forks still allowed to succeed; -1 for no limit
std::vector<std::string> widePidCalls;  // kill and waitpid calls that named no single process

template <class Function>
Function next(const char* name) {
    return reinterpret_cast<Function>(dlsym(RTLD_NEXT, name));
}

std::string joined(const std::vector<std::string>& calls) {
    std::string text;
    for (const std::string& call : calls) {
        text += call + " ";
    }
    return text;
}

}  // namespace

// In this test program only, these stand in for the C library's own, which they call. A call
// with a wide pid is recorded and never passed on.
extern "C" pid_t fork() noexcept {
    if (forksLeft == 0) {
        errno = EAGAIN;
        return -1;
    }
    if (forksLeft > 0) {
        --forksLeft;
    }
    static const auto libraryFork = next<pid_t (*)()>("fork");
    return libraryFork();
}

extern "C" int kill(pid_t pid, int signal) noexcept {
    if (pid <= 0) {
        widePidCalls.push_back("kill(" + std::to_string(pid) + ", " + std::to_string(signal) + ")");
        return 0;
    }
    static const auto libraryKill = next<int (*)(pid_t, int)>("kill");
    return libraryKill(pid, signal);
}

extern "C" pid_t waitpid(pid_t pid, int* status, int options) {
    if (pid <= 0) {
        widePidCalls.push_back("waitpid(" + std::to_string(pid) + ")");
        errno = ECHILD;
        return -1;
    }
    static const auto libraryWaitpid = next<pid_t (*)(pid_t, int*, int)>("waitpid");
    return libraryWaitpid(pid, status, options);
}

namespace {

TEST(MonitorMode, OfAScreenWithoutOutputsIsNoneAndLeaksNothing) {
    XServer server;
    XClient client(server.display);
    noOutputs = true;
    const ScreenSize mode = client.monitorMode();
    noOutputs = false;
    EXPECT_EQ(mode, (ScreenSize{0, 0}));
    EXPECT_EQ(resourcesNotFreed, 0) << "screen resources asked for and never freed";
}

class ForkFailure : public testing::Test {
  protected:
    void TearDown() override {
        forksLeft = -1;
        EXPECT_TRUE(widePidCalls.empty()) << joined(widePidCalls);
        widePidCalls.clear();
    }
};

TEST_F(ForkFailure, StartingAProgramIsAnErrorAtOnce) {
    forksLeft = 0;
    EXPECT_THROW(ChildProcess({"true"}, {}), std::system_error);
}

TEST_F(ForkFailure, StartingAnXServerIsAnErrorAtOnce) {
    forksLeft = 0;
    EXPECT_THROW(XServer{}, std::system_error);
}

// The X server starts, the program cannot: start() says why, and stopping everything
// signals only the server.
class ProgramForkFailure : public OnDesktop {
  protected:
    void SetUp() override { startDesktop(desktopNamed(Family::x11, "Xvfb")); }
};

TEST_F(ProgramForkFailure, FailsTheStartAndSignalsNoOneElse) {
    forksLeft = 0;
    const testing::AssertionResult started = start();
    forksLeft = -1;
    EXPECT_FALSE(started);
    EXPECT_NE(std::string(started.message()).find("fork failed"), std::string::npos)
        << started.message();
    program.reset();
    desktop = {};
    EXPECT_TRUE(widePidCalls.empty()) << joined(widePidCalls);
    widePidCalls.clear();
}

// Wine reports a crashed thread on the program's standard error, and a thread that crashes as
// the program ends can be cut short by the exit with status 0 that the main thread has begun:
// the test fails all the same. A shell stands in for Wine, writing these lines there and
// ending with status 0.
struct WineErrors {
    std::string name;
    std::string written;
    std::string crash;  // the line reported as the crash, or none
};

void PrintTo(const WineErrors& errors, std::ostream* out) {
    *out << errors.name;
}

constexpr char pageFault[] =
    "wine: Unhandled page fault on execute access to 0000000259D937EA at address "
    "0000000259D937EA (thread 0134), starting debugger...";
constexpr char debuggerReport[] =
    "Unhandled exception: page fault on execute access to 0x0000000259d937ea in 64-bit code";
constexpr char illegalInstruction[] =
    "wine: Unhandled illegal instruction at address 0000000140001234 (thread 0024), starting "
    "debugger...";

class WineProgram : public testing::TestWithParam<WineErrors> {};

TEST_P(WineProgram, FailsWhereWineReportsACrashWhateverTheExitStatus) {
    const std::unique_ptr<Program> program = wineProgram(
        {"sh", "-c", "echo 'buffer.w=480 buffer.h=270'; printf %s \"$0\" >&2", GetParam().written},
        {}, Output::captured);
    ASSERT_EQ(program->process->waitForExit(10s), 0);
    const testing::AssertionResult noCrash = reportsNoCrash(*program);
    if (GetParam().crash.empty()) {
        EXPECT_TRUE(noCrash);
    } else {
        EXPECT_FALSE(noCrash);
        EXPECT_EQ(noCrash.message(), "the program crashed: " + GetParam().crash);
    }
    EXPECT_EQ(program->output(), "buffer.w=480 buffer.h=270\n");
}

INSTANTIATE_TEST_SUITE_P(
    Harness, WineProgram,
    testing::Values(
        WineErrors{"NothingWritten", "", ""},
        WineErrors{"OtherMessages",
                   "wine: configuration in L\"/tmp/prefix\" has been updated.\n0024:err:x11drv\n",
                   ""},
        WineErrors{"PageFaultAfterOtherLines",
                   std::string("0024:fixme:hid\n") + pageFault + "\n" + debuggerReport + "\n",
                   pageFault},
        WineErrors{"IllegalInstructionLastWithoutLineBreak", illegalInstruction,
                   illegalInstruction}),
    [](const auto& info) { return info.param.name; });

}  // namespace
