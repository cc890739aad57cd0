// Grainbox on screens of other sizes under a real window manager, with a standard output that
// cannot be written, and ended by a signal.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include "expected_frame.h"
#include "grainbox_run.h"

namespace {

// The grey the window is cleared to, where the picture does not reach.
bool isClearGrey(Colour colour) {
    return colour.red == colour.green && colour.green == colour.blue &&
           (colour.red == 127 || colour.red == 128);
}

// The brush square around window pixel (400, 400), with Air around it.
bool stoneOnlyOnCells98To102(const Screenshot& screen) {
    for (int x = 97; x <= 103; ++x) {
        for (int y = 97; y <= 103; ++y) {
            const bool inSquare = x >= 98 && x <= 102 && y >= 98 && y <= 102;
            if ((screen.cell(x, y) == stoneColour) != inSquare) {
                return false;
            }
        }
    }
    return true;
}

class OtherScreens : public GrainboxTest, public testing::WithParamInterface<ScreenSize> {
  protected:
    void SetUp() override { startDesktop(xvfbCommand(GetParam()), WindowManager::openbox); }
};

TEST_P(OtherScreens, ShowThePictureFromTheTopLeftAndPaintUnderTheCursor) {
    ASSERT_TRUE(start());
    EXPECT_TRUE(screenBecomes(initialPicture()));
    const Screenshot shot = client->grab();
    if (shot.width > windowWidth) {
        EXPECT_PRED1(isClearGrey, shot.at(windowWidth, 0)) << shot.at(windowWidth, 0);
        EXPECT_PRED1(isClearGrey, shot.at(shot.width - 1, shot.height - 1));
    }
    if (shot.height > windowHeight) {
        EXPECT_PRED1(isClearGrey, shot.at(0, windowHeight)) << shot.at(0, windowHeight);
    }

    client->tapKey(XK_3);
    holdLeftButtonAt(400, 400);
    EXPECT_TRUE(
        screenShows(stoneOnlyOnCells98To102, "Stone on cells 98 to 102 and nowhere around them"));
    releaseLeftButton();
    EXPECT_TRUE(closesWithStatusZero());
}

INSTANTIATE_TEST_SUITE_P(UnderOpenbox, OtherScreens,
                         testing::Values(ScreenSize{2560, 1440}, ScreenSize{3840, 2160},
                                         ScreenSize{1366, 768}),
                         [](const auto& info) {
                             return std::to_string(info.param.width) + "x" +
                                    std::to_string(info.param.height);
                         });

// The part of the screen that a window at its top-left corner covers.
Screenshot topLeftPart(const Screenshot& shot, int width, int height) {
    Screenshot part{width, height, {}};
    for (int y = 0; y < height; ++y) {
        const auto row = shot.rgb.begin() + 3 * static_cast<std::ptrdiff_t>(y) * shot.width;
        part.rgb.insert(part.rgb.end(), row, row + 3 * width);
    }
    return part;
}

// After the window has opened, something resizes it, as a window manager does: here the test's
// own client, on the window that no window manager manages. The picture still starts at the
// window's top-left corner, and the brush still paints under the pointer.
class ResizedWindow : public GrainboxTest {};

TEST_F(ResizedWindow, ShowsThePictureFromItsTopLeftAndPaintsUnderTheCursor) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(screenBecomes(initialPicture()));
    constexpr ScreenSize resized = {1366, 768};
    XResizeWindow(client->display, window, resized.width, resized.height);
    XSync(client->display, False);
    const Screenshot picture = initialPicture();
    EXPECT_TRUE(screenShows(
        [&](const Screenshot& shot) {
            return differences(topLeftPart(shot, resized.width, resized.height), picture).empty();
        },
        "the picture's top-left part in the resized window",
        [&](const Screenshot& shot) {
            return differences(topLeftPart(shot, resized.width, resized.height), picture);
        }));
    client->tapKey(XK_3);
    holdLeftButtonAt(400, 400);
    EXPECT_TRUE(
        screenShows(stoneOnlyOnCells98To102, "Stone on cells 98 to 102 and nowhere around them"));
    releaseLeftButton();
    EXPECT_TRUE(closesWithStatusZero());
}

class UnwritableOutput : public GrainboxTest, public testing::WithParamInterface<Output> {};

TEST_P(UnwritableOutput, NeitherHangsNorEndsTheProgram) {
    ASSERT_TRUE(start({}, GetParam()));
    EXPECT_TRUE(screenBecomes(initialPicture()));
    EXPECT_TRUE(closesWithStatusZero());
}

INSTANTIATE_TEST_SUITE_P(Output, UnwritableOutput,
                         testing::Values(Output::closed, Output::readerGone), [](const auto& info) {
                             return info.param == Output::closed ? "Closed" : "PipeWithNoReader";
                         });

}  // namespace

// On Xorg with the dummy driver, whose monitor prefers 2560x1440, the program switches the
// monitor to 1920x1080. An end signal must give the monitor its mode back before the program
// ends by that signal.
class EndSignals : public GrainboxTest, public testing::WithParamInterface<int> {
  protected:
    void SetUp() override {
        const std::string log = std::string("Xorg.") + sigabbrev_np(GetParam()) + ".log";
        startDesktop(xorgCommand(GRAINBOX_XORG_CONFIG, log));
    }
};

TEST_P(EndSignals, EndTheProgramThroughTheShutdownThatRestoresTheMode) {
    constexpr ScreenSize preferred = {2560, 1440};
    ASSERT_EQ(client->monitorMode(), preferred);
    ASSERT_TRUE(start());
    EXPECT_TRUE(waitUntil([&] { return client->monitorMode() == ScreenSize{}; }, startTimeout))
        << "the monitor shows " << testing::PrintToString(client->monitorMode());

    program->sendSignal(GetParam());
    const std::optional<Ending> ending = program->waitForEnd(startTimeout);
    ASSERT_TRUE(ending) << "the program did not end";
    EXPECT_EQ(ending->signal, GetParam()) << "exit status " << ending->exitStatus.value_or(-1);
    EXPECT_EQ(client->monitorMode(), preferred);
}

INSTANTIATE_TEST_SUITE_P(OnXorg, EndSignals, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return sigabbrev_np(info.param); });
