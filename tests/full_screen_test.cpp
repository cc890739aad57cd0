#include "app/full_screen.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace {

constexpr WindowSize full = {1920, 1080};
constexpr WindowSize small = {1366, 768};

// A monitor with its modes and where it is, the screen's size (none: a desktop that grows with
// the mode), and the size a full-screen window of 1920 by 1080 must ask for there.
struct Setting {
    const char* name;
    std::vector<WindowSize> offered;
    WindowSize current;
    int x, y;
    std::optional<WindowSize> screen;
    WindowSize expected;
};

const Setting settings[] = {
    // A 1080p monitor set to 1366 by 768, the screen as small: GLFW's switch would be refused.
    {"MonitorSetToASmallerMode", {full, small}, small, 0, 0, small, small},
    // The same monitor on a screen that still holds 1920 by 1080.
    {"ScreenStillLargeEnough", {full, small}, small, 0, 0, full, full},
    {"MonitorAtALargerMode", {{2560, 1440}, full}, {2560, 1440}, 0, 0, {{2560, 1440}}, full},
    // The nearest mode is smaller than 1920 by 1080 and the screen holds it.
    {"AllModesSmaller", {small, {1280, 720}}, small, 0, 0, small, full},
    // The nearest mode, 1600 by 900, is larger than the screen all the same.
    {"NearestModeLargerThanTheScreen", {{1600, 900}, small}, small, 0, 0, small, small},
    // Right of a 1920 by 1080 monitor, where the screen ends 1366 units later.
    {"SecondMonitorSetToASmallerMode", {full, small}, small, 1920, 0, {{3286, 1080}}, small},
    {"SecondMonitorBelowSetToASmallerMode", {full, small}, small, 0, 1080, {{1920, 1848}}, small},
    {"SecondMonitorBelowOnALargeScreen", {full, small}, small, 0, 1080, {{1920, 2160}}, full},
    // Two modes equally near, one of which the screen does not hold: the refresh rate decides.
    {"NearestModesTied",
     {{1840, 1080}, {2000, 1080}},
     {1840, 1080},
     0,
     0,
     {{1840, 1080}},
     {1840, 1080}},
    {"DesktopGrowsWithTheMode", {full, small}, small, 0, 0, std::nullopt, full},
    {"NoModesListed", {}, small, 0, 0, small, full},
};

void PrintTo(const Setting& setting, std::ostream* out) {
    *out << setting.name;
}

class FullScreenSize : public testing::TestWithParam<Setting> {};

TEST_P(FullScreenSize, IsTheMonitorsOwnWhereTheScreenDoesNotHoldTheNearestMode) {
    const Setting& setting = GetParam();
    const MonitorModes monitor = {setting.offered, setting.current, setting.x, setting.y};
    const WindowSize size = fullScreenSizeWithin(monitor, full, setting.screen);
    EXPECT_EQ(size, setting.expected) << "asked for " << size.width << "x" << size.height;
}

INSTANTIATE_TEST_SUITE_P(Table, FullScreenSize, testing::ValuesIn(settings),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
