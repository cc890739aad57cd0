// The page's tool bar on a phone's or a tablet's touch screen, where there may be no keyboard:
// where it lies, what each of its buttons does, and fingers on it and on the world at once.

#include "app/tool_bar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <utility>

#include "on_desktop.h"

namespace {

// All 25 cells of the brush's square around (x, y) in the colour.
bool squareAround(const Screenshot& screen, int centreX, int centreY, Colour colour) {
    for (int x = centreX - 2; x <= centreX + 2; ++x) {
        for (int y = centreY - 2; y <= centreY + 2; ++y) {
            if (screen.cell(x, y) != colour) {
                return false;
            }
        }
    }
    return true;
}

class ToolBar : public OnEachDesktop {
  protected:
    ShownToolButton button(const std::string& name) {
        const ShownToolBar shown = desktop.toolBar();
        const auto found = std::find_if(shown.buttons.begin(), shown.buttons.end(),
                                        [&](const ShownToolButton& b) { return b.name == name; });
        if (found == shown.buttons.end()) {
            throw std::runtime_error("the tool bar has no button " + name);
        }
        return *found;
    }

    // A finger put on the middle of the button, or of the pixel under a cell's centre.
    void touchButton(int finger, const std::string& name) {
        const Box box = button(name).box;
        desktop.touch(finger, "start", box.x + box.width / 2, box.y + box.height / 2);
    }
    // A finger put on a whole CSS pixel, as Firefox's remote protocol puts it, near the middle of
    // cell (x, y); the cell that the device pixel under it shows, which may be a neighbour where
    // a CSS pixel is larger than a cell.
    std::pair<int, int> touchCell(int finger, int x, int y) {
        const Scale shown = scale();
        const auto wholeCssPixel = [&](int cell) {
            return std::floor(std::round((shown.centrePixelOf(cell) + 0.5) / row.pixelRatio) *
                              row.pixelRatio);
        };
        const double pixelX = wholeCssPixel(x), pixelY = wholeCssPixel(y);
        desktop.touch(finger, "start", pixelX, pixelY);
        return {shown.cellAt(static_cast<int>(pixelX)), shown.cellAt(static_cast<int>(pixelY))};
    }
    void lift(int finger) { desktop.touch(finger, "end", 0, 0); }
    void tap(const std::string& name) {
        touchButton(0, name);
        lift(0);
    }

    // The material buttons' states, until the named one alone shows as pressed.
    testing::AssertionResult showsChosen(const std::string& name) {
        std::string states;
        if (waitUntil(
                [&] {
                    states.clear();
                    bool onlyIt = true;
                    for (const ShownToolButton& b : desktop.toolBar().buttons) {
                        states += b.name + " " + b.state + ", ";
                        onlyIt &= b.state == "held" || (b.state == "pressed") == (b.name == name);
                    }
                    return onlyIt;
                },
                frameTimeout)) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << name << " is not shown as the one chosen: " << states;
    }

    // The material painted by a finger on cell (x, y), and the finger lifted.
    testing::AssertionResult fingerPaints(int x, int y, Colour colour, const std::string& what) {
        const auto [cellX, cellY] = touchCell(0, x, y);
        const testing::AssertionResult painted = screenShows(
            [&](const Screenshot& screen) { return squareAround(screen, cellX, cellY, colour); },
            what + " on the 5 by 5 cells around (" + std::to_string(cellX) + ", " +
                std::to_string(cellY) + ")");
        lift(0);
        return painted;
    }

    // The bar within the viewport of that many device pixels, below the picture where the
    // screen is upright and beside it where it is held sideways, where the page lays it out so
    // within a frame's timeout.
    testing::AssertionResult liesInTheViewportOverNoCell(ScreenSize viewport) {
        constexpr double rounding = 0.5;  // of a device pixel, where CSS pixels are no whole one
        std::string how;
        const auto placed = [&] {
            const ShownToolBar shown = desktop.toolBar();
            if (!shown.bar) {
                how = "no tool bar";
                return false;
            }
            const Box bar = *shown.bar;
            std::ostringstream said;
            said << "the bar " << bar.x << "," << bar.y << " " << bar.width << "x" << bar.height
                 << " in the " << viewport.width << "x" << viewport.height << " viewport, ";
            if (bar.x < -rounding || bar.y < -rounding ||
                bar.x + bar.width > viewport.width + rounding ||
                bar.y + bar.height > viewport.height + rounding) {
                how = said.str() + "leaves it";
                return false;
            }
            const Scale picture = pictureScaleIn(shown.picture, row.pixelRatio);
            const bool upright = viewport.height > viewport.width;
            const int edge = picture.firstPixelOf(upright ? worldHeight : worldWidth);
            if ((upright ? bar.y : bar.x) + rounding < edge) {
                said << "covers the picture, which reaches " << (upright ? "row " : "column ")
                     << edge;
                how = said.str();
                return false;
            }
            return true;
        };
        if (waitUntil(placed, frameTimeout)) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << how;
    }

    // What a held button makes appears while a finger holds it, and stops once it is lifted.
    testing::AssertionResult holdingMakes(const std::string& name, bool (*shows)(const Screenshot&),
                                          const std::string& what) {
        touchButton(0, name);
        testing::AssertionResult made = screenShows(shows, what + " while " + name + " is held");
        lift(0);
        if (!made) {
            return made;
        }
        return screenShows([&](const Screenshot& screen) { return !shows(screen); },
                           "an end of " + what + " once " + name + " was lifted");
    }
};

// The bar lies wholly inside the viewport, below the picture on a screen held upright and
// beside it on one held sideways, so that it covers no cell; it holds the program's buttons,
// each named for a screen reader and at least 44 by 44 CSS pixels, a finger's target, with
// Water, the material at start, shown as chosen. Turned, the screen has its bar moved at once,
// and the picture takes the room the bar leaves, each device pixel the cell under its centre.
TEST_P(ToolBar, LiesInTheViewportOverNoCellWithAButtonForEachTool) {
    ASSERT_TRUE(start());
    EXPECT_TRUE(liesInTheViewportOverNoCell(row.window));
    const ShownToolBar shown = desktop.toolBar();
    ASSERT_TRUE(shown.bar) << "no tool bar on a touch screen";
    const Box bar = *shown.bar;
    constexpr double rounding = 0.5;
    ASSERT_EQ(shown.buttons.size(), std::size(toolButtons));
    for (std::size_t i = 0; i < std::size(toolButtons); ++i) {
        const ShownToolButton& shownButton = shown.buttons[i];
        EXPECT_EQ(shownButton.name, toolButtons[i].name);
        EXPECT_EQ(shownButton.state, toolButtons[i].held ? "held"
                                     : i == 0            ? "pressed"
                                                         : "unpressed")
            << shownButton.name;
        const double cssPixels = 44 * row.pixelRatio - rounding;
        EXPECT_TRUE(shownButton.box.width >= cssPixels && shownButton.box.height >= cssPixels)
            << shownButton.name << " is " << shownButton.box.width / row.pixelRatio << " by "
            << shownButton.box.height / row.pixelRatio << " CSS pixels";
        EXPECT_TRUE(shownButton.box.x >= bar.x - rounding &&
                    shownButton.box.y >= bar.y - rounding &&
                    shownButton.box.x + shownButton.box.width <= bar.x + bar.width + rounding &&
                    shownButton.box.y + shownButton.box.height <= bar.y + bar.height + rounding)
            << shownButton.name << " lies outside the bar";
    }
    const ScreenSize turned = {row.window.height, row.window.width};
    desktop.resizeWindow(turned.width, turned.height);
    EXPECT_TRUE(liesInTheViewportOverNoCell(turned)) << "once the screen was turned";
    window = desktop.toolBar().picture;
    EXPECT_TRUE(screenBecomes(expectedFirstFrame(window, row.pixelRatio)))
        << "once the screen was turned";
}

// Each button does what its key does: a tap on Stone, then a finger on a cell paints its Stone
// square, and Air erases it; Pour and Rain act while held. A keyboard beside the bar (a
// tablet's) chooses as its keys do, and the bar shows it.
TEST_P(ToolBar, EachButtonDoesWhatItsKeyDoes) {
    ASSERT_TRUE(start());
    tap("Stone");
    EXPECT_TRUE(showsChosen("Stone"));
    EXPECT_TRUE(fingerPaints(100, 100, stoneColour, "Stone"));
    tap("Air");
    EXPECT_TRUE(showsChosen("Air"));
    EXPECT_TRUE(fingerPaints(100, 100, airColour, "Air, where the Stone was,"));
    tap("Sand");
    EXPECT_TRUE(showsChosen("Sand"));
    tap("Water");
    EXPECT_TRUE(showsChosen("Water"));
    EXPECT_TRUE(holdingMakes("Pour", pouredSandFalls, "sand falling from the pour cells"));
    EXPECT_TRUE(holdingMakes("Rain", recentRainShows, "rain falling near the top"));
    tapKey(Key::digit3);
    EXPECT_TRUE(showsChosen("Stone")) << "after the key 3";
}

// One finger holds Rain while a second paints: the brush follows the first finger that lands
// on the world, and the one on the bar paints nothing.
TEST_P(ToolBar, OneFingerHoldsRainWhileASecondPaints) {
    ASSERT_TRUE(start());
    tap("Stone");
    ASSERT_TRUE(showsChosen("Stone"));
    touchButton(0, "Rain");
    const auto [x, y] = touchCell(1, 300, 200);
    EXPECT_TRUE(screenShows(
        [&](const Screenshot& screen) {
            return recentRainShows(screen) && squareAround(screen, x, y, stoneColour);
        },
        "rain near the top and Stone around (" + std::to_string(x) + ", " + std::to_string(y) +
            ")"));
    lift(1);
    lift(0);
    EXPECT_TRUE(screenShows([](const Screenshot& screen) { return !recentRainShows(screen); },
                            "an end of the rain once Rain was lifted"));
}

INSTANTIATE_ON_EVERY_FAMILY(ToolBar, rowsOffering(toolBar), DesktopName());

}  // namespace
