/*
 * Predicts which mode GLFW would switch to and tests whether the screen can hold it, so that the
 * size asked for is settled before the window exists.
 */
#include "app/full_screen.h"

#include <algorithm>
#include <climits>

namespace {

long long squaredDistance(WindowSize mode, WindowSize wanted) {
    const long long width = mode.width - wanted.width, height = mode.height - wanted.height;
    return width * width + height * height;
}

bool holds(WindowSize screen, const MonitorModes& monitor, WindowSize mode) {
    // Touching the edge still fits: 1920 wide at x 0 fits a screen of 1920, at x 1 it does not.
    return monitor.x + mode.width <= screen.width && monitor.y + mode.height <= screen.height;
}

}  // namespace

WindowSize fullScreenSizeWithin(const MonitorModes& monitor, WindowSize wanted,
                                std::optional<WindowSize> screen) {
    if (!screen) {
        return wanted;
    }
    long long least = LLONG_MAX;
    for (const WindowSize mode : monitor.offered) {
        least = std::min(least, squaredDistance(mode, wanted));
    }
    // The refresh rate decides among the nearest, so each of them must fit.
    const bool nearestFit =
        std::all_of(monitor.offered.begin(), monitor.offered.end(), [&](WindowSize mode) {
            // Modes farther away pass untested. With no modes offered, all_of is true and `wanted`
            // stands.
            return squaredDistance(mode, wanted) != least || holds(*screen, monitor, mode);
        });
    return nearestFit ? wanted : monitor.current;
}
