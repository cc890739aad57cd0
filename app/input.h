#pragma once
// The input state and the window callbacks that record it. The callbacks run inside the
// event poll at the end of each frame and only record; the next frame's tools act on it.

#include "sim/world.h"

struct GLFWwindow;

extern Material currTool;  // the material the brush paints
extern bool leftMouseDown;
extern bool keyW;  // rains water while held
extern bool keyS;  // pours sand while held

// A material's digit of the main row (render/materials.h: 1, 2, 3 and 0 choose Water, Sand,
// Stone and Air) chooses it on its press; W and S are held from press to release. Repeats and every
// other key are ignored.
void key_callback(GLFWwindow* window, int key, int scancode, int action, int mods);
// Tracks whether the left button is held.
void mouse_button_callback(GLFWwindow* window, int button, int action, int mods);
