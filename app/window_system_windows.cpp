// Windows has one window system, and GLFW reports no lost connection on it.
#include "app/window_system.h"

void skipWaylandWhereThereIsNone() {}

void nameTheWindowAfterItsMenuEntry() {}

bool onWayland() {
    return false;
}

std::string lostConnection() {
    return "";
}
