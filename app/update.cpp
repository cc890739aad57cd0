#include "app/update.h"

#include <GLFW/glfw3.h>

#include "app/tools.h"
#include "sim/sweep.h"

void updateGame(GLFWwindow* window) {
    applyTools([window] {
        CursorPosition cursor{};
        glfwGetCursorPos(window, &cursor.x, &cursor.y);
        return cursor;
    });
    sweepWorld();
}
