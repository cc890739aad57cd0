// Windows has one window system, and GLFW reports no lost connection on it.
#include "app/desktop/window_system.h"

#include "app/platform.h"

void skipWaylandWhereThereIsNone() {}

void nameTheWindowAfterItsMenuEntry() {}

bool onWayland() {
    return false;
}

std::string lostConnection() {
    return "";
}
