#include "app/update.h"

#include "app/presentation.h"
#include "app/tools.h"
#include "sim/sweep.h"

void updateGame(GLFWwindow* window) {
    applyTools([window] { return cursorOnPicture(window); });
    sweepWorld();
}
