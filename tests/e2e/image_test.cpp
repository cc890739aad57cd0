// The harness's one compare and its keeping of failed screens: a check must not pass on a
// screen that does not show the whole of the expected picture, nor claim files it never wrote.

#include "image.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

namespace {

constexpr Colour grey = {128, 128, 128};
constexpr Colour red = {255, 0, 0};

TEST(Differences, NamesThePixelsThatDifferOrAScreenTooSmallForThePicture) {
    const Image expected = filledImage(4, 3, grey);
    struct Screen {
        const char* what;
        Image image;
        bool differs;
    };
    Image oneRed = filledImage(6, 5, grey);
    oneRed.rgb[3 * (6 * 2 + 1)] = 255;  // pixel (1, 2)
    const Screen screens[] = {
        {"the same size", filledImage(4, 3, grey), false},
        {"larger, with the picture at its top-left", filledImage(6, 5, grey), false},
        {"one pixel off inside the picture", oneRed, true},
        {"too narrow", filledImage(3, 3, grey), true},
        {"too short", filledImage(4, 2, grey), true},
        {"empty", Image{}, true},
    };
    for (const Screen& screen : screens) {
        EXPECT_EQ(differences(screen.image, expected).empty(), !screen.differs) << screen.what;
    }
    EXPECT_NE(differences(oneRed, expected).find("first at (1, 2)"), std::string::npos);
}

TEST(KeepForInspection, SaysWhichFilesCouldNotBeWritten) {
    const std::filesystem::path before = std::filesystem::current_path();
    const std::filesystem::path folder = std::filesystem::temp_directory_path() /
                                         ("grainbox-image-test-" + std::to_string(getpid()));
    std::filesystem::create_directory(folder);
    std::filesystem::current_path(folder);
    // A folder where the picture of the differences would go, so that it cannot be written.
    const std::string blocked = (folder / (currentTestName() + ".diff.png")).string();
    std::filesystem::create_directory(blocked);
    const Image screen = filledImage(2, 2, red);
    const std::string kept = keepForInspection(screen, &screen);
    const bool screenWritten = std::filesystem::is_regular_file(currentTestName() + ".screen.png");
    std::filesystem::current_path(before);
    std::filesystem::remove_all(folder);
    EXPECT_TRUE(screenWritten);
    EXPECT_NE(kept.find(".expected.png ("), std::string::npos) << kept;
    EXPECT_NE(kept.find(blocked + " could not be written"), std::string::npos) << kept;
}

}  // namespace
