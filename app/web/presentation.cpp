// Presentation in the browser, with WebGL 1, which has no pixel transfer to the screen: the
// buffer is uploaded into a texture each frame and drawn as a rectangle from the canvas's
// top-left corner, as large as the picture at its scale (app/scale/zoom.h). Each device pixel works
// out the cell under its centre itself, in whole numbers, which a 32-bit float holds exactly,
// and samples that texel at its centre: a texture coordinate interpolated across the rectangle
// would choose by itself which cell a pixel on a cell's edge shows. The pixel comes from a
// position interpolated across the rectangle, never from gl_FragCoord, which WebGL 1 gives at
// medium precision only: as a 16-bit float (WebKit's, and many a phone's), it cannot tell the
// centres of pixels 1027 and 1028 apart.
#define GLFW_INCLUDE_NONE
#include <GLES2/gl2.h>
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <iostream>
#include <string>

#include "app/platform.h"
#include "app/scale/window_sizes.h"
#include "app/web/web_window.h"

namespace {

constexpr const char* vertexShader = R"(
attribute vec2 corner;  // (0, 0) the top-left corner of the picture, (1, 1) the bottom-right
uniform vec2 size;      // the picture's size in clip coordinates
uniform vec2 pixels;    // and in pixels
varying vec2 pixel;     // the place in pixels from the top-left corner
void main() {
    gl_Position = vec4(-1.0 + corner.x * size.x, 1.0 - corner.y * size.y, 0.0, 1.0);
    pixel = corner * pixels;
}
)";

constexpr const char* fragmentShader = R"(
#ifdef GL_FRAGMENT_PRECISION_HIGH
precision highp float;
#else
precision mediump float;
#endif
uniform sampler2D picture;
uniform vec2 cells;        // the world's size in cells
uniform vec2 scale;        // the scale as a fraction: cells, then twice the pixels they cover
varying vec2 pixel;        // a pixel's centre, p + 0.5, within rounding
// floor((2p + 1) x cells / (2 x pixels)) for pixel p of one axis, given 2p + 1: the quotient of
// the float division corrected by products that are exact.
float cellAt(float twicePixelCentre) {
    float numerator = twicePixelCentre * scale.x;
    float cell = floor(numerator / scale.y);
    if (cell * scale.y > numerator) {
        cell -= 1.0;
    } else if ((cell + 1.0) * scale.y <= numerator) {
        cell += 1.0;
    }
    return cell;
}
void main() {
    vec2 twiceCentre = 2.0 * floor(pixel) + 1.0;
    vec2 cell = vec2(cellAt(twiceCentre.x), cellAt(twiceCentre.y));
    gl_FragColor = texture2D(picture, (cell + 0.5) / cells);
}
)";

// Two triangles over the picture; texture row 0, the buffer's top row, lies at corner y 0.
constexpr GLfloat corners[] = {0, 0, 1, 0, 0, 1, 1, 1};

// What the drawing needs of WebGL, made on the first frame and made again after the context
// was lost and restored, when the old objects are gone. `failed` once they could not be made.
struct Drawing {
    bool prepared = false;
    bool failed = false;
    GLuint texture = 0;
    GLint size = -1;
    GLint cells = -1;
    GLint scale = -1;
    GLint pixels = -1;
};
Drawing drawing;

// A shader or the program that could not be built: its info log, where WebGL gives one.
std::string buildLog(GLuint object, bool isProgram) {
    GLint length = 0;
    (isProgram ? glGetProgramiv : glGetShaderiv)(object, GL_INFO_LOG_LENGTH, &length);
    std::string log(static_cast<std::size_t>(std::max(length, 1)), '\0');
    (isProgram ? glGetProgramInfoLog : glGetShaderInfoLog)(object, length, nullptr, log.data());
    return log.c_str();
}

// Empty when the shader compiled, else why not.
std::string compile(GLuint program, GLenum type, const char* source) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint compiled = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &compiled);
    if (compiled != GL_TRUE) {
        return (type == GL_VERTEX_SHADER ? "the vertex shader: " : "the fragment shader: ") +
               buildLog(shader, false);
    }
    glAttachShader(program, shader);
    return "";
}

// The shaders, linked; empty when they built, else why not.
std::string buildProgram(GLuint program) {
    std::string failure = compile(program, GL_VERTEX_SHADER, vertexShader);
    if (failure.empty()) {
        failure = compile(program, GL_FRAGMENT_SHADER, fragmentShader);
    }
    if (!failure.empty()) {
        return failure;
    }
    glBindAttribLocation(program, 0, "corner");
    glLinkProgram(program);
    GLint linked = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &linked);
    return linked == GL_TRUE ? "" : "the program: " + buildLog(program, true);
}

// The program, the rectangle's corners and the texture. A program that cannot be built shows
// why, as a failure to start does, and the frames stop.
void prepare(const PixelBuffer& buffer) {
    const GLuint program = glCreateProgram();
    const std::string failure = buildProgram(program);
    if (!failure.empty()) {
        const std::string message = "the WebGL drawing could not be built: " + failure;
        std::cout << message << std::endl;
        showWhereOutputIsUnseen(message);
        drawing.failed = true;
        emscripten_cancel_main_loop();
        return;
    }
    glUseProgram(program);
    drawing.size = glGetUniformLocation(program, "size");
    drawing.cells = glGetUniformLocation(program, "cells");
    drawing.scale = glGetUniformLocation(program, "scale");
    drawing.pixels = glGetUniformLocation(program, "pixels");

    GLuint vertices = 0;
    glGenBuffers(1, &vertices);
    glBindBuffer(GL_ARRAY_BUFFER, vertices);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glEnableVertexAttribArray(0);

    // A texture of the buffer's size; WebGL 1 takes one whose sides are not powers of two only
    // without mipmaps and with clamped edges.
    glGenTextures(1, &drawing.texture);
    glBindTexture(GL_TEXTURE_2D, drawing.texture);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, buffer.w, buffer.h, 0, GL_RGB, GL_UNSIGNED_BYTE,
                 nullptr);
    drawing.prepared = true;
}

}  // namespace

void forgetDrawing() {
    drawing = Drawing{};
}

void presentFrame(const PixelBuffer& buffer) {
    // While the context is lost, WebGL draws nothing and makes no objects.
    if (emscripten_is_webgl_context_lost(emscripten_webgl_get_current_context())) {
        return;
    }
    if (!drawing.prepared) {
        prepare(buffer);
    }
    if (drawing.failed) {
        return;
    }
    const int framebufferWidth = windowSizes.framebufferWidth;
    const int framebufferHeight = windowSizes.framebufferHeight;
    if (framebufferWidth <= 0 || framebufferHeight <= 0) {
        return;  // a canvas of no pixels shows nothing
    }
    glViewport(0, 0, framebufferWidth, framebufferHeight);
    const PictureScale scale = pictureScale(windowSizes);
    const float pixelsWide = float(pixelsShowing(scale, buffer.w));
    const float pixelsHigh = float(pixelsShowing(scale, buffer.h));
    glUniform2f(drawing.size, 2.0f * pixelsWide / float(framebufferWidth),
                2.0f * pixelsHigh / float(framebufferHeight));
    glUniform2f(drawing.pixels, pixelsWide, pixelsHigh);
    glUniform2f(drawing.cells, float(buffer.w), float(buffer.h));
    glUniform2f(drawing.scale, float(scale.cells), 2.0f * float(scale.pixels));
    // A row of 480 RGB pixels is 1440 bytes, a multiple of the default row alignment of 4.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, buffer.w, buffer.h, GL_RGB, GL_UNSIGNED_BYTE,
                    buffer.data.get());
    glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
}
