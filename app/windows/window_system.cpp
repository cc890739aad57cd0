// Windows has one window system, whose desktop grows with a mode GLFW switches to, and GLFW
// reports no lost connection on it.
#include "app/desktop/window_system.h"

#include "app/platform.h"

void skipWaylandWhereThereIsNone() {}

void nameTheWindowAfterItsMenuEntry() {}

bool onWayland() {
    return false;
}

std::optional<WindowSize> screenSizeThatModesMustFit() {
    return std::nullopt;
}

std::string lostConnection() {
    return "";
}
