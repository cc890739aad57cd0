// Starting, showing the first frame and closing, as a user does it, on every desktop.

#include <gtest/gtest.h>

#include "on_desktop.h"

namespace {

int whitePixels(const Image& image) {
    int count = 0;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            count += image.at(x, y) == white ? 1 : 0;
        }
    }
    return count;
}

// The picture from the window's top-left corner at four screen units a cell, the clear grey
// wherever the window reaches beyond it, and the size line; closed, the program ends with 0.
class FirstFrame : public OnEachDesktop {};

TEST_P(FirstFrame, ShowsTheInitialSceneFromTheTopLeft) {
    ASSERT_TRUE(start());
    // As much of it as the window holds.
    const Image picture =
        topLeftPart(expectedFirstFrame(row.scale), row.window.width, row.window.height);
    EXPECT_TRUE(screenBecomes(picture));
    const Screenshot screen = grab();
    // The help line: 224 white pixels of the buffer, each a block of cells' pixels.
    EXPECT_EQ(whitePixels(screen.image), 224 * screen.cellPixels * screen.cellPixels);
    const int unit = row.scale;                               // screen pixels per window unit
    EXPECT_EQ(screen.image.at(36 * unit, 32 * unit), white);  // the top of the 1
    EXPECT_EQ(screen.image.at(120 * unit, 200 * unit), stoneColour);  // the middle of the bar
    if (row.window.width > picture.width) {
        EXPECT_PRED1(isClearGrey, screen.image.at(picture.width, 0))
            << screen.image.at(picture.width, 0);
        EXPECT_PRED1(isClearGrey, screen.image.at(row.window.width - 1, row.window.height - 1));
    }
    if (row.window.height > picture.height) {
        EXPECT_PRED1(isClearGrey, screen.image.at(0, picture.height))
            << screen.image.at(0, picture.height);
    }
    EXPECT_EQ(program->output(), sizeLine);
    if (row.offers & browser) {
        EXPECT_EQ(desktop.foreignRequests(), "") << "requests that left the page's origin";
    }
    if (row.offers & userClose) {
        EXPECT_TRUE(closesWithStatusZero());
        EXPECT_EQ(program->output(), sizeLine);
    }
}

INSTANTIATE_ON_EVERY_FAMILY(FirstFrame, rowsOffering(picture), DesktopName());

// The program takes no arguments and ignores any it is given; the desktops with every input
// and a close stand for the rest.
class CommandLine : public OnEachDesktop {};

TEST_P(CommandLine, ArgumentsAreIgnored) {
    ASSERT_TRUE(start({"--help", "-x", "world.dat"}));
    EXPECT_TRUE(screenBecomes(expectedFirstFrame()));
    EXPECT_TRUE(closesWithStatusZero());
    EXPECT_EQ(program->output(), sizeLine);
}

INSTANTIATE_ON_EVERY_FAMILY(CommandLine, rowsOffering(keyboard | userClose), DesktopName());

// The program's own messages for the start-up steps that fail, as each family's program
// writes them; a page shows its failures on the page instead.
class StartupFailure : public testing::TestWithParam<Family> {};

TEST_P(StartupFailure, WithoutADisplayReportsThatGlfwCannotStart) {
    ChildProcess program(programCommand(GetParam()),
                         {{"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}});
    EXPECT_EQ(program.waitForExit(startTimeout), 1);
    EXPECT_EQ(program.output(), "failed to init glfw\n");
}

TEST_P(StartupFailure, WithoutGlxReportsThatTheWindowCannotBeCreated) {
    XServer server(xvfbCommand({}, Glx::disabled));
    ChildProcess program(programCommand(GetParam()),
                         {{"DISPLAY", server.display}, {"WAYLAND_DISPLAY", std::nullopt}});
    EXPECT_EQ(program.waitForExit(startTimeout), 1);
    EXPECT_EQ(program.output(), "GLFW window creation failed\n");
}

INSTANTIATE_TEST_SUITE_P(X11, StartupFailure, testing::Values(Family::x11),
                         [](const auto&) { return std::string("Xvfb"); });
INSTANTIATE_TEST_SUITE_P(Windows, StartupFailure, testing::Values(Family::windows),
                         [](const auto&) { return std::string("Wine"); });

// Standard output closed, or a pipe nobody reads: the program runs on just the same.
class UnwritableOutput : public OnDesktop, public testing::WithParamInterface<Output> {
  protected:
    void SetUp() override { startDesktop(desktopNamed(Family::x11, "Xvfb")); }
};

TEST_P(UnwritableOutput, NeitherHangsNorEndsTheProgram) {
    ASSERT_TRUE(start({}, GetParam()));
    EXPECT_TRUE(screenBecomes(expectedFirstFrame()));
    EXPECT_TRUE(closesWithStatusZero());
}

INSTANTIATE_TEST_SUITE_P(X11, UnwritableOutput, testing::Values(Output::closed, Output::readerGone),
                         [](const auto& info) {
                             return info.param == Output::closed ? "Closed" : "PipeWithNoReader";
                         });

// After the window has opened, the desktop resizes it, as a window manager or a browser does.
// The picture still starts at the window's top-left corner, and the brush still paints under
// the pointer.
class ResizedWindow : public OnEachDesktop {};

TEST_P(ResizedWindow, ShowsThePictureFromItsTopLeftAndPaintsUnderThePointer) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(screenBecomes(expectedFirstFrame(row.scale)));
    constexpr ScreenSize resized = {1366, 768};
    desktop.resizeWindow(resized.width, resized.height);
    const Image picture = expectedFirstFrame(row.scale);
    EXPECT_TRUE(screenBecomes(topLeftPart(picture, resized.width, resized.height)));
    tapKey(Key::digit3);
    holdLeftButtonOnCell(100, 100);
    EXPECT_TRUE(screenShows(
        [](const Screenshot& screen) { return stoneSquareOnlyAround(screen, 100, 100); },
        "Stone on cells 98 to 102 and nowhere around them"));
    releaseLeftButton();
    if (row.offers & userClose) {
        EXPECT_TRUE(closesWithStatusZero());
    }
}

INSTANTIATE_ON_EVERY_FAMILY(ResizedWindow, rowsOffering(resizing), DesktopName());

}  // namespace
