// What only the Windows program does, run under Wine: a start from the desktop, where the
// program has no standard output at all.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "grainbox_run.h"

namespace {

bool testingAWindowsProgram() {
    const std::string binary = grainboxBinary();
    return binary.size() > 4 && binary.compare(binary.size() - 4, 4, ".exe") == 0;
}

// Wine's start command with /unix starts the program as the desktop does, with no standard
// handles.
std::vector<std::string> startAsFromTheDesktop() {
    std::vector<std::string> command = grainboxCommand();
    command.insert(command.end() - 1, {"start", "/wait", "/unix"});
    return command;
}

TEST(StartedFromTheDesktop, AStartupFailureShowsItsMessageInABoxUntilDismissed) {
    if (!testingAWindowsProgram()) {
        GTEST_SKIP() << "only a Windows program shows a message box";
    }
    XServer server(xvfbCommand({}, Glx::disabled));
    XClient client(server.display);
    ChildProcess program(startAsFromTheDesktop(), server.display);
    EXPECT_TRUE(waitUntil([&] { return client.findWindow("Grainbox") != 0; }, startTimeout))
        << "no box titled Grainbox appeared";
    EXPECT_TRUE(program.running()) << "the program ended with its box still to be read";
    client.tapKey(XK_Return);
    EXPECT_EQ(program.waitForExit(startTimeout), 1);
}

}  // namespace
