#pragma once
// The program under test on a desktop of the table, used as a person uses it, and the checks
// the behaviours share. Each test gets its own program, which stops when the test ends, on a
// desktop of its own, or in a browser a fresh page of the browser that the last test on the
// same row had.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/scale/view.h"
#include "child_process.h"
#include "desktop.h"
#include "render/compose.h"
#include "wait.h"

inline constexpr auto startTimeout = 60s;
inline constexpr auto frameTimeout = 60s;
inline constexpr Colour airColour = materialColour(Air);
inline constexpr Colour stoneColour = materialColour(Stone);
inline constexpr Colour waterColour = materialColour(Water);
inline constexpr Colour sandColour = materialColour(Sand);
inline constexpr Colour white = {255, 255, 255};
inline constexpr auto sizeLine = "buffer.w=480 buffer.h=270\n";

// The picture's scale in a window of that many device pixels, each screen unit that many: in
// device pixels a cell, the fraction pixels / cells. Four screen units a cell, rounded to whole
// pixels, where the window holds the whole world so; otherwise the whole world as large as fits.
struct Scale {
    long pixels;
    long cells;
    // The first device pixel along an axis that shows the cell, and the one under its centre:
    // each pixel shows the cell under the pixel's centre.
    int firstPixelOf(int cell) const;
    int centrePixelOf(int cell) const;
    // The cell that the pixel shows.
    int cellAt(int pixel) const;
};
Scale pictureScaleIn(ScreenSize window, double pixelRatio);

// The window of that many device pixels as it shows the first frame after start-up: the
// picture from its top-left corner at its scale, the clear grey beyond it (as (128, 128, 128),
// which the compare takes for 127 too).
Image expectedFirstFrame(ScreenSize window, double pixelRatio);
// The grey the window is cleared to, where the picture does not reach.
bool isClearGrey(Colour colour);

// A screen as the checks read it: the image, and the picture's scale on it.
struct Screenshot {
    Image image;
    Scale scale;
    // The colour shown for world cell (x, y), read at the pixel under the cell's centre.
    Colour cell(int x, int y) const {
        return image.at(scale.centrePixelOf(x), scale.centrePixelOf(y));
    }
};
using ScreenCheck = std::function<bool(const Screenshot&)>;

// The stone bar and cup of the first frame.
bool firstFrameShown(const Screenshot& screen);
// Stone on the 5 by 5 cells around (x, y), and Air on the cells around those.
bool stoneSquareOnlyAround(const Screenshot& screen, int x, int y);
// Any water in rows 1 to 20 of the columns the sweep moves: rain from the last 20 frames.
bool recentRainShows(const Screenshot& screen);
// Sand falling from either pour cell, (30, 30) and (80, 10), in the 14 rows below it.
bool pouredSandFalls(const Screenshot& screen);

// That the desktop reports no crash of the program, where it would report one.
testing::AssertionResult reportsNoCrash(const Program& program);

class OnDesktop : public testing::Test {
  protected:
    // Every test fails where the program crashed, whatever its checks saw.
    void TearDown() override;
    void startDesktop(const DesktopRow& desktopRow);
    // Starts the program and waits, as a user does, until it shows its first frame; on a
    // desktop whose screen shows nothing, until it has written its size line.
    testing::AssertionResult start(const std::vector<std::string>& arguments = {},
                                   Output output = Output::captured);

    Screenshot grab();
    // Reads the screen until `check` holds for it, for frameTimeout at most; `screen` is the
    // last one read.
    bool pollScreen(const ScreenCheck& check, Screenshot& screen);
    // Polls the screen until `shows` holds for it. Otherwise the failure names `what`, adds
    // what `explain` says of the last screen, and keeps that screen in a file.
    testing::AssertionResult screenShows(
        const ScreenCheck& shows, const std::string& what,
        const std::function<std::string(const Screenshot&)>& explain = nullptr);
    // Polls the screen until it shows the image from its top-left corner, wherever both reach.
    // Otherwise the failure keeps the screen, the image and their differences in files.
    testing::AssertionResult screenBecomes(const Image& expected);
    // Closes the window through the desktop; the program must end with exit status 0, within a
    // second.
    testing::AssertionResult closesWithStatusZero();
    // The program must end by the signal, and within a second of it.
    testing::AssertionResult endsWithinASecondOf(int signal);

    // Resizes the window through the desktop; from then on the picture is expected at the new
    // size.
    void resizeWindow(ScreenSize size);
    // The picture's scale in the window as it is now.
    Scale scale() const { return pictureScaleIn(window, row.pixelRatio); }
    // Moves the pointer onto the middle of world cell (x, y) of the picture.
    void pointAtCell(int x, int y);
    void holdLeftButtonOnCell(int x, int y);
    void releaseLeftButton();
    void holdKey(Key key);
    void releaseKey(Key key);
    void tapKey(Key key);

    DesktopRow row;
    ScreenSize window;  // the program's window, in device pixels
    // Declared in the order they start; they stop the other way round.
    Desktop desktop;
    std::unique_ptr<Program> program;
};

// A behaviour run on each desktop of its table.
class OnEachDesktop : public OnDesktop, public testing::WithParamInterface<DesktopRow> {
  protected:
    void SetUp() override { startDesktop(GetParam()); }
};
