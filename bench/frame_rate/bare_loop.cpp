// The frame loop with nothing of the program in it: the window the program opens, and each
// frame the calls to GLFW and OpenGL the program makes to show a 480 by 270 picture at
// four-fold zoom, without updating or composing it.

#include <GLFW/glfw3.h>

#include <csignal>
#include <vector>

namespace {

volatile std::sig_atomic_t ended = 0;

extern "C" void end(int) {
    ended = 1;
}

}  // namespace

int main() {
    std::signal(SIGTERM, end);
    if (glfwInit() == 0) {
        return 1;
    }
    glfwWindowHint(GLFW_RESIZABLE, GLFW_FALSE);
    GLFWmonitor* monitor = glfwGetPrimaryMonitor();
    GLFWwindow* window = glfwCreateWindow(1920, 1080, "Grainbox", monitor, nullptr);
    if (window == nullptr) {
        return 1;
    }
    glfwMakeContextCurrent(window);
    std::vector<unsigned char> picture(480 * 270 * 3, 60);
    while (glfwWindowShouldClose(window) == 0 && ended == 0) {
        if (glfwGetWindowAttrib(window, GLFW_ICONIFIED) != 0) {
            glfwWaitEventsTimeout(0.1);
            continue;
        }
        int windowWidth = 0, windowHeight = 0, width = 0, height = 0;
        glfwGetWindowSize(window, &windowWidth, &windowHeight);
        glfwGetFramebufferSize(window, &width, &height);
        glViewport(0, 0, width, height);
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glRasterPos2f(-1.0f, 1.0f);
        glPixelZoom(4.0f, -4.0f);
        glDrawPixels(480, 270, GL_RGB, GL_UNSIGNED_BYTE, picture.data());
        glfwSwapBuffers(window);
        glfwPollEvents();
    }
    glfwDestroyWindow(window);
    glfwTerminate();
    return 0;
}
