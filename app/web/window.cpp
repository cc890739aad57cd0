// The program's window in the browser: the page's canvas with its WebGL 1 context, as large as
// the viewport leaves beside the tool bar of a touch screen (page.css), and its drawing buffer
// as large as the device pixels it covers, so that the picture is as sharp as the screen at
// any device pixel ratio. Full screen is the browser's
// own command: a page may ask for it only on a click or a key, which the program uses.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <cmath>

#include "app/platform.h"
#include "app/scale/window_sizes.h"
#include "app/web/web_window.h"

namespace {

GLFWwindow canvasWindow;
double pixelRatio = 0;
// The device pixels that the browser shows the canvas in, where it tells them (0 elsewhere):
// where the canvas's edge falls between two device pixels, the browser decides which one it
// reaches, and a drawing buffer of another size would be stretched.
int shownWidth = 0, shownHeight = 0;

// The device pixels along an axis that show that many CSS pixels: those the browser tells, where
// they lie within a pixel of the CSS pixels at the ratio (Chromium's emulation of a phone tells
// CSS pixels), else the CSS pixels at the ratio, rounded.
int devicePixelsShowing(double cssPixels, int told) {
    const double atTheRatio = cssPixels * pixelRatio;
    return told > 0 && std::abs(told - atTheRatio) < 1 ? told
                                                       : static_cast<int>(std::lround(atTheRatio));
}

void fitCanvasToViewport(GLFWwindow* window) {
    double cssWidth = 0, cssHeight = 0;
    emscripten_get_element_css_size(canvasSelector, &cssWidth, &cssHeight);
    pixelRatio = emscripten_get_device_pixel_ratio();
    // The cursor's CSS pixels map to device pixels by the ratio itself: the sizes are rounded.
    windowSizes.pixelsPerUnit = pixelRatio;
    const int width = static_cast<int>(std::lround(cssWidth));
    const int height = static_cast<int>(std::lround(cssHeight));
    const int framebufferWidth = devicePixelsShowing(cssWidth, shownWidth);
    const int framebufferHeight = devicePixelsShowing(cssHeight, shownHeight);
    if (width != window->width || height != window->height) {
        window->width = width;
        window->height = height;
        if (window->windowSizeCallback != nullptr) {
            window->windowSizeCallback(window, width, height);
        }
    }
    if (framebufferWidth != window->framebufferWidth ||
        framebufferHeight != window->framebufferHeight) {
        emscripten_set_canvas_element_size(canvasSelector, framebufferWidth, framebufferHeight);
        window->framebufferWidth = framebufferWidth;
        window->framebufferHeight = framebufferHeight;
        if (window->framebufferSizeCallback != nullptr) {
            window->framebufferSizeCallback(window, framebufferWidth, framebufferHeight);
        }
    }
}

// A lost context is taken, by preventing the loss's default, so that the browser may restore
// it (after a GPU reset, or a mobile browser's dropping a background tab's context): then
// every WebGL object is made again, and the world, which lives in memory, shows as it was.
EM_BOOL contextLost(int /*eventType*/, const void* /*reserved*/, void* /*data*/) {
    return EM_TRUE;
}

EM_BOOL contextRestored(int /*eventType*/, const void* /*reserved*/, void* /*data*/) {
    forgetDrawing();
    return EM_FALSE;
}

// The canvas's size follows the viewport's and the tool bar's (page.css): a resize, a turn of
// the screen, the bar shown or hidden. The observer calls back after the layout that changed
// it, before that frame is painted.
// The formatter takes JavaScript for C++ and would split its "=>".
// clang-format off
EM_JS(void, followCanvasSize, (const char* selector), {
    const canvas = document.querySelector(UTF8ToString(selector));
    const observer = new ResizeObserver((entries) => {
        const sizes = entries[entries.length - 1].devicePixelContentBoxSize;
        const pixels = sizes ? sizes[0] : { inlineSize: 0, blockSize: 0 };
        _grainboxCanvasResized(pixels.inlineSize, pixels.blockSize);
    });
    try {
        observer.observe(canvas, { box: 'device-pixel-content-box' });
    } catch (error) {
        observer.observe(canvas);  // a browser that cannot tell the device pixels (WebKit)
    }
});
// clang-format on

// WebGL 1 with nothing but colour: the picture is opaque and drawn pixel for pixel.
EMSCRIPTEN_WEBGL_CONTEXT_HANDLE makeWebGLContext() {
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_FALSE;
    attributes.stencil = EM_FALSE;
    attributes.antialias = EM_FALSE;
    attributes.majorVersion = 1;
    attributes.minorVersion = 0;
    return emscripten_webgl_create_context(canvasSelector, &attributes);
}

}  // namespace

// From the observer of the canvas's size, with the device pixels it is shown in where the
// browser tells them.
extern "C" EMSCRIPTEN_KEEPALIVE void grainboxCanvasResized(int devicePixelsWide,
                                                           int devicePixelsHigh) {
    shownWidth = devicePixelsWide;
    shownHeight = devicePixelsHigh;
    fitCanvasToViewport(&canvasWindow);
}

void followPixelRatio(GLFWwindow* window) {
    if (emscripten_get_device_pixel_ratio() != pixelRatio) {
        fitCanvasToViewport(window);
    }
}

GLFWwindow* openFullScreenWindow() {
    const EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context = makeWebGLContext();
    if (context <= 0) {
        return nullptr;
    }
    emscripten_webgl_make_context_current(context);
    emscripten_set_webglcontextlost_callback(canvasSelector, nullptr, EM_FALSE, contextLost);
    emscripten_set_webglcontextrestored_callback(canvasSelector, nullptr, EM_FALSE,
                                                 contextRestored);
    showToolBar();
    fitCanvasToViewport(&canvasWindow);
    followCanvasSize(canvasSelector);
    followPageInput(&canvasWindow);
    startFrames(&canvasWindow);
    return &canvasWindow;
}

// GLFW's calls about the window. The page is the program's whole life: nothing is started
// before the window, and nothing ends after it.

int glfwInit() {
    return GLFW_TRUE;
}

void glfwTerminate() {}

void glfwDestroyWindow(GLFWwindow* /*window*/) {}

// As in GLFW, either place to write to may be null.
void glfwGetWindowSize(GLFWwindow* window, int* width, int* height) {
    if (width != nullptr) {
        *width = window->width;
    }
    if (height != nullptr) {
        *height = window->height;
    }
}

void glfwGetFramebufferSize(GLFWwindow* window, int* width, int* height) {
    if (width != nullptr) {
        *width = window->framebufferWidth;
    }
    if (height != nullptr) {
        *height = window->framebufferHeight;
    }
}

GLFWwindowsizefun glfwSetWindowSizeCallback(GLFWwindow* window, GLFWwindowsizefun callback) {
    const GLFWwindowsizefun previous = window->windowSizeCallback;
    window->windowSizeCallback = callback;
    return previous;
}

GLFWframebuffersizefun glfwSetFramebufferSizeCallback(GLFWwindow* window,
                                                      GLFWframebuffersizefun callback) {
    const GLFWframebuffersizefun previous = window->framebufferSizeCallback;
    window->framebufferSizeCallback = callback;
    return previous;
}
