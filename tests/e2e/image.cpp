/*
 * Compares a screen with an expected picture pixel by pixel, and keeps the pictures of a failed
 * check as PNG files. Pixels lie row by row from the top left, three bytes each and without
 * padding, and the same layout is handed to libpng. The text from differences and the red marks of
 * the difference picture rest on the same colour test, so they agree on which pixels are wrong.
 * Files that cannot be read or written are reported through the return value, not by an exception.
 */
#include "image.h"

#include <gtest/gtest.h>
#include <png.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <utility>
#include <vector>

namespace {

constexpr Colour differenceRed = {255, 0, 0};

// The clear colour's grey, 0.5 of full, which drivers round to 128 or to 127.
bool shows(Colour screen, Colour expected) {
    // The tolerance goes one way: where 128 is expected 127 passes too, but an expected 127 is met
    // by 127 alone.
    constexpr Colour grey = {128, 128, 128};
    return screen == expected || (expected == grey && screen == Colour{127, 127, 127});
}

std::size_t offsetOf(const Image& image, int x, int y) {
    // Widened before multiplying, so that large pictures do not overflow an int. Pixel (2, 1) of a
    // picture 10 wide starts at byte 3 * (1 * 10 + 2) = 36.
    return 3 * (static_cast<std::size_t>(y) * static_cast<std::size_t>(image.width) +
                static_cast<std::size_t>(x));
}

// Checks no range, unlike Image::at: callers keep x and y inside the image.
void put(Image& image, int x, int y, Colour colour) {
    std::uint8_t* pixel = &image.rgb[offsetOf(image, x, y)];
    pixel[0] = colour.red;
    pixel[1] = colour.green;
    pixel[2] = colour.blue;
}

Colour faded(Colour colour) {
    // A quarter of the brightness, so 255 becomes 63 and even a pure red pixel of the screen stays
    // darker than the red that marks a difference.
    const auto fade = [](std::uint8_t value) { return static_cast<std::uint8_t>(value / 4); };
    return {fade(colour.red), fade(colour.green), fade(colour.blue)};
}

Image differenceImage(const Image& screen, const Image& expected) {
    Image difference = screen;
    for (int y = 0; y < screen.height; ++y) {
        for (int x = 0; x < screen.width; ++x) {
            // The screen may reach beyond the expected picture. Pixels out there are faded, not
            // marked, and testing this first keeps expected.at from throwing.
            const bool compared = x < expected.width && y < expected.height;
            const bool differs = compared && !shows(screen.at(x, y), expected.at(x, y));
            put(difference, x, y, differs ? differenceRed : faded(screen.at(x, y)));
        }
    }
    return difference;
}

}  // namespace

std::string currentTestName() {
    // Null when no test is running, as in code that runs before or after the tests.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = test != nullptr ? std::string(test->test_suite_name()) + "." + test->name()
                                       : std::string("outside-a-test");
    std::replace(name.begin(), name.end(), '/', '_');
    return name;
}

Colour Image::at(int x, int y) const {
    if (x < 0 || x >= width || y < 0 || y >= height) {
        throw std::out_of_range("pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                                ") of a " + std::to_string(width) + "x" + std::to_string(height) +
                                " image");
    }
    const std::uint8_t* pixel = &rgb[offsetOf(*this, x, y)];
    return {pixel[0], pixel[1], pixel[2]};
}

Image filledImage(int width, int height, Colour colour) {
    // The buffer gets its full size here because put writes only into bytes that exist.
    Image image{width, height,
                std::vector<std::uint8_t>(3 * static_cast<std::size_t>(width) * height)};
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            put(image, x, y, colour);
        }
    }
    return image;
}

Image scaledBy(const Image& image, int factor) {
    Image scaled = filledImage(image.width * factor, image.height * factor, {});
    for (int y = 0; y < scaled.height; ++y) {
        for (int x = 0; x < scaled.width; ++x) {
            // Whole-number division makes each source pixel a square block: at factor 3, columns 0
            // to 2 show source column 0 and columns 3 to 5 show column 1.
            put(scaled, x, y, image.at(x / factor, y / factor));
        }
    }
    return scaled;
}

Image topLeftPart(const Image& image, int width, int height) {
    // A part asked for larger than the image is cut down to it, so the result can be smaller than
    // width by height.
    Image part = filledImage(std::min(width, image.width), std::min(height, image.height), {});
    for (int y = 0; y < part.height; ++y) {
        // Copied a row at a time, since rows of the part and of the image differ in length and so
        // start at different offsets.
        const auto row = image.rgb.begin() + static_cast<std::ptrdiff_t>(offsetOf(image, 0, y));
        std::copy(row, row + 3 * part.width,
                  part.rgb.begin() + static_cast<std::ptrdiff_t>(offsetOf(part, 0, y)));
    }
    return part;
}

Image readPng(const std::string& path) {
    png_image png = {};
    png.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&png, path.c_str()) == 0) {
        return {};
    }
    // Has to be set before PNG_IMAGE_SIZE, which works out the buffer's bytes from the format. The
    // row stride of 0 below means rows without padding, as offsetOf expects.
    png.format = PNG_FORMAT_RGB;
    Image image{static_cast<int>(png.width), static_cast<int>(png.height), {}};
    image.rgb.resize(PNG_IMAGE_SIZE(png));
    if (png_image_finish_read(&png, nullptr, image.rgb.data(), 0, nullptr) == 0) {
        return {};
    }
    return image;
}

bool writePng(const Image& image, const std::string& path) {
    png_image png = {};
    png.version = PNG_IMAGE_VERSION;
    png.width = static_cast<png_uint_32>(image.width);
    png.height = static_cast<png_uint_32>(image.height);
    png.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&png, path.c_str(), 0, image.rgb.data(), 0, nullptr) != 0;
}

std::string differences(const Image& screen, const Image& expected) {
    // Checked first because the loop below reads the screen at every pixel of the expected
    // picture, and at would throw beyond its edge.
    if (screen.width < expected.width || screen.height < expected.height) {
        std::ostringstream out;
        out << "the " << screen.width << "x" << screen.height << " screen is smaller than the "
            << expected.width << "x" << expected.height << " picture expected";
        return out.str();
    }
    std::size_t differing = 0;
    std::ostringstream first;
    for (int y = 0; y < expected.height; ++y) {
        for (int x = 0; x < expected.width; ++x) {
            // The count goes up only for a pixel that differs, and its old value is 0 just once,
            // so only the first such pixel in reading order is described.
            if (!shows(screen.at(x, y), expected.at(x, y)) && differing++ == 0) {
                first << " first at (" << x << ", " << y << "): " << screen.at(x, y)
                      << " instead of " << expected.at(x, y);
            }
        }
    }
    if (differing == 0) {
        return "";
    }
    std::ostringstream out;
    out << differing << " pixels differ;" << first.str();
    return out.str();
}

std::string keepForInspection(const Image& screen, const Image* expected) {
    const std::string name = (std::filesystem::current_path() / currentTestName()).string();
    std::vector<std::pair<Image, std::string>> files = {{screen, name + ".screen.png"}};
    if (expected != nullptr) {
        files.emplace_back(*expected, name + ".expected.png");
        files.emplace_back(differenceImage(screen, *expected), name + ".diff.png");
    }
    std::string kept, lost;
    for (const auto& [image, path] : files) {
        // Every file is tried even after one fails. If only the last cannot be written, the text
        // reads "a.screen.png, a.expected.png (a.diff.png could not be written)", with full paths.
        std::string& list = writePng(image, path) ? kept : lost;
        list += (list.empty() ? "" : ", ") + path;
    }
    if (lost.empty()) {
        return kept;
    }
    return (kept.empty() ? "no file" : kept) + " (" + lost + " could not be written)";
}
