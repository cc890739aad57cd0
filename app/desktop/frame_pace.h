#pragma once
// The pace that the desktop's frame loop keeps itself where the window system says that a
// hidden window waits at the swap (hiddenWindowWaitsAtSwap, window_system.h): one frame a
// refresh period of the monitor.

#include <chrono>

using FrameClock = std::chrono::steady_clock;

// A refresh period of a monitor of `refreshRate` Hz, as GLFW reports its mode's rate; of 60 Hz
// where the mode names no rate (0).
FrameClock::duration refreshPeriod(int refreshRate);

// When the frame after one that was due at `due` is due, at time `now` after that frame: a
// period after `due`, or a period after `now` where that has passed, so that the frames after
// a late one (a busy processor, a window system that held the frame) do not come in a burst.
FrameClock::time_point nextFrameDue(FrameClock::time_point due, FrameClock::time_point now,
                                    FrameClock::duration period);
