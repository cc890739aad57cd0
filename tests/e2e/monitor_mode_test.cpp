// A monitor at another mode than 1920 by 1080: while the program runs, the monitor shows the
// mode of the program's window (switched to 1920 by 1080 where the screen holds that mode, as
// it was elsewhere), and once the window is closed through the desktop, its own mode again.
// After an end signal: end_signals_test.cpp.

#include <gtest/gtest.h>

#include "on_desktop.h"

namespace {

class MonitorMode : public OnEachDesktop {};

TEST_P(MonitorMode, IsTheWindowsWhileTheProgramRunsAndItsOwnAfterAClose) {
    const ScreenSize before = desktop.monitorMode();
    ASSERT_NE(before, ScreenSize{})
        << "the monitor is to show another mode than 1920x1080 at first";
    ASSERT_TRUE(start());
    EXPECT_TRUE(waitUntil([&] { return desktop.monitorMode() == window; }, startTimeout))
        << "the monitor shows " << testing::PrintToString(desktop.monitorMode());
    EXPECT_TRUE(closesWithStatusZero());
    EXPECT_EQ(desktop.monitorMode(), before);
}

INSTANTIATE_ON_EVERY_FAMILY(MonitorMode, rowsOffering(modeSwitching | userClose), DesktopName());

}  // namespace
