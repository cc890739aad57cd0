// The browser is the one window system of the web build, and a page cannot lose it.
#include "app/platform.h"

void skipWaylandWhereThereIsNone() {}

std::string lostConnection() {
    return "";
}
