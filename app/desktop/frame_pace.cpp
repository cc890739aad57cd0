/*
 * Does the loop's time arithmetic without reading the clock or keeping state.
 */
#include "app/desktop/frame_pace.h"

namespace {

constexpr int refreshRateUnknown = 60;

}  // namespace

FrameClock::duration refreshPeriod(int refreshRate) {
    const int rate = refreshRate > 0 ? refreshRate : refreshRateUnknown;
    return std::chrono::duration_cast<FrameClock::duration>(
        std::chrono::duration<double>(1.0 / rate));
}

FrameClock::time_point nextFrameDue(FrameClock::time_point due, FrameClock::time_point now,
                                    FrameClock::duration period) {
    // With a period of 20 ms and a frame due at 100, now 110 gives 120, but now 135 gives 155.
    return due + period > now ? due + period : now + period;
}
