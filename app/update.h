#pragma once
// The world update of one frame.

struct GLFWwindow;

// Advances the world by one frame: the tools act on the input state (reading the cursor
// from the window only while the left button is held), then the sweep moves Sand and Water.
void updateGame(GLFWwindow* window);
