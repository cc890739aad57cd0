// Starting, showing the first frame and closing, as a user does it.

#include <gtest/gtest.h>

#include "expected_frame.h"
#include "grainbox_run.h"

namespace {

class FirstFrame : public GrainboxTest,
                   public testing::WithParamInterface<std::vector<std::string>> {};

TEST_P(FirstFrame, ShowsTheInitialSceneAndEndsWithStatusZeroWhenClosed) {
    start(GetParam());
    EXPECT_TRUE(screenBecomes(initialScreen()));
    // The help line at four-fold zoom: 224 white pixels become 16 each, from (32, 32) on.
    const Screenshot shot = client->grab();
    int white = 0;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            white += shot.at(x, y) == Rgb{255, 255, 255} ? 1 : 0;
        }
    }
    EXPECT_EQ(white, 224 * 16);
    EXPECT_EQ(shot.at(36, 32), (Rgb{255, 255, 255}));  // the top of the 1
    EXPECT_EQ(shot.at(120, 200), stoneColour);         // the middle of the bar
    EXPECT_EQ(program->output(), sizeLine);
    EXPECT_TRUE(closesWithStatusZero());
    EXPECT_EQ(program->output(), sizeLine);
}

INSTANTIATE_TEST_SUITE_P(CommandLines, FirstFrame,
                         testing::Values(std::vector<std::string>{},
                                         std::vector<std::string>{"--help", "-x", "world.dat"}),
                         [](const auto& info) {
                             return info.param.empty() ? "NoArguments" : "ArgumentsIgnored";
                         });

TEST(StartupFailure, WithoutADisplayReportsThatGlfwCannotStart) {
    ChildProcess program({grainboxBinary()}, "");
    EXPECT_EQ(program.waitForExit(startTimeout), 1);
    EXPECT_EQ(program.output(), "failed to init glfw\n");
}

TEST(StartupFailure, WithoutGlxReportsThatTheWindowCannotBeCreated) {
    XServer server(XServer::Glx::disabled);
    ChildProcess program({grainboxBinary()}, server.display);
    EXPECT_EQ(program.waitForExit(startTimeout), 1);
    EXPECT_EQ(program.output(), "GLFW window creation failed\n");
}

}  // namespace
