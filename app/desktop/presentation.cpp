// Presentation with OpenGL's legacy pixel transfer, on the desktop.
#include <GLFW/glfw3.h>

#include "app/platform.h"
#include "app/scale/scaled_picture.h"
#include "app/scale/window_sizes.h"

namespace {

ScaledPicture scaled;

}  // namespace

void presentFrame(const PixelBuffer& buffer) {
    // The window has the monitor's size wherever the monitor does not switch to 1920 by 1080,
    // and a window manager may resize it after it opens; the viewport follows, so that the
    // picture still starts at the top-left corner, where the cursor positions are counted from.
    glViewport(0, 0, windowSizes.framebufferWidth, windowSizes.framebufferHeight);
    glRasterPos2f(-1.0f, 1.0f);
    const PictureScale scale = pictureScale(windowSizes);
    if (scale.pixels % scale.cells == 0) {
        const float pixelsPerCell = float(scale.pixels / scale.cells);
        glPixelZoom(pixelsPerCell, -pixelsPerCell);
        glDrawPixels(buffer.w, buffer.h, GL_RGB, GL_UNSIGNED_BYTE, buffer.data.get());
        return;
    }
    // A window too small for the world at four screen units a cell: the pixel zoom, which takes
    // any factor, would choose by itself which cell a pixel on a cell's edge shows.
    scalePicture(buffer, scale, scaled);
    glPixelZoom(1.0f, -1.0f);
    glDrawPixels(scaled.width, scaled.height, GL_RGB, GL_UNSIGNED_BYTE, scaled.rgb.data());
}
