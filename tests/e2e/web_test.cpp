// What only a page in a browser does: a release outside the page, a lost focus, a hidden tab,
// a lost WebGL context, a finger and a pen, and the reasons it gives where it cannot start.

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
// top, which falls a row a frame, has not reached the floor, 250 rows below, when the tab comes
// back after the browser has drawn 300 frames of the tab in front. (Each frame before the tab
// is hidden moves it too: on a busy machine, tens of them.)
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
    desktop.waitForFrames(300);
    desktop.restore();
    const int after = lowestSandIn(grab(), 240);
    EXPECT_LT(after, worldHeight - 1)
        << "the sand fell from row " << before << " to the floor while the tab was hidden";
}

INSTANTIATE_ON_EVERY_FAMILY(InTheBrowser, rowsOffering(tabs), DesktopName());

// The WebGL context lost, as after a GPU reset, and given back: the page takes the loss, makes
// its WebGL objects again, and draws the world as it was, which then moves on. (While the
// context is lost, the browser shows what it will: WebKit its last frame, others nothing.)
class ContextLoss : public InTheBrowser {};

TEST_P(ContextLoss, TheWorldShowsAgainWhenTheContextComesBack) {
    ASSERT_TRUE(start());
    tapKey(Key::digit3);
    ASSERT_TRUE(stonePaintedByAClickAt(100, 100));
    desktop.loseContext();
    desktop.restoreContext();
    EXPECT_TRUE(stonePaintedByAClickAt(300, 100)) << "no frames after the context came back";
    const Screenshot screen = grab();
    EXPECT_TRUE(firstFrameShown(screen) && stoneSquareOnlyAround(screen, 100, 100))
        << "the world before the loss is not shown";
}

INSTANTIATE_ON_EVERY_FAMILY(ContextLoss, rowsOffering(contextLoss), DesktopName());

// A finger and a pen paint as the left button does.
class TouchAndPen : public InTheBrowser {
  protected:
    testing::AssertionResult paints(const std::function<void(double, double)>& press,
                                    const std::function<void()>& lift, int x, int y) {
        const Scale shown = scale();
        press(shown.centrePixelOf(x) + 0.5, shown.centrePixelOf(y) + 0.5);
        const testing::AssertionResult painted = screenShows(
            [&](const Screenshot& screen) { return stoneSquareOnlyAround(screen, x, y); },
            "Stone around cell (" + std::to_string(x) + ", " + std::to_string(y) + ")");
        lift();
        return painted;
    }
};

TEST_P(TouchAndPen, PaintUnderTheFingerAndThePen) {
    ASSERT_TRUE(start());
    tapKey(Key::digit3);
    EXPECT_TRUE(paints([&](double x, double y) { desktop.touch(0, "start", x, y); },
                       [&] { desktop.touch(0, "end", 0, 0); }, 100, 100));
    EXPECT_TRUE(paints([&](double x, double y) { desktop.pen("down", x, y); },
                       [&] { desktop.pen("up", 0, 0); }, 300, 100));
    // Lifted, neither paints on: a click elsewhere is all that changes.
    ASSERT_TRUE(stonePaintedByAClickAt(200, 200));
    const Screenshot screen = grab();
    EXPECT_TRUE(stoneSquareOnlyAround(screen, 100, 100) && stoneSquareOnlyAround(screen, 300, 100));
}

INSTANTIATE_ON_EVERY_FAMILY(TouchAndPen, rowsOffering(touch), DesktopName());

// Where the page cannot start, it says why, for each cause: in the browser's words where it
// has them, and with what a player or a host can do about it.
struct Failure {
    const char* name;
    const char* browser;
    PageOptions page;
    const char* says;
};

class CannotStart : public testing::TestWithParam<Failure> {};

TEST_P(CannotStart, ThePageSaysWhy) {
    const Desktop desktop =
        browserDesktop(GetParam().browser, {windowWidth, windowHeight}, 1, GetParam().page);
    const std::unique_ptr<Program> page = desktop.startProgram({}, Output::captured);
    std::string text;
    EXPECT_TRUE(waitUntil(
        [&] {
            text = desktop.pageText();
            return text.find(GetParam().says) != std::string::npos;
        },
        startTimeout))
        << "the page says: \"" << text << "\"";
    EXPECT_EQ(text.find("Loading"), std::string::npos) << "the page still says it is loading";
}

const PageOptions withoutWebGL = pageWith([](PageOptions& page) { page.webgl = false; });
constexpr char needsWebGL[] =
    "Grainbox needs WebGL, which this browser has turned off or cannot give. GLFW window "
    "creation failed";

const PageOptions withoutWebAssembly = pageWith([](PageOptions& page) {
    page.csp = "default-src 'self'; script-src 'self'; style-src 'self'";
});
constexpr char forbidsWebAssembly[] =
    "The site that serves Grainbox forbids WebAssembly: its Content-Security-Policy needs "
    "'wasm-unsafe-eval' in script-src.";
const PageOptions withoutStyleSheet =
    pageWith([](PageOptions& page) { page.without = "page.css"; });
constexpr char styleSheetMissing[] =
    "Grainbox could not be downloaded: page.css did not come. HTTP 404 Not Found";
PageOptions inSandboxedFrameWithout(const char* file) {
    return pageWith([&](PageOptions& page) {
        page.without = file;
        page.inSandboxedFrame = true;
    });
}
constexpr char frameForbidsAsking[] =
    "Grainbox could not be downloaded: grainbox-wasm.js did not come. the frame that the site "
    "shows Grainbox in (a sandboxed iframe without allow-same-origin) forbids the page to ask "
    "the site for grainbox-wasm.js's HTTP status";

const Failure failures[] = {
    {"ChromiumWithoutWebGL", "chromium", withoutWebGL, needsWebGL},
    {"FirefoxWithoutWebGL", "firefox", withoutWebGL, needsWebGL},
    {"WebKitWithoutWebGL", "webkit", withoutWebGL, needsWebGL},
    {"ChromiumWithoutSimd", "chromium", pageWith([](PageOptions& page) { page.simd = false; }),
     "Grainbox needs a browser with WebAssembly and its SIMD: Chrome or Edge 91, Firefox 89, "
     "Safari 16.4 or newer."},
    {"ChromiumWhereTheProgramDoesNotDownload", "chromium",
     pageWith([](PageOptions& page) { page.without = "grainbox.js"; }),
     "Grainbox could not be downloaded: grainbox.js did not come. HTTP 404"},
    {"ChromiumUnderAPolicyWithoutWebAssembly", "chromium", withoutWebAssembly, forbidsWebAssembly},
    {"WebKitUnderAPolicyWithoutWebAssembly", "webkit", withoutWebAssembly, forbidsWebAssembly},
    // A host that dropped the style sheet or serves it as another type: without it the canvas
    // would be a small box on a white page.
    {"ChromiumWithoutItsStyleSheet", "chromium", withoutStyleSheet, styleSheetMissing},
    {"FirefoxWithoutItsStyleSheet", "firefox", withoutStyleSheet, styleSheetMissing},
    {"ChromiumWithItsStyleSheetMistyped", "chromium",
     pageWith([](PageOptions& page) { page.mistyped = "page.css"; }),
     "The site serves page.css as text/plain; charset=utf-8, which a browser does not take for a "
     "style sheet (text/css)."},
    // In a portal's frame sandboxed with allow-scripts alone, whose origin is no site's, the
    // page may not ask for the missing file's status.
    {"ChromiumInASandboxedFrameWhereTheWebAssemblyDoesNotDownload", "chromium",
     inSandboxedFrameWithout("grainbox-wasm.js"), frameForbidsAsking},
    {"FirefoxInASandboxedFrameWhereTheWebAssemblyDoesNotDownload", "firefox",
     inSandboxedFrameWithout("grainbox-wasm.js"), frameForbidsAsking},
    {"ChromiumWithBrokenShaders", "chromium",
     pageWith([](PageOptions& page) { page.brokenShaders = true; }),
     "the WebGL drawing could not be built: the vertex shader: ERROR: 0:1: broken on purpose"},
};

INSTANTIATE_TEST_SUITE_P(Web, CannotStart, testing::ValuesIn(failures),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
