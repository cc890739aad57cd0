#include "app/desktop/frame_pace.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace {

using std::chrono::milliseconds;

// The times the frames start at where the loop keeps the pace: each frame takes its time in
// `took`, then the loop waits until the next one is due.
std::vector<FrameClock::time_point> frameStarts(const std::vector<milliseconds>& took,
                                                FrameClock::duration period) {
    FrameClock::time_point now{};
    FrameClock::time_point due = now;
    std::vector<FrameClock::time_point> starts;
    for (const milliseconds frame : took) {
        starts.push_back(now);
        now += frame;
        due = nextFrameDue(due, now, period);
        now = std::max(now, due);
    }
    return starts;
}

double seconds(FrameClock::duration duration) {
    return std::chrono::duration<double>(duration).count();
}

TEST(RefreshPeriod, IsOneOverTheMonitorsRate) {
    EXPECT_NEAR(seconds(refreshPeriod(60)), 1.0 / 60, 1e-9);
    EXPECT_NEAR(seconds(refreshPeriod(144)), 1.0 / 144, 1e-9);
    EXPECT_NEAR(seconds(refreshPeriod(1)), 1.0, 1e-9);
}

TEST(RefreshPeriod, IsOfSixtyHertzWhereTheModeNamesNoRate) {
    EXPECT_NEAR(seconds(refreshPeriod(0)), 1.0 / 60, 1e-9);
}

TEST(FramePace, FramesOnTimeComeOnePeriodApart) {
    const FrameClock::duration period = refreshPeriod(60);
    const std::vector<FrameClock::time_point> starts =
        frameStarts(std::vector<milliseconds>(10, milliseconds(2)), period);
    for (std::size_t i = 1; i < starts.size(); ++i) {
        EXPECT_EQ(starts[i] - starts[i - 1], period) << "frame " << i;
    }
}

// A frame that took three periods is followed by one frame a period later, not by the frames
// it missed all at once.
TEST(FramePace, NoBurstAfterALateFrame) {
    const FrameClock::duration period = refreshPeriod(60);
    std::vector<milliseconds> took(10, milliseconds(2));
    took[3] = milliseconds(50);
    const std::vector<FrameClock::time_point> starts = frameStarts(took, period);
    for (std::size_t i = 1; i < starts.size(); ++i) {
        EXPECT_GE(starts[i] - starts[i - 1], period) << "frame " << i;
    }
    EXPECT_EQ(starts[4] - starts[3], took[3] + period);
}

}  // namespace
