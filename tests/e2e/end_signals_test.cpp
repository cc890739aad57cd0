// SIGTERM, SIGINT and SIGHUP end the program through its orderly shutdown, within a second,
// also where the window gets no go-ahead to draw; the program then ends by the signal, so that
// a shell sees how it ended, and a monitor whose mode it switched gets its own mode back.

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

#include "on_desktop.h"

namespace {

class EndSignals : public OnDesktop,
                   public testing::WithParamInterface<std::tuple<DesktopRow, int>> {
  protected:
    void SetUp() override { startDesktop(std::get<0>(GetParam())); }
};

TEST_P(EndSignals, EndTheProgramWithinASecondThroughItsShutdown) {
    const int signal = std::get<1>(GetParam());
    const bool switchesModes = (row.offers & modeSwitching) != 0;
    const ScreenSize modeBefore = switchesModes ? desktop.monitorMode() : ScreenSize{};
    if (switchesModes) {
        ASSERT_NE(modeBefore, ScreenSize{})
            << "the monitor is to show another mode than 1920x1080 at first";
    }
    ASSERT_TRUE(start());
    if (switchesModes) {
        // The monitor shows the mode of the program's window: switched, or as it was.
        EXPECT_TRUE(waitUntil([&] { return desktop.monitorMode() == window; }, startTimeout))
            << "the monitor shows " << testing::PrintToString(desktop.monitorMode());
    }
    if (row.offers & hiding) {
        desktop.hide();  // returns once the desktop shows the window hidden
        ASSERT_EQ(program->state(), "runs");
    }
    EXPECT_TRUE(endsWithinASecondOf(signal));
    if (switchesModes) {
        EXPECT_EQ(desktop.monitorMode(), modeBefore);
    }
}

auto rowsWithEndSignals(Family family) {
    return testing::Combine(testing::ValuesIn(desktopsOffering(family, endSignals)),
                            testing::Values(SIGTERM, SIGINT, SIGHUP));
}

INSTANTIATE_ON_EVERY_FAMILY(EndSignals, rowsWithEndSignals, [](const auto& info) {
    return std::string(sigabbrev_np(std::get<1>(info.param))) + "On" + std::get<0>(info.param).name;
});

}  // namespace
