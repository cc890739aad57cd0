#pragma once
// The world update of one frame.

struct GLFWwindow;

// Advances the world by one frame for the given window.
void updateGame(GLFWwindow* window);
