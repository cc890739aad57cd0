// Starting, showing the first frame and closing, as a user does it, on every desktop.

#include <gtest/gtest.h>

#include <csignal>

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

// The whole world from the window's top-left corner, at four screen units a cell where the
// window holds it so and else as large as fits, each device pixel the cell under its centre,
// the clear grey wherever the window reaches beyond it, and the size line, in a browser with no
// error in its console and a largest contentful paint; closed, the program ends with 0.
class FirstFrame : public OnEachDesktop {};

TEST_P(FirstFrame, ShowsTheWholeWorldFromTheTopLeft) {
    ASSERT_TRUE(start());
    EXPECT_TRUE(screenBecomes(expectedFirstFrame(window, row.pixelRatio)));
    const Screenshot screen = grab();
    EXPECT_EQ(screen.cell(9, 8), white);          // the top of the 1
    EXPECT_EQ(screen.cell(30, 50), stoneColour);  // the middle of the bar
    if (screen.scale.cells == 1) {
        // The help line: 224 white pixels of the buffer, each a block of the screen's pixels.
        EXPECT_EQ(whitePixels(screen.image), 224 * screen.scale.pixels * screen.scale.pixels);
    }
    EXPECT_EQ(program->output(), sizeLine);
    if (row.offers & browser) {
        EXPECT_EQ(desktop.foreignRequests(), "") << "requests that left the page's origin";
        EXPECT_EQ(desktop.pageText(), "") << "no words on the page once it runs";
        EXPECT_FALSE(desktop.toolBar().bar) << "a tool bar where the pointer is a mouse";
    }
    if (row.offers & devTools) {
        EXPECT_EQ(desktop.consoleErrors(), "") << "errors in the browser's console";
        EXPECT_GT(desktop.largestContentfulPaints(), 0)
            << "no largest contentful paint: the page painted nothing but its canvas";
    }
    if (row.offers & userClose) {
        EXPECT_TRUE(closesWithStatusZero());
        EXPECT_EQ(program->output(), sizeLine);
    }
}

INSTANTIATE_ON_EVERY_FAMILY(FirstFrame, rowsOffering(picture), DesktopName());

// In a window of fewer than 1920 by 1080 screen units, or at a ratio of device pixels to units
// that is no whole number: the first frame shows the whole world, every device pixel the cell
// under its centre, and the brush paints under the pointer where the picture at four units a
// cell would leave the cells out of the window.
class SmallerWindow : public OnEachDesktop {
  protected:
    // Stone chosen and painted with a click on cell (400, 255), which the picture at four
    // units a cell leaves out of a smaller window.
    testing::AssertionResult stonePaintedNearTheBottomRight() {
        tapKey(Key::digit3);
        holdLeftButtonOnCell(400, 255);
        const testing::AssertionResult painted = screenShows(
            [](const Screenshot& screen) { return stoneSquareOnlyAround(screen, 400, 255); },
            "Stone on cells 398 to 402 of rows 253 to 257 and nowhere around them");
        releaseLeftButton();
        return painted;
    }
};

TEST_P(SmallerWindow, ShowsTheWholeWorldAndPaintsUnderThePointer) {
    ASSERT_TRUE(start());
    EXPECT_TRUE(screenBecomes(expectedFirstFrame(window, row.pixelRatio)));
    if (row.offers & pointer) {
        EXPECT_TRUE(stonePaintedNearTheBottomRight());
    }
    EXPECT_EQ(program->output(), sizeLine);
    if (row.offers & userClose) {
        EXPECT_TRUE(closesWithStatusZero());
    }
}

INSTANTIATE_ON_EVERY_FAMILY(SmallerWindow, rowsOffering(smallWindow), DesktopName());

// The program takes no arguments and ignores any it is given; the desktops with every input
// and a close stand for the rest.
class CommandLine : public OnEachDesktop {};

TEST_P(CommandLine, ArgumentsAreIgnored) {
    ASSERT_TRUE(start({"--help", "-x", "world.dat"}));
    EXPECT_TRUE(screenBecomes(expectedFirstFrame(window, row.pixelRatio)));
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

// Standard output closed, a pipe nobody reads any more, or a full one that nobody reads: the
// program runs on just the same, and a close or an end signal ends it as ever.
class UnwritableOutput : public OnDesktop, public testing::WithParamInterface<Output> {
  protected:
    void SetUp() override { startDesktop(desktopNamed(Family::x11, "Xvfb")); }
};

TEST_P(UnwritableOutput, NeitherHangsNorEndsTheProgram) {
    ASSERT_TRUE(start({}, GetParam()));
    EXPECT_TRUE(screenBecomes(expectedFirstFrame(window, row.pixelRatio)));
    EXPECT_TRUE(closesWithStatusZero());
}

TEST_P(UnwritableOutput, AnEndSignalEndsTheProgramWithinASecond) {
    ASSERT_TRUE(start({}, GetParam()));
    EXPECT_TRUE(endsWithinASecondOf(SIGTERM));
}

INSTANTIATE_TEST_SUITE_P(X11, UnwritableOutput,
                         testing::Values(Output::closed, Output::readerGone, Output::fullPipe),
                         [](const auto& info) {
                             return info.param == Output::closed       ? "Closed"
                                    : info.param == Output::readerGone ? "PipeWithNoReader"
                                                                       : "FullPipe";
                         });

// After the window has opened, the desktop resizes it, as a window manager or a browser does:
// to a size that holds the world at fewer than four screen units a cell, and back. The picture
// follows at once, the whole world from the window's top-left corner, and the brush paints
// under the pointer, also where the picture at four units a cell would not reach.
class ResizedWindow : public SmallerWindow {};

TEST_P(ResizedWindow, ShowsTheWholeWorldAtEverySizeAndPaintsUnderThePointer) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(screenBecomes(expectedFirstFrame(window, row.pixelRatio)));
    const ScreenSize opened = window;
    resizeWindow({1366, 768});
    EXPECT_TRUE(screenBecomes(expectedFirstFrame(window, row.pixelRatio)));
    EXPECT_TRUE(stonePaintedNearTheBottomRight());
    resizeWindow(opened);
    EXPECT_TRUE(screenShows(
        [](const Screenshot& screen) {
            return firstFrameShown(screen) && stoneSquareOnlyAround(screen, 400, 255);
        },
        "the world with its Stone square at the size the window opened at"));
    if (row.offers & userClose) {
        EXPECT_TRUE(closesWithStatusZero());
    }
}

INSTANTIATE_ON_EVERY_FAMILY(ResizedWindow, rowsOffering(resizing), DesktopName());

}  // namespace
