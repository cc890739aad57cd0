// The number keys, the brush, the sand pour and the water rain, driven by real X input events.

#include <X11/keysym.h>
#include <gtest/gtest.h>

#include "grainbox_run.h"

namespace {

// Cells 98 to 102 in both directions: the brush square around window pixel (400, 400).
bool squareAroundCell100Is(const Screenshot& shot, Rgb colour) {
    for (int x = 98; x <= 102; ++x) {
        for (int y = 98; y <= 102; ++y) {
            if (shot.cell(x, y) != colour) {
                return false;
            }
        }
    }
    return true;
}

int cellsInRow(const Screenshot& shot, int y, Rgb colour) {
    int count = 0;
    for (int x = 0; x < 480; ++x) {
        count += shot.cell(x, y) == colour ? 1 : 0;
    }
    return count;
}

class Tools : public GrainboxTest {};

TEST_F(Tools, StonePaintedWithThreeStaysUntilErasedWithZero) {
    start();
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
    start();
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
    start();
    holdLeftButtonAt(400, 400);
    EXPECT_TRUE(
        screenShows([](const Screenshot& shot) { return shot.cell(100, 100) == waterColour; },
                    "water under the cursor"));
    releaseLeftButton();
    EXPECT_TRUE(closesWithStatusZero());
}

TEST_F(Tools, HoldingSPutsSandOnThePourCells) {
    start();
    client->key(XK_s, true);
    EXPECT_TRUE(screenShows(
        [](const Screenshot& shot) {
            return shot.cell(30, 30) == sandColour && shot.cell(80, 10) == sandColour;
        },
        "sand on cells (30, 30) and (80, 10)"));
    client->key(XK_s, false);
    EXPECT_TRUE(closesWithStatusZero());
}

TEST_F(Tools, HoldingWRainsWaterIntoRowOne) {
    start();
    client->key(XK_w, true);
    EXPECT_TRUE(
        screenShows([](const Screenshot& shot) { return cellsInRow(shot, 1, waterColour) >= 3; },
                    "three drops of water in row 1"));
    client->key(XK_w, false);
    const Screenshot shot = client->grab();
    EXPECT_EQ(cellsInRow(shot, 0, waterColour), 0);
    EXPECT_TRUE(closesWithStatusZero());
}

}  // namespace
