/*
 * The tools write first, so the sweep sees their cells this frame.
 */
#include "app/update.h"

#include "app/scale/window_sizes.h"
#include "app/tools.h"
#include "sim/sweep.h"

void updateGame(GLFWwindow* window) {
    applyTools([window] { return cursorOnPicture(window); });
    sweepWorld();
}
