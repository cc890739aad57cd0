#pragma once
// Puts the input state back to how the program starts, for tests that change it.

#include "app/input.h"

inline void resetInputState() {
    currTool = Water;
    leftMouseDown = false;
    keyW = false;
    keyS = false;
}
