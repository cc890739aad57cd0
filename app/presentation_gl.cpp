// Presentation with OpenGL's legacy pixel transfer, on the desktop.
#include <GLFW/glfw3.h>

#include "app/presentation.h"
#include "app/zoom.h"

void presentFrame(const PixelBuffer& buffer) {
    // The window has the monitor's size wherever the monitor does not switch to 1920 by 1080,
    // and a window manager may resize it after it opens; the viewport follows, so that the
    // picture still starts at the top-left corner, where the cursor positions are counted from.
    glViewport(0, 0, windowSizes.framebufferWidth, windowSizes.framebufferHeight);
    glRasterPos2f(-1.0f, 1.0f);
    const int zoomX = pixelZoom(windowSizes.framebufferWidth, windowSizes.windowWidth);
    const int zoomY = pixelZoom(windowSizes.framebufferHeight, windowSizes.windowHeight);
    glPixelZoom(float(zoomX), -float(zoomY));
    glDrawPixels(buffer.w, buffer.h, GL_RGB, GL_UNSIGNED_BYTE, buffer.data.get());
}
