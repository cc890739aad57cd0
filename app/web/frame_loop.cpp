// The frame loop in the browser, which calls the program once a frame at the screen's refresh
// rate (requestAnimationFrame). While the page is hidden the loop is paused, as browsers do
// not all stop calling a hidden page's frames (Firefox calls one now and then): a hidden tab
// draws nothing and takes no processor time, and the world waits. Input events reach the
// callbacks between two frames, as the desktop's event poll delivers them.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#define GLFW_INCLUDE_NONE
#include <GLES2/gl2.h>

#include "app/platform.h"
#include "app/scale/window_sizes.h"
#include "app/web/web_window.h"

namespace {

GLFWwindow* framedWindow = nullptr;
const PixelBuffer* shownBuffer = nullptr;
std::function<void()> frameMaker;

void showNextFrame() {
    followPixelRatio(framedWindow);
    followChosenTool();
    glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    frameMaker();
    presentFrame(*shownBuffer);
}

EM_BOOL visibilityChanged(int /*eventType*/, const EmscriptenVisibilityChangeEvent* event,
                          void* /*data*/) {
    if (event->hidden) {
        emscripten_pause_main_loop();
    } else {
        emscripten_resume_main_loop();
    }
    return EM_FALSE;
}

}  // namespace

void startFrames(GLFWwindow* window) {
    followWindowSizes(window);
}

// The page, not the program, ends the run: this never returns. emscripten leaves the caller's
// frames by a JavaScript exception, which runs no destructor, so the buffer and whatever
// `makeFrame` refers to in the caller's frames stay where they are for the later frames.
void runFrameLoop(GLFWwindow* window, const PixelBuffer& buffer,
                  const std::function<void()>& makeFrame) {
    framedWindow = window;
    shownBuffer = &buffer;
    frameMaker = makeFrame;
    emscripten_set_visibilitychange_callback(nullptr, EM_FALSE, visibilityChanged);
    emscripten_set_main_loop(showNextFrame, 0, EM_TRUE);
}
