#include "app/update.h"

void updateGame(GLFWwindow* /*window*/) {}
