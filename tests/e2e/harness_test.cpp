// The harness's own failure paths. When a process cannot be made, the test must fail at once,
// and the cleanup must never signal or wait for a pid of 0 or less, nor the group of one: run as
// root, kill(-1, ...) would reach every process on the machine. A screen without outputs has no
// mode, and asking for it leaks nothing. A crash that Wine reports fails the test, also after an
// exit status of 0.

#include <dlfcn.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>
#include <vector>

#include "driver.h"
#include "no_outputs.h"
#include "on_desktop.h"
#include "x_client.h"

namespace {

int spawnsLeft = -1;                    // spawns still allowed to succeed; -1 for no limit
std::vector<std::string> widePidCalls;  // kill and wait calls that named no process the harness
                                        // made, nor its group

// Every process there is (-1), the test's own group (0, or minus its number), or init (1, which
// is minus a pid of -1).
bool wide(pid_t pid) {
    return pid == -1 || pid == 0 || pid == 1 || pid == -getpgrp();
}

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
extern "C" int posix_spawnp(pid_t* pid, const char* file, const posix_spawn_file_actions_t* actions,
                            const posix_spawnattr_t* attributes, char* const argv[],
                            char* const envp[]) {
    if (spawnsLeft == 0) {
        return EAGAIN;
    }
    if (spawnsLeft > 0) {
        --spawnsLeft;
    }
    static const auto librarySpawn =
        next<int (*)(pid_t*, const char*, const posix_spawn_file_actions_t*,
                     const posix_spawnattr_t*, char* const[], char* const[])>("posix_spawnp");
    return librarySpawn(pid, file, actions, attributes, argv, envp);
}

extern "C" int kill(pid_t pid, int signal) noexcept {
    if (wide(pid)) {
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

extern "C" int waitid(idtype_t type, id_t id, siginfo_t* info, int options) {
    if (type != P_PID || static_cast<pid_t>(id) <= 0) {
        widePidCalls.push_back("waitid(" + std::to_string(type) + ", " + std::to_string(id) + ")");
        errno = EINVAL;
        return -1;
    }
    static const auto libraryWaitid = next<int (*)(idtype_t, id_t, siginfo_t*, int)>("waitid");
    return libraryWaitid(type, id, info, options);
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

class SpawnFailure : public testing::Test {
  protected:
    void TearDown() override {
        spawnsLeft = -1;
        EXPECT_TRUE(widePidCalls.empty()) << joined(widePidCalls);
        widePidCalls.clear();
    }
};

TEST_F(SpawnFailure, StartingAProgramIsAnErrorAtOnce) {
    spawnsLeft = 0;
    EXPECT_THROW(ChildProcess({"true"}, {}), std::system_error);
}

TEST_F(SpawnFailure, StartingAnXServerIsAnErrorAtOnce) {
    spawnsLeft = 0;
    EXPECT_THROW(XServer{}, std::system_error);
}

// The X server starts, the program cannot: start() says why, and stopping everything
// signals only the server.
class ProgramSpawnFailure : public OnDesktop {
  protected:
    void SetUp() override { startDesktop(desktopNamed(Family::x11, "Xvfb")); }
};

TEST_F(ProgramSpawnFailure, FailsTheStartAndSignalsNoOneElse) {
    spawnsLeft = 0;
    const testing::AssertionResult started = start();
    spawnsLeft = -1;
    EXPECT_FALSE(started);
    EXPECT_NE(std::string(started.message()).find("posix_spawn failed"), std::string::npos)
        << started.message();
    program.reset();
    desktop = {};
    EXPECT_TRUE(widePidCalls.empty()) << joined(widePidCalls);
    widePidCalls.clear();
}

// A desktop's servers start daemons that outlive the process that started them, given to init:
// Wine's server, pipewire, dbus. A shell stands in for each server, a sleep that it starts for a
// daemon; the sleep is given to init at once and writes its pid into a file. Stopping the server
// as its desktop does ends the daemon too, also where the server or the program has ended first.
struct StandIn {
    std::string name;
    std::string daemonSetup;  // what the daemon does first, before it writes its pid
    // Starts the stand-in whose shell first runs `start`; the stand-in stops when dropped.
    std::function<std::shared_ptr<void>(const std::string& start)> run;
};

void PrintTo(const StandIn& standIn, std::ostream* out) {
    *out << standIn.name;
}

// The process's state as /proc tells it ('S' sleeping, 'Z' ended and not reaped, ...), or
// nothing where there is no such process.
std::optional<char> processState(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    if (!std::getline(stat, line) || line.rfind(')') == std::string::npos) {
        return std::nullopt;
    }
    return line.at(line.rfind(')') + 2);
}

bool runs(pid_t pid) {
    const std::optional<char> state = processState(pid);
    return state && *state != 'Z' && *state != 'X';
}

// The pid once the file holds it on a line of its own; 0 if it does not in time.
pid_t pidWrittenTo(const std::filesystem::path& file) {
    pid_t pid = 0;
    waitUntil(
        [&] {
            std::ifstream written(file);
            std::string line;
            return std::getline(written, line) && written.good() && (pid = std::stoi(line)) > 0;
        },
        10s);
    return pid;
}

class ServerDaemons : public testing::TestWithParam<StandIn> {};

TEST_P(ServerDaemons, EndWithTheServer) {
    const std::filesystem::path pidFile =
        std::filesystem::temp_directory_path() /
        ("grainbox-daemon-" + std::to_string(getpid()) + "-" + GetParam().name);
    std::filesystem::remove(pidFile);
    const std::string daemonScript =
        GetParam().daemonSetup + "echo $$ >" + pidFile.string() + "; exec sleep 300";
    std::shared_ptr<void> server = GetParam().run("(sh -c '" + daemonScript + "' &); ");
    const pid_t daemon = pidWrittenTo(pidFile);
    std::filesystem::remove(pidFile);
    ASSERT_GT(daemon, 0) << "the stand-in started no daemon";
    EXPECT_TRUE(runs(daemon)) << "the daemon did not outlive its parent";
    server.reset();
    if (runs(daemon)) {
        ADD_FAILURE() << "the daemon " << daemon << " outlived its server";
        kill(daemon, SIGKILL);
    }
}

std::shared_ptr<void> standInXServer(const std::string& start) {
    // The server writes a display number to the descriptor that follows "-displayfd".
    return std::make_shared<XServer>(
        std::vector<std::string>{"sh", "-c", start + "echo 99 >&\"$2\"; exec sleep 300", "sh"});
}

std::shared_ptr<void> standInDriver(const std::string& start) {
    return std::make_shared<Driver>(std::vector<std::string>{
        "sh", "-c",
        start + "echo ready 1 1; while read command; do echo ok; [ \"$command\" != quit ] || exit; "
                "done"});
}

std::shared_ptr<void> standInProgram(const std::string& start) {
    return std::make_shared<ChildProcess>(
        std::vector<std::string>{"sh", "-c", start + "exec sleep 300"}, Environment{});
}

std::shared_ptr<void> standInProgramThatEnded(const std::string& start) {
    auto program = std::make_shared<ChildProcess>(
        std::vector<std::string>{"sh", "-c", start + "exit 0"}, Environment{});
    EXPECT_EQ(program->waitForExit(10s), 0);
    return program;
}

INSTANTIATE_TEST_SUITE_P(Harness, ServerDaemons,
                         testing::Values(StandIn{"XServer", "", standInXServer},
                                         StandIn{"DriverThatQuits", "", standInDriver},
                                         StandIn{"Program", "", standInProgram},
                                         StandIn{"ProgramThatEnded", "", standInProgramThatEnded},
                                         StandIn{"ProgramWithADaemonThatIgnoresSigterm",
                                                 "trap \"\" TERM; ", standInProgram}),
                         [](const auto& info) { return info.param.name; });

// A child never outlives a test that crashed: a process forked here stands in for the test, and
// dies once its child runs the program.
TEST(SpawnedProcess, IsKilledWhenTheTestDies) {
    Pipe started;
    const pid_t test = fork();
    ASSERT_GE(test, 0);
    if (test == 0) {
        const pid_t child = spawn({"sleep", "300"});
        waitUntil(
            [&] {
                std::ifstream name("/proc/" + std::to_string(child) + "/comm");
                std::string line;
                return std::getline(name, line) && line == "sleep";
            },
            10s);
        const bool written = write(started.writeEnd, &child, sizeof child) == sizeof child;
        _exit(written ? 0 : 1);
    }
    pid_t child = 0;
    started.close(started.writeEnd);
    const bool read = ::read(started.readEnd, &child, sizeof child) == sizeof child;
    waitpid(test, nullptr, 0);
    ASSERT_TRUE(read) << "the stand-in for the test started nothing";
    if (!waitUntil([&] { return !runs(child); }, 10s)) {
        ADD_FAILURE() << "the child outlived the test";
        kill(child, SIGKILL);
    }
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
