// The number keys, the brush, the sand pour and the water rain, driven by real input events on
// each desktop that has a pointer and keys.

#include <gtest/gtest.h>

#include "on_desktop.h"

namespace {

bool squareAroundCell100Is(const Screenshot& screen, Colour colour) {
    for (int x = 98; x <= 102; ++x) {
        for (int y = 98; y <= 102; ++y) {
            if (screen.cell(x, y) != colour) {
                return false;
            }
        }
    }
    return true;
}

bool stoneOnlyAroundCell100(const Screenshot& screen) {
    return stoneSquareOnlyAround(screen, 100, 100);
}

int cellsInRow(const Screenshot& screen, int y, Colour colour) {
    int count = 0;
    for (int x = 0; x < worldWidth; ++x) {
        count += screen.cell(x, y) == colour ? 1 : 0;
    }
    return count;
}

// The stable pile that sand forms on the five-cell bar in row 50, and the cells beside it.
bool sandPiledOnTheBar(const Screenshot& screen) {
    return screen.cell(30, 48) == sandColour && screen.cell(29, 49) == sandColour &&
           screen.cell(30, 49) == sandColour && screen.cell(31, 49) == sandColour;
}

// The brush under the pointer, on every desktop with one: Stone on the 5 by 5 cells around the
// cell the pointer is on, and nowhere around them; near the top-left corner, and near the
// bottom-right one, which the picture at four screen units a cell leaves out of a smaller
// window.
class Brush : public OnEachDesktop {};

TEST_P(Brush, PaintsTheStoneSquareUnderThePointer) {
    ASSERT_TRUE(start());
    tapKey(Key::digit3);
    holdLeftButtonOnCell(100, 100);
    EXPECT_TRUE(
        screenShows(stoneOnlyAroundCell100, "Stone on cells 98 to 102 and nowhere around them"));
    releaseLeftButton();
    holdLeftButtonOnCell(400, 255);
    EXPECT_TRUE(screenShows(
        [](const Screenshot& screen) { return stoneSquareOnlyAround(screen, 400, 255); },
        "Stone on cells 398 to 402 of rows 253 to 257 and nowhere around them"));
    releaseLeftButton();
    if (row.offers & userClose) {
        EXPECT_TRUE(closesWithStatusZero());
    }
}

INSTANTIATE_ON_EVERY_FAMILY(Brush, rowsOffering(picture | pointer), DesktopName());

// At a device pixel ratio that is no whole number, cells' edges fall between screen units. At
// pointer positions of whole units whose device pixel is the first or the last of its cell, the
// brush paints around the cell that this pixel shows, not around its neighbour. Each position
// lies well inside its pixel, so that no rounding of a position can move it to the next.
class BrushOnCellEdges : public OnEachDesktop {};

TEST_P(BrushOnCellEdges, PaintsAroundTheCellThatThePixelUnderThePointerShows) {
    ASSERT_TRUE(start());
    tapKey(Key::digit3);
    const Scale shown = scale();
    const auto onAnEdge = [&](int pixel) {
        return shown.cellAt(pixel) != shown.cellAt(pixel - 1) ||
               shown.cellAt(pixel) != shown.cellAt(pixel + 1);
    };
    // Down the diagonal from clear of the stone scene, squares at least eight cells apart.
    int painted = 0, nextCell = 70;
    for (int unit = 1; painted < 10 && shown.cellAt(int(unit * row.pixelRatio)) < 230; ++unit) {
        const double at = unit * row.pixelRatio;
        const int pixel = static_cast<int>(at);
        const int cell = shown.cellAt(pixel);
        if (cell < nextCell || at - pixel < 0.1 || at - pixel > 0.9 || !onAnEdge(pixel)) {
            continue;
        }
        desktop.movePointer(at, at);
        desktop.leftButton(true);
        EXPECT_TRUE(screenShows(
            [&](const Screenshot& screen) { return stoneSquareOnlyAround(screen, cell, cell); },
            "Stone around cell (" + std::to_string(cell) + ", " + std::to_string(cell) +
                "), whose edge pixel " + std::to_string(pixel) + " is under the pointer"));
        desktop.leftButton(false);
        ++painted;
        nextCell = cell + 8;
    }
    EXPECT_EQ(painted, 10) << "edge pixels under whole units found";
}

INSTANTIATE_ON_EVERY_FAMILY(BrushOnCellEdges, rowsOffering(cellEdges), DesktopName());

class ToolsOnADesktop : public OnDesktop {
  protected:
    // Paints a square of sand around cell (300, 100) and lets it fall to the floor, which
    // takes some 170 frames; fails if any screen on the way shows `unwanted`.
    testing::AssertionResult noScreenShowsWhileSandFalls(const ScreenCheck& unwanted,
                                                         const std::string& what) {
        tapKey(Key::digit2);
        holdLeftButtonOnCell(300, 100);
        const testing::AssertionResult painted = screenShows(
            [](const Screenshot& screen) { return screen.cell(300, 100) == sandColour; },
            "sand under the pointer at cell (300, 100)");
        releaseLeftButton();
        if (!painted) {
            return painted;
        }
        int unwantedScreens = 0;
        const testing::AssertionResult fell = screenShows(
            [&](const Screenshot& screen) {
                unwantedScreens += unwanted(screen) ? 1 : 0;
                return screen.cell(300, worldHeight - 1) == sandColour;
            },
            "the painted sand on the floor");
        if (!fell) {
            return fell;
        }
        if (unwantedScreens > 0) {
            return testing::AssertionFailure()
                   << unwantedScreens << " screens showed " << what << " while the sand fell";
        }
        return testing::AssertionSuccess();
    }

    void closeIfTheDesktopCan() {
        if (row.offers & userClose) {
            EXPECT_TRUE(closesWithStatusZero());
        }
    }
};

class ToolsOnEachDesktop : public ToolsOnADesktop, public testing::WithParamInterface<DesktopRow> {
  protected:
    void SetUp() override { startDesktop(GetParam()); }
};

// The keys that choose the material, on every desktop with a keyboard.
class Keys : public ToolsOnEachDesktop {};

TEST_P(Keys, StonePaintedWithThreeStaysUntilErasedWithZero) {
    ASSERT_TRUE(start());
    tapKey(Key::digit3);
    holdLeftButtonOnCell(100, 100);
    ASSERT_TRUE(screenShows(
        [](const Screenshot& screen) { return squareAroundCell100Is(screen, stoneColour); },
        "a Stone square on cells 98 to 102"));
    releaseLeftButton();

    // Later frames, proven by sand painted elsewhere, still show the square whole.
    tapKey(Key::digit2);
    holdLeftButtonOnCell(300, 100);
    ASSERT_TRUE(
        screenShows([](const Screenshot& screen) { return screen.cell(300, 100) == sandColour; },
                    "sand painted at cell (300, 100)"));
    releaseLeftButton();
    EXPECT_TRUE(stoneOnlyAroundCell100(grab()));

    tapKey(Key::digit0);
    holdLeftButtonOnCell(100, 100);
    EXPECT_TRUE(screenShows(
        [](const Screenshot& screen) { return squareAroundCell100Is(screen, airColour); },
        "the square erased"));
    releaseLeftButton();
    closeIfTheDesktopCan();
}

TEST_P(Keys, KeypadDigitsDoNotChangeTheMaterial) {
    ASSERT_TRUE(start());
    tapKey(Key::digit3);
    for (const Key keypadDigit : {Key::keypad0, Key::keypad1, Key::keypad2}) {
        tapKey(keypadDigit);
    }
    holdLeftButtonOnCell(100, 100);
    EXPECT_TRUE(screenShows(
        [](const Screenshot& screen) { return squareAroundCell100Is(screen, stoneColour); },
        "a Stone square, the material chosen before the keypad digits"));
    releaseLeftButton();
    closeIfTheDesktopCan();
}

INSTANTIATE_ON_EVERY_FAMILY(Keys, rowsOffering(keyboard), DesktopName());

// What each tool makes of the world, on one desktop of each family: how the world answers does
// not depend on the desktop, and each desktop's keys and pointer are tested above and below.
class Tools : public ToolsOnEachDesktop {};

TEST_P(Tools, TheBrushPaintsWaterBeforeAnyDigitIsPressed) {
    ASSERT_TRUE(start());
    holdLeftButtonOnCell(100, 100);
    EXPECT_TRUE(
        screenShows([](const Screenshot& screen) { return screen.cell(100, 100) == waterColour; },
                    "water under the pointer"));
    releaseLeftButton();
    closeIfTheDesktopCan();
}

TEST_P(Tools, SandPaintedAboveTheBarFallsAndPilesOnIt) {
    ASSERT_TRUE(start());
    tapKey(Key::digit2);
    holdLeftButtonOnCell(30, 40);  // ten rows above the bar
    ASSERT_TRUE(
        screenShows([](const Screenshot& screen) { return screen.cell(30, 40) == sandColour; },
                    "sand under the pointer"));
    releaseLeftButton();
    EXPECT_TRUE(screenShows(
        [](const Screenshot& screen) {
            for (int y = 36; y <= 46; ++y) {
                for (int x = 26; x <= 34; ++x) {
                    if (screen.cell(x, y) != airColour) {
                        return false;
                    }
                }
            }
            return sandPiledOnTheBar(screen) && screen.cell(30, 47) == airColour &&
                   screen.cell(28, 49) == airColour && screen.cell(32, 49) == airColour;
        },
        "the painted sand settled into a pile on the bar"));
    closeIfTheDesktopCan();
}

TEST_P(Tools, SandPouredWithSPilesOnTheBarAndOnTheFloor) {
    ASSERT_TRUE(start());
    holdKey(Key::s);
    EXPECT_TRUE(screenShows(
        [](const Screenshot& screen) {
            const int floor = worldHeight - 1;
            return sandPiledOnTheBar(screen) && screen.cell(80, floor) == sandColour &&
                   screen.cell(80, floor - 1) == sandColour &&
                   screen.cell(79, floor) == sandColour && screen.cell(81, floor) == sandColour;
        },
        "sand piled on the bar and on the floor below cell (80, 10)"));
    releaseKey(Key::s);
    closeIfTheDesktopCan();
}

TEST_P(Tools, WaterRainedWithWReachesTheFloor) {
    ASSERT_TRUE(start());
    holdKey(Key::w);
    EXPECT_TRUE(screenShows(
        [](const Screenshot& screen) {
            return cellsInRow(screen, worldHeight - 1, waterColour) >= 10;
        },
        "ten drops of water on the floor"));
    releaseKey(Key::w);
    closeIfTheDesktopCan();
}

TEST_P(Tools, WaterPouredOnTheFloorSpreadsAlongIt) {
    ASSERT_TRUE(start());
    holdLeftButtonOnCell(240, 260);  // the brush reaches columns 238 to 242
    EXPECT_TRUE(screenShows(
        [](const Screenshot& screen) {
            bool farLeft = false, farRight = false;
            for (int x = 0; x < worldWidth; ++x) {
                const bool water = screen.cell(x, worldHeight - 1) == waterColour;
                farLeft = farLeft || (water && x <= 225);
                farRight = farRight || (water && x >= 255);
            }
            return farLeft && farRight;
        },
        "water spread along the floor fifteen cells beyond the brush on both sides"));
    releaseLeftButton();
    closeIfTheDesktopCan();
}

INSTANTIATE_ON_EVERY_FAMILY(Tools, rowsOffering(everyTool), DesktopName());

// A key held and let go: what it makes must stop appearing once it is released.
struct HeldKey {
    const char* name;
    Key key;
    bool (*shows)(const Screenshot&);
    const char* what;
};

class ReleasedKeys : public ToolsOnADesktop,
                     public testing::WithParamInterface<std::tuple<DesktopRow, HeldKey>> {
  protected:
    void SetUp() override { startDesktop(std::get<0>(GetParam())); }
};

TEST_P(ReleasedKeys, StopWhatTheyMake) {
    const HeldKey& held = std::get<1>(GetParam());
    ASSERT_TRUE(start());
    holdKey(held.key);
    ASSERT_TRUE(screenShows(held.shows, held.what));
    releaseKey(held.key);
    ASSERT_TRUE(screenShows([&](const Screenshot& screen) { return !held.shows(screen); },
                            std::string("an end of ") + held.what));
    EXPECT_TRUE(noScreenShowsWhileSandFalls(held.shows, held.what));
    closeIfTheDesktopCan();
}

auto rowsWithHeldKeys(Family family) {
    return testing::Combine(
        testing::ValuesIn(desktopsOffering(family, keyboard)),
        testing::Values(HeldKey{"W", Key::w, recentRainShows, "rain falling near the top"},
                        HeldKey{"S", Key::s, pouredSandFalls, "sand falling from the pour cells"}));
}

INSTANTIATE_ON_EVERY_FAMILY(ReleasedKeys, rowsWithHeldKeys, [](const auto& info) {
    return std::string(std::get<1>(info.param).name) + "On" + std::get<0>(info.param).name;
});

}  // namespace
