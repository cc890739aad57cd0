// The number keys, the brush, the sand pour and the water rain, driven by real X input events.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "grainbox_run.h"

namespace {

// Cells 98 to 102 in both directions: the brush square around window pixel (400, 400).
bool squareAroundCell100Is(const Screenshot& shot, Colour colour) {
    for (int x = 98; x <= 102; ++x) {
        for (int y = 98; y <= 102; ++y) {
            if (shot.cell(x, y) != colour) {
                return false;
            }
        }
    }
    return true;
}

int cellsInRow(const Screenshot& shot, int y, Colour colour) {
    int count = 0;
    for (int x = 0; x < 480; ++x) {
        count += shot.cell(x, y) == colour ? 1 : 0;
    }
    return count;
}

// Any water in rows 1 to 20 of the columns the sweep moves: rain from the last 20 frames.
bool recentRainShows(const Screenshot& shot) {
    for (int y = 1; y <= 20; ++y) {
        for (int x = 2; x <= 477; ++x) {
            if (shot.cell(x, y) == waterColour) {
                return true;
            }
        }
    }
    return false;
}

// Sand falling from either pour cell, (30, 30) and (80, 10), in the 14 rows below it.
bool pouredSandFalls(const Screenshot& shot) {
    for (int below = 1; below <= 14; ++below) {
        if (shot.cell(30, 30 + below) == sandColour || shot.cell(80, 10 + below) == sandColour) {
            return true;
        }
    }
    return false;
}

class Tools : public GrainboxTest {
  protected:
    // Paints a square of sand around cell (300, 100) and lets it fall to the floor, which
    // takes some 170 frames; fails if any screen on the way shows `unwanted`.
    testing::AssertionResult noScreenShowsWhileSandFalls(
        const std::function<bool(const Screenshot&)>& unwanted, const std::string& what) {
        client->tapKey(XK_2);
        holdLeftButtonAt(1202, 402);
        const testing::AssertionResult painted =
            screenShows([](const Screenshot& shot) { return shot.cell(300, 100) == sandColour; },
                        "sand under the cursor at cell (300, 100)");
        releaseLeftButton();
        if (!painted) {
            return painted;
        }
        int unwantedScreens = 0;
        const testing::AssertionResult fell = screenShows(
            [&](const Screenshot& shot) {
                unwantedScreens += unwanted(shot) ? 1 : 0;
                return shot.cell(300, 269) == sandColour;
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
};

TEST_F(Tools, StonePaintedWithThreeStaysUntilErasedWithZero) {
    ASSERT_TRUE(start());
    client->tapKey(XK_3);
    holdLeftButtonAt(400, 400);
    ASSERT_TRUE(
        screenShows([](const Screenshot& shot) { return squareAroundCell100Is(shot, stoneColour); },
                    "a Stone square on cells 98 to 102"));
    releaseLeftButton();

    // Later frames, proven by sand painted elsewhere, still show the square whole.
    client->tapKey(XK_2);
    holdLeftButtonAt(1200, 400);
    ASSERT_TRUE(
        screenShows([](const Screenshot& shot) { return shot.cell(300, 100) == sandColour; },
                    "sand painted at cell (300, 100)"));
    releaseLeftButton();
    Screenshot later = client->grab();
    EXPECT_TRUE(squareAroundCell100Is(later, stoneColour));
    EXPECT_EQ(later.cell(97, 100), airColour);
    EXPECT_EQ(later.cell(103, 100), airColour);
    EXPECT_EQ(later.cell(100, 97), airColour);

    client->tapKey(XK_0);
    holdLeftButtonAt(400, 400);
    EXPECT_TRUE(
        screenShows([](const Screenshot& shot) { return squareAroundCell100Is(shot, airColour); },
                    "the square erased"));
    releaseLeftButton();
    EXPECT_TRUE(closesWithStatusZero());
}

TEST_F(Tools, KeypadDigitsDoNotChangeTheMaterial) {
    ASSERT_TRUE(start());
    client->tapKey(XK_3);
    for (unsigned long keypadDigit : {XK_KP_0, XK_KP_1, XK_KP_2}) {
        client->tapKey(keypadDigit);
    }
    holdLeftButtonAt(400, 400);
    EXPECT_TRUE(
        screenShows([](const Screenshot& shot) { return squareAroundCell100Is(shot, stoneColour); },
                    "a Stone square, the material chosen before the keypad digits"));
    releaseLeftButton();
    EXPECT_TRUE(closesWithStatusZero());
}

TEST_F(Tools, TheBrushPaintsWaterBeforeAnyDigitIsPressed) {
    ASSERT_TRUE(start());
    holdLeftButtonAt(400, 400);
    EXPECT_TRUE(
        screenShows([](const Screenshot& shot) { return shot.cell(100, 100) == waterColour; },
                    "water under the cursor"));
    releaseLeftButton();
    EXPECT_TRUE(closesWithStatusZero());
}

// The stable pile that sand forms on the five-cell bar in row 50, and the cells beside it.
bool sandPiledOnTheBar(const Screenshot& shot) {
    return shot.cell(30, 48) == sandColour && shot.cell(29, 49) == sandColour &&
           shot.cell(30, 49) == sandColour && shot.cell(31, 49) == sandColour;
}

TEST_F(Tools, SandPaintedAboveTheBarFallsAndPilesOnIt) {
    ASSERT_TRUE(start());
    client->tapKey(XK_2);
    holdLeftButtonAt(122, 162);  // cell (30, 40), ten rows above the bar
    ASSERT_TRUE(screenShows([](const Screenshot& shot) { return shot.cell(30, 40) == sandColour; },
                            "sand under the cursor"));
    releaseLeftButton();
    EXPECT_TRUE(screenShows(
        [](const Screenshot& shot) {
            for (int y = 36; y <= 46; ++y) {
                for (int x = 26; x <= 34; ++x) {
                    if (shot.cell(x, y) != airColour) {
                        return false;
                    }
                }
            }
            return sandPiledOnTheBar(shot) && shot.cell(30, 47) == airColour &&
                   shot.cell(28, 49) == airColour && shot.cell(32, 49) == airColour;
        },
        "the painted sand settled into a pile on the bar"));
    EXPECT_TRUE(closesWithStatusZero());
}

TEST_F(Tools, SandPouredWithSPilesOnTheBarAndOnTheFloor) {
    ASSERT_TRUE(start());
    client->key(XK_s, true);
    EXPECT_TRUE(screenShows(
        [](const Screenshot& shot) {
            return sandPiledOnTheBar(shot) && shot.cell(80, 269) == sandColour &&
                   shot.cell(80, 268) == sandColour && shot.cell(79, 269) == sandColour &&
                   shot.cell(81, 269) == sandColour;
        },
        "sand piled on the bar and on the floor below cell (80, 10)"));
    client->key(XK_s, false);
    EXPECT_TRUE(closesWithStatusZero());
}

TEST_F(Tools, WaterRainedWithWReachesTheFloor) {
    ASSERT_TRUE(start());
    client->key(XK_w, true);
    EXPECT_TRUE(
        screenShows([](const Screenshot& shot) { return cellsInRow(shot, 269, waterColour) >= 10; },
                    "ten drops of water on the floor"));
    client->key(XK_w, false);
    EXPECT_TRUE(closesWithStatusZero());
}

// A key held and let go: what it makes must stop appearing once it is released.
struct HeldKey {
    const char* name;
    unsigned long keysym;
    bool (*shows)(const Screenshot&);
    const char* what;
};

class ReleasedKeys : public Tools, public testing::WithParamInterface<HeldKey> {};

TEST_P(ReleasedKeys, StopWhatTheyMake) {
    const HeldKey& held = GetParam();
    ASSERT_TRUE(start());
    client->key(held.keysym, true);
    ASSERT_TRUE(screenShows(held.shows, held.what));
    client->key(held.keysym, false);
    ASSERT_TRUE(screenShows([&](const Screenshot& shot) { return !held.shows(shot); },
                            std::string("an end of ") + held.what));
    EXPECT_TRUE(noScreenShowsWhileSandFalls(held.shows, held.what));
    EXPECT_TRUE(closesWithStatusZero());
}

INSTANTIATE_TEST_SUITE_P(
    Table, ReleasedKeys,
    testing::Values(HeldKey{"W", XK_w, recentRainShows, "rain falling near the top"},
                    HeldKey{"S", XK_s, pouredSandFalls, "sand falling from the pour cells"}),
    [](const auto& info) { return info.param.name; });

TEST_F(Tools, WaterPouredOnTheFloorSpreadsAlongIt) {
    ASSERT_TRUE(start());
    holdLeftButtonAt(962, 1042);  // cell (240, 260); the brush reaches columns 238 to 242
    EXPECT_TRUE(screenShows(
        [](const Screenshot& shot) {
            bool farLeft = false, farRight = false;
            for (int x = 0; x < 480; ++x) {
                const bool water = shot.cell(x, 269) == waterColour;
                farLeft = farLeft || (water && x <= 225);
                farRight = farRight || (water && x >= 255);
            }
            return farLeft && farRight;
        },
        "water spread along the floor fifteen cells beyond the brush on both sides"));
    releaseLeftButton();
    EXPECT_TRUE(closesWithStatusZero());
}

}  // namespace
