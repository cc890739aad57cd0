/*
 * Turns the world's cells into device pixels and back, and drives the program through a desktop
 * while polling what its screen shows. A test first calls startDesktop, then start, which launches
 * the program and fixes the window size; every later scale, screenshot and pointer position is
 * worked out from that size. Checks go through pollScreen, which pairs each grabbed image with the
 * current scale, and their failures come back as assertion results that carry the program's state
 * or a kept screen.
 */
#include "on_desktop.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <thread>

#include "sim/world.h"

namespace {

// floor(numerator / denominator) for a positive denominator.
long floorDivide(long numerator, long denominator) {
    // Division in C++ rounds towards zero, so a negative quotient with a remainder is one too
    // high: -1 / 2 gives 0, and as 0 * 2 > -1 the result becomes -1.
    const long quotient = numerator / denominator;
    return quotient * denominator > numerator ? quotient - 1 : quotient;
}

constexpr Colour clearGrey = {128, 128, 128};

}  // namespace

int Scale::cellAt(int pixel) const {
    // The pixel's centre lies at (2 x pixel + 1) / 2, and doubling both sides keeps the sum in
    // whole numbers. At 4 pixels a cell, pixel 3 gives 7 / 8, cell 0, and pixel 4 gives 9 / 8,
    // cell 1.
    return static_cast<int>(floorDivide((2L * pixel + 1) * cells, 2 * pixels));
}

// Rounds up by adding the denominator less one before the floor. At 4 pixels a cell, cell 1 gives
// (8 - 1 + 2 - 1) / 2 = 4, the first pixel for which cellAt returns 1.
int Scale::firstPixelOf(int cell) const {
    // The first p with (2p + 1) x cells >= 2 x cell x pixels.
    return static_cast<int>(floorDivide(2L * cell * pixels - cells + 2 * cells - 1, 2 * cells));
}

// Where the centre falls between two pixels the later one is taken: at 4 pixels a cell, cell 1
// covers pixels 4 to 7 and gives 12 / 2 = 6.
int Scale::centrePixelOf(int cell) const {
    return static_cast<int>(floorDivide((2L * cell + 1) * pixels, 2 * cells));
}

Scale pictureScaleIn(ScreenSize window, double pixelRatio) {
    // At least one pixel a cell, since cellAt divides by this number and a small ratio could round
    // to 0.
    Scale scale = {std::max(1L, std::lround(zoom * pixelRatio)), 1};
    // Cross-multiplied to compare fractions without rounding. The height is then tested against
    // the scale the width has left, so the tighter side decides. For a world of 480 by 270 at 4
    // pixels a cell, a 960 by 1080 window fails on width (960 < 1920) and gets 960/480, two pixels
    // a cell, which the height then allows.
    if (long{window.width} * scale.cells < scale.pixels * worldWidth) {
        scale = {window.width, worldWidth};
    }
    if (long{window.height} * scale.cells < scale.pixels * worldHeight) {
        scale = {window.height, worldHeight};
    }
    return scale;
}

// Computes the picture in the test's own process with the simulation's initGame and drawGame, so
// it also starts that process's world again. The window is filled with grey first, and only pixels
// that fall on a world cell are overwritten.
Image expectedFirstFrame(ScreenSize window, double pixelRatio) {
    initGame();
    PixelBuffer buffer(worldWidth, worldHeight, rgbChannels);
    drawGame(buffer);
    const Scale scale = pictureScaleIn(window, pixelRatio);
    Image screen = filledImage(window.width, window.height, clearGrey);
    for (int y = 0; y < window.height; ++y) {
        const int row = scale.cellAt(y);
        // Rows below the world fail this condition at once and stay grey; columns only grow with
        // x, so the first one past the world ends the row.
        for (int x = 0; x < window.width && row < worldHeight; ++x) {
            const int column = scale.cellAt(x);
            if (column >= worldWidth) {
                break;
            }
            const std::uint8_t* pixel = &buffer.data[buffer.byteIndex(column, row)];
            std::copy(pixel, pixel + 3, &screen.rgb[3 * (std::size_t{1} * y * window.width + x)]);
        }
    }
    return screen;
}

bool isClearGrey(Colour colour) {
    // All three channels must agree: (127, 127, 127) passes, (127, 128, 128) does not.
    return colour.red == colour.green && colour.green == colour.blue &&
           (colour.red == 127 || colour.red == 128);
}

bool firstFrameShown(const Screenshot& screen) {
    return screen.cell(30, 50) == stoneColour && screen.cell(60, 50) == stoneColour;
}

bool stoneSquareOnlyAround(const Screenshot& screen, int centreX, int centreY) {
    // Reads 7 by 7 cells, the square and a ring one cell wide, so the centre must lie at least 3
    // cells from every edge of the world for each read to stay inside the image.
    for (int x = centreX - 3; x <= centreX + 3; ++x) {
        for (int y = centreY - 3; y <= centreY + 3; ++y) {
            const bool inSquare = std::abs(x - centreX) <= 2 && std::abs(y - centreY) <= 2;
            if (screen.cell(x, y) != (inSquare ? stoneColour : airColour)) {
                return false;
            }
        }
    }
    return true;
}

bool recentRainShows(const Screenshot& screen) {
    for (int y = 1; y <= 20; ++y) {
        for (int x = 2; x < worldWidth - 2; ++x) {
            if (screen.cell(x, y) == waterColour) {
                return true;
            }
        }
    }
    return false;
}

bool pouredSandFalls(const Screenshot& screen) {
    // Starts one row below the pour cells, so sand lying in those cells themselves proves nothing.
    // One grain under either is enough.
    for (int below = 1; below <= 14; ++below) {
        if (screen.cell(30, 30 + below) == sandColour ||
            screen.cell(80, 10 + below) == sandColour) {
            return true;
        }
    }
    return false;
}

testing::AssertionResult reportsNoCrash(const Program& program) {
    // A desktop that cannot report crashes leaves the function unset, which counts as no crash.
    const std::string crash = program.crash ? program.crash() : "";
    if (crash.empty()) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the program crashed: " << crash;
}

void OnDesktop::TearDown() {
    if (program) {
        EXPECT_TRUE(reportsNoCrash(*program));
    }
}

// A browser takes seconds to start, more than most tests take, and a row's tests run one after
// another in a process (tests/e2e/CMakeLists.txt): the last test's browser is kept for the
// next test on the same row, which gets a fresh page in it. Other desktops start anew.
void OnDesktop::startDesktop(const DesktopRow& desktopRow) {
    row = desktopRow;
    window = row.window;
    // Static, so they outlive the fixture that gtest makes for each test.
    static std::string keptRow;
    static Desktop kept;
    if (keptRow == row.name && kept.freshPage) {
        try {
            kept.freshPage();
            // Assigned only once freshPage has returned: if it throws, this fixture holds no copy
            // of the old desktop when kept is emptied below.
            desktop = kept;
            return;
        } catch (const std::exception& error) {
            std::cerr << "the browser of the last test gives no fresh page (" << error.what()
                      << "); a new one starts\n";
        }
    }
    kept = {};  // the last browser ends before another starts
    keptRow.clear();
    desktop = row.start();
    if (desktop.freshPage) {
        kept = desktop;
        keptRow = row.name;
    }
}

testing::AssertionResult OnDesktop::start(const std::vector<std::string>& arguments,
                                          Output output) {
    try {
        program = desktop.startProgram(arguments, output);
    } catch (const std::exception& error) {
        return testing::AssertionFailure() << error.what();
    }
    // The window size must be replaced before the first grab, because scale() is worked out from
    // it.
    if (row.offers & toolBar) {
        // The canvas, the picture's window, takes the room that the bar leaves once the
        // program has filled it.
        ShownToolBar shown;
        if (!waitUntil(
                [&] {
                    shown = desktop.toolBar();
                    return !shown.buttons.empty();
                },
                startTimeout)) {
            return testing::AssertionFailure() << "the page never showed its tool bar's buttons";
        }
        window = shown.picture;
    }
    if (!(row.offers & picture) && !(row.offers & toolBar)) {
        // The wait also ends when the program stops running, so an early exit fails at once
        // instead of after the whole timeout. The output is therefore compared again afterwards,
        // and must be the size line and nothing more.
        if (waitUntil([&] { return program->output() == sizeLine || program->state() != "runs"; },
                      startTimeout) &&
            program->output() == sizeLine) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure()
               << "the program " << program->state() << " without its size line; output: \""
               << program->output() << "\"";
    }
    Screenshot screen;
    if (pollScreen(
            [&](const Screenshot& shown) {
                // A program that has stopped ends the poll too, so the screen itself is checked
                // once more before this counts as success.
                return firstFrameShown(shown) || program->state() != "runs";
            },
            screen) &&
        firstFrameShown(screen)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "the screen never showed the first frame's stone bar and cup; the program "
           << program->state() << "; output: \"" << program->output()
           << "\"; the screen is kept in " << keepForInspection(screen.image);
}

Screenshot OnDesktop::grab() {
    // A screenshot tool may now and then save nothing.
    Image image;
    if (!waitUntil(
            [&] {
                image = desktop.grab();
                return image.width > 0 && image.height > 0;
            },
            frameTimeout)) {
        // Thrown rather than returning an empty image, in which the checks would read pixels that
        // do not exist.
        throw std::runtime_error("the desktop gave no screen");
    }
    return {image, scale()};
}

bool OnDesktop::pollScreen(const ScreenCheck& check, Screenshot& screen) {
    // Reading a screen back is real work for the desktop and the test (a browser encodes a
    // PNG): after each, the poll waits as long as it took, so that the program keeps most of
    // the processors to draw with.
    const auto deadline = std::chrono::steady_clock::now() + frameTimeout;
    while (true) {
        const auto started = std::chrono::steady_clock::now();
        screen = grab();
        if (check(screen)) {
            return true;
        }
        const auto now = std::chrono::steady_clock::now();
        // Tested after the check, so a screen is judged at least once and the last one read is
        // left in `screen` for the failure message.
        if (now >= deadline) {
            return false;
        }
        // A round that took 300 ms is followed by a 300 ms pause, one of 5 ms by the minimum of 20
        // ms.
        std::this_thread::sleep_for(
            std::max<std::chrono::steady_clock::duration>(now - started, 20ms));
    }
}

testing::AssertionResult OnDesktop::screenShows(
    const ScreenCheck& shows, const std::string& what,
    const std::function<std::string(const Screenshot&)>& explain) {
    Screenshot screen;
    if (pollScreen(shows, screen)) {
        return testing::AssertionSuccess();
    }
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << "the " << screen.image.width << "x" << screen.image.height << " screen never showed "
            << what;
    if (explain) {
        failure << "; " << explain(screen);
    }
    if (program) {
        failure << "; the program " << program->state();
    }
    return failure << "; it is kept in " << keepForInspection(screen.image);
}

testing::AssertionResult OnDesktop::screenBecomes(const Image& expected) {
    Screenshot screen;
    if (pollScreen(
            [&](const Screenshot& shown) { return differences(shown.image, expected).empty(); },
            screen)) {
        return testing::AssertionSuccess();
    }
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << "the " << screen.image.width << "x" << screen.image.height
            << " screen never showed the expected " << expected.width << "x" << expected.height
            << " picture from its top-left corner: " << differences(screen.image, expected);
    if (program) {
        failure << "; the program " << program->state();
    }
    return failure << "; kept in " << keepForInspection(screen.image, &expected);
}

testing::AssertionResult OnDesktop::closesWithStatusZero() {
    desktop.closeWindow();
    const auto sent = std::chrono::steady_clock::now();
    // Waits far longer than the second allowed, so that a slow end is reported with its time and
    // told apart from no end at all.
    const std::optional<Ending> ending = program->process->waitForEnd(startTimeout);
    const auto took = std::chrono::steady_clock::now() - sent;
    if (!ending) {
        return testing::AssertionFailure() << "the program did not exit after the close request";
    }
    // Must come before the exit status is read, which is dereferenced without a test of its own.
    if (ending->signal) {
        return testing::AssertionFailure() << "the program was ended by signal " << *ending->signal;
    }
    if (*ending->exitStatus != 0) {
        return testing::AssertionFailure() << "exit status " << *ending->exitStatus;
    }
    if (took > 1s) {
        return testing::AssertionFailure()
               << "the program took "
               << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
               << " ms to end after the close";
    }
    return testing::AssertionSuccess();
}

testing::AssertionResult OnDesktop::endsWithinASecondOf(int signal) {
    program->process->sendSignal(signal);
    const auto sent = std::chrono::steady_clock::now();
    const std::optional<Ending> ending = program->process->waitForEnd(startTimeout);
    const auto took = std::chrono::steady_clock::now() - sent;
    if (!ending) {
        return testing::AssertionFailure() << "the program did not end";
    }
    // An optional without a value equals no signal number, so an ordinary exit fails here as well.
    // The message shows -1 where there is no exit status, as after another signal.
    if (ending->signal != signal) {
        return testing::AssertionFailure()
               << "the program ended with exit status " << ending->exitStatus.value_or(-1);
    }
    if (took > 1s) {
        return testing::AssertionFailure()
               << "the program took "
               << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
               << " ms to end";
    }
    return testing::AssertionSuccess();
}

void OnDesktop::resizeWindow(ScreenSize size) {
    desktop.resizeWindow(size.width, size.height);
    // Set without waiting for the program to redraw; the polling checks that follow give it the
    // time.
    window = size;
}

void OnDesktop::pointAtCell(int x, int y) {
    // The middle of the pixel under the cell's centre.
    const Scale now = scale();
    // The same pixel that Screenshot::cell reads: at 4 pixels a cell, cell 200 has centre pixel
    // 802, and the pointer goes to 802.5.
    desktop.movePointer(now.centrePixelOf(x) + 0.5, now.centrePixelOf(y) + 0.5);
}

void OnDesktop::holdLeftButtonOnCell(int x, int y) {
    pointAtCell(x, y);
    desktop.leftButton(true);
}

void OnDesktop::releaseLeftButton() {
    desktop.leftButton(false);
}

void OnDesktop::holdKey(Key key) {
    desktop.key(key, true);
}

void OnDesktop::releaseKey(Key key) {
    desktop.key(key, false);
}

void OnDesktop::tapKey(Key key) {
    holdKey(key);
    releaseKey(key);
}
