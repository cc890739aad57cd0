// SIGTERM, SIGINT and SIGHUP end the program through its orderly shutdown, within a second,
// also where the window gets no go-ahead to draw; the program then ends by the signal, so that
// a shell sees how it ended, and a monitor whose mode it switched gets its own mode back.

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <thread>

#include "on_desktop.h"

namespace {

class EndSignals : public OnDesktop,
                   public testing::WithParamInterface<std::tuple<DesktopRow, int>> {
  protected:
    void SetUp() override { startDesktop(std::get<0>(GetParam())); }
};

TEST_P(EndSignals, EndTheProgramWithinASecondThroughItsShutdown) {
    const int signal = std::get<1>(GetParam());
    const ScreenSize modeBefore = desktop.monitorMode ? desktop.monitorMode() : ScreenSize{};
    if (desktop.monitorMode) {
        ASSERT_NE(modeBefore, ScreenSize{}) << "the monitor is to show another mode at first";
    }
    ASSERT_TRUE(start());
    if (desktop.monitorMode) {
        // The program switches the monitor to its own mode.
        EXPECT_TRUE(waitUntil([&] { return desktop.monitorMode() == ScreenSize{}; }, startTimeout))
            << "the monitor shows " << testing::PrintToString(desktop.monitorMode());
    }
    if (desktop.hide) {
        desktop.hide();
        std::this_thread::sleep_for(1s);  // the frames the program was in the middle of
        ASSERT_TRUE(program->running());
    }
    EXPECT_TRUE(endsWithinASecondOf(signal));
    if (desktop.monitorMode) {
        EXPECT_EQ(desktop.monitorMode(), modeBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(On, EndSignals,
                         testing::Combine(testing::ValuesIn(desktopsOffering(endSignals)),
                                          testing::Values(SIGTERM, SIGINT, SIGHUP)),
                         [](const auto& info) {
                             return std::string(sigabbrev_np(std::get<1>(info.param))) + "On" +
                                    std::get<0>(info.param).name;
                         });

}  // namespace
