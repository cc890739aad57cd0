#pragma once
// The one picture type of the tests: every screen they read back and every frame they expect,
// as RGB bytes, rows from the top. Read from and written to PNG files, and compared one way.

#include <cstdint>
#include <string>
#include <vector>

#include "colour_print.h"
#include "render/pixel_buffer.h"

struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;  // tightly packed

    // The pixel at (x, y), which must lie inside the image.
    Colour at(int x, int y) const;
};

Image filledImage(int width, int height, Colour colour);
// Each pixel as a factor by factor block, as a scaled output shows it.
Image scaledBy(const Image& image, int factor);
// The part from the top-left corner, at most width by height.
Image topLeftPart(const Image& image, int width, int height);

// Reads a PNG file of any colour type; an empty image when it cannot.
Image readPng(const std::string& path);
bool writePng(const Image& image, const std::string& path);

// Where the screen differs from the expected image, which it shows from its top-left corner:
// empty when nowhere, else how many pixels differ and the first of them, or that the screen
// is too small to hold the image. An expected grey of (128, 128, 128), the clear colour's,
// also matches the 127 that some drivers round it to.
std::string differences(const Image& screen, const Image& expected);

// The running test's name, fit to name a file.
std::string currentTestName();

// Keeps a screen that failed a check in PNG files named after the running test: the screen,
// and with an expected image that too and a picture of the differences (differing pixels red
// over a faded screen). Returns the names of the files written, and of those that could not be.
std::string keepForInspection(const Image& screen, const Image* expected = nullptr);
