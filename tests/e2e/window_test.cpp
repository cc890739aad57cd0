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
