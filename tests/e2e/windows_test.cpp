// What only the Windows program does, run under Wine: a start from the desktop, where the
// program has no standard output at all.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "on_desktop.h"
#include "x_client.h"

namespace {

// Wine's start command with /unix starts the program as the desktop does, with no standard
// handles.
std::vector<std::string> startAsFromTheDesktop() {
    std::vector<std::string> command = programCommand(Family::windows);
    command.insert(command.end() - 1, {"start", "/wait", "/unix"});
    return command;
}

class StartedFromTheDesktop : public testing::TestWithParam<Family> {};

TEST_P(StartedFromTheDesktop, AStartupFailureShowsItsMessageInABoxUntilDismissed) {
    XServer server(xvfbCommand({}, Glx::disabled));
    XClient client(server.display);
    ChildProcess program(startAsFromTheDesktop(), {{"DISPLAY", server.display}});
    EXPECT_TRUE(waitUntil([&] { return client.findWindow("Grainbox") != 0; }, startTimeout))
        << "no box titled Grainbox appeared";
    EXPECT_TRUE(program.running()) << "the program ended with its box still to be read";
    client.key(XK_Return, true);
    client.key(XK_Return, false);
    EXPECT_EQ(program.waitForExit(startTimeout), 1);
}

INSTANTIATE_TEST_SUITE_P(Windows, StartedFromTheDesktop, testing::Values(Family::windows),
                         [](const auto&) { return std::string("Wine"); });

}  // namespace
