// Starting, showing the first frame and closing, as a user does it.

#include <gtest/gtest.h>

#include "expected_frame.h"
#include "grainbox_run.h"

namespace {

// The parameter is the argument list passed to start(). Both lists below must give the same
// picture, output and exit status, so the program has to ignore its arguments.
class FirstFrame : public GrainboxTest,
                   public testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(FirstFrame, ShowsTheInitialSceneAndEndsWithStatusZeroWhenClosed) {
    ASSERT_TRUE(start(GetParam()));
    EXPECT_TRUE(screenBecomes(initialPicture()));
    // The help line at four-fold zoom: 224 white pixels become 16 each, from (32, 32) on.
    const Screenshot shot = client->grab();
    // Counting over the whole screenshot also catches white outside the help line: at zoom 4 the
    // sum must be 224 * 16 = 3584.
    int whitePixels = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            whitePixels += shot.at(x, y) == white ? 1 : 0;
        }
    }
    EXPECT_EQ(whitePixels, 224 * zoom * zoom);
    // Screen positions are buffer positions times the zoom: (36, 32) comes from (9, 8) and (120,
    // 200) from (30, 50).
    EXPECT_EQ(shot.at(36, 32), white);          // the top of the 1
    EXPECT_EQ(shot.at(120, 200), stoneColour);  // the middle of the bar
    EXPECT_EQ(program->output(), sizeLine);
    EXPECT_TRUE(closesWithStatusZero());
    // Compared again after the exit, so that anything printed while closing fails the test.
    EXPECT_EQ(program->output(), sizeLine);
}

INSTANTIATE_TEST_SUITE_P(CommandLines, FirstFrame,
                         testing::Values(std::vector<std::string>{},
                                         std::vector<std::string>{"--help", "-x", "world.dat"}),
                         [](const auto& info) {
                             return info.param.empty() ? "NoArguments" : "ArgumentsIgnored";
                         });

TEST(StartupFailure, WithoutADisplayReportsThatGlfwCannotStart) {
    ChildProcess program(grainboxCommand(), "");
    EXPECT_EQ(program.waitForExit(startTimeout), 1);
    EXPECT_EQ(program.output(), "failed to init glfw\n");
}

// The server takes connections, so the program gets further than in the test above and stops at
// the window, whose OpenGL context needs GLX.
TEST(StartupFailure, WithoutGlxReportsThatTheWindowCannotBeCreated) {
    XServer server(xvfbCommand({}, Glx::disabled));
    ChildProcess program(grainboxCommand(), server.display);
    EXPECT_EQ(program.waitForExit(startTimeout), 1);
    EXPECT_EQ(program.output(), "GLFW window creation failed\n");
}

}  // namespace
