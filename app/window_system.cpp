// What every window system needs alike.
#include "app/window_system.h"

#include <GLFW/glfw3.h>

void letFullScreenWindowTakeTheMonitorSize() {
    int major = 0, minor = 0, revision = 0;
    // Asks the library running, not the headers: 3.3 leaves the caller's GLFW_FALSE, 3.4 turns it
    // over.
    glfwGetVersion(&major, &minor, &revision);
    if (major > 3 || (major == 3 && minor >= 4)) {
        glfwWindowHint(GLFW_RESIZABLE, GLFW_TRUE);
    }
}
