// The browser is the one window system of the web build, and a page cannot lose it.
#include "app/window_system.h"

void skipWaylandWhereThereIsNone() {}

bool onWayland() {
    return false;
}

std::string lostConnection() {
    return "";
}
