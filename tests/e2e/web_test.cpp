// What only a page in a browser does: a release outside the page, a lost focus, a hidden tab,
// and a browser without WebGL.

#include <gtest/gtest.h>

#include "on_desktop.h"

namespace {

// The lowest row of the column that holds sand, or -1.
int lowestSandIn(const Screenshot& screen, int x) {
    for (int y = worldHeight - 1; y >= 0; --y) {
        if (screen.cell(x, y) == sandColour) {
            return y;
        }
    }
    return -1;
}

class InTheBrowser : public OnEachDesktop {
  protected:
    // Proof that the program has drawn frames since: Stone painted with a click at the cell.
    testing::AssertionResult stonePaintedByAClickAt(int x, int y) {
        holdLeftButtonOnCell(x, y);
        const testing::AssertionResult painted =
            screenShows([&](const Screenshot& screen) { return screen.cell(x, y) == stoneColour; },
                        "Stone painted with a click");
        releaseLeftButton();
        return painted;
    }
};

// The pointer leaves the page with the button held and lets go out there: the brush stops,
// and paints nothing where the pointer comes back.
class OutsideThePage : public InTheBrowser {};

TEST_P(OutsideThePage, AReleaseEndsTheBrush) {
    ASSERT_TRUE(start());
    tapKey(Key::digit3);
    holdLeftButtonOnCell(100, 100);
    ASSERT_TRUE(screenShows(
        [](const Screenshot& screen) { return stoneSquareOnlyAround(screen, 100, 100); },
        "a Stone square under the pointer"));
    desktop.movePointer(-20, -20);
    releaseLeftButton();
    pointAtCell(300, 100);
    ASSERT_TRUE(stonePaintedByAClickAt(200, 150));
    EXPECT_EQ(grab().cell(300, 100), airColour) << "the brush painted after the release";
}

INSTANTIATE_ON_EVERY_FAMILY(OutsideThePage, rowsOffering(browser | leavingPage), DesktopName());

// A lost focus lets go of the keys that were held: the rain and the pour stop.
TEST_P(InTheBrowser, ALostFocusReleasesTheKeysThatWereHeld) {
    ASSERT_TRUE(start());
    holdKey(Key::w);
    holdKey(Key::s);
    ASSERT_TRUE(screenShows(
        [](const Screenshot& screen) { return recentRainShows(screen) && pouredSandFalls(screen); },
        "rain falling near the top and sand from the pour cells"));
    desktop.blur();
    EXPECT_TRUE(screenShows(
        [](const Screenshot& screen) {
            return !recentRainShows(screen) && !pouredSandFalls(screen);
        },
        "the rain and the pour stopped once the page lost the focus"));
    releaseKey(Key::w);
    releaseKey(Key::s);
}

// While its tab is hidden, the page draws nothing and its world waits: sand painted near the
// top, which falls a row a frame, is still near the top when the tab comes back after the
// browser has drawn 180 frames of the tab in front.
TEST_P(InTheBrowser, AHiddenTabDrawsNothingAndItsWorldWaits) {
    ASSERT_TRUE(start());
    tapKey(Key::digit2);
    holdLeftButtonOnCell(240, 20);
    ASSERT_TRUE(
        screenShows([](const Screenshot& screen) { return screen.cell(240, 20) == sandColour; },
                    "sand under the pointer"));
    releaseLeftButton();
    const int before = lowestSandIn(grab(), 240);
    desktop.minimise();
    desktop.waitForFrames(180);
    desktop.restore();
    const int after = lowestSandIn(grab(), 240);
    EXPECT_LT(after - before, 30) << "the sand fell from row " << before << " to row " << after
                                  << " while the tab was hidden";
}

INSTANTIATE_ON_EVERY_FAMILY(InTheBrowser, rowsOffering(browser), DesktopName());

// A browser without WebGL: the page says why the program cannot start.
class WithoutWebGL : public testing::TestWithParam<const char*> {};

TEST_P(WithoutWebGL, ShowsWhyTheProgramCannotStartOnThePage) {
    const Desktop desktop = browserDesktop(GetParam(), {windowWidth, windowHeight}, 1, false);
    const std::unique_ptr<Program> page = desktop.startProgram({}, Output::captured);
    std::string text;
    EXPECT_TRUE(waitUntil(
        [&] {
            text = desktop.pageText();
            return text.find("GLFW window creation failed") != std::string::npos;
        },
        startTimeout))
        << "the page says: \"" << text << "\"";
}

INSTANTIATE_TEST_SUITE_P(Web, WithoutWebGL, testing::Values("chromium", "firefox"),
                         [](const auto& info) { return std::string(info.param); });

}  // namespace
