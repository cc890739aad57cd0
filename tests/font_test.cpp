/*
 * Checks the bitmap font and the text drawn with it, from single glyphs up to the help line over
 * the world. The first tests inspect the glyph table directly. The later ones draw into a black
 * buffer and look at which pixels turned white; the table of drawing cases compares them with the
 * pixels that inkPixels derives from the font. Messages about missing characters are read from
 * captured standard output.
 */
#include "render/font.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "render/compose.h"
#include "world_helpers.h"

namespace {

using testing::internal::CaptureStdout;
using testing::internal::GetCapturedStdout;

constexpr Colour white = {255, 255, 255};

// The columns and rows that hold ink, as [first, last] pairs; first > last for a blank glyph.
struct InkExtent {
    // The starting values lie beyond the 8 by 8 cell on the opposite sides, so the first ink cell
    // replaces all four through min and max, and a blank glyph keeps 8 and -1.
    int firstColumn = 8, lastColumn = -1, firstRow = 8, lastRow = -1, cells = 0;
};

InkExtent inkOf(const Glyph& glyph) {
    InkExtent ink;
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            if (glyph[row][column] != 0) {
                ink.firstColumn = std::min(ink.firstColumn, column);
                ink.lastColumn = std::max(ink.lastColumn, column);
                ink.firstRow = std::min(ink.firstRow, row);
                ink.lastRow = std::max(ink.lastRow, row);
                ++ink.cells;
            }
        }
    }
    return ink;
}

// `holds` is a plain function pointer, so a lambda passed here cannot capture.
std::set<unsigned char> charactersWhere(bool (*holds)(const Glyph&)) {
    std::set<unsigned char> found;
    for (const auto& [character, glyph] : font) {
        if (holds(glyph)) {
            found.insert(character);
        }
    }
    return found;
}

std::set<unsigned char> charactersOf(const std::string& text) {
    return {text.begin(), text.end()};
}

TEST(Font, HoldsExactlyTheSpaceLettersDigitsAndTwelveMarks) {
    // These 13 characters, 52 letters and 10 digits make the 75 below.
    std::string expected = " .,!?:'\"*-+=/";
    for (char c = 'A'; c <= 'Z'; ++c) {
        expected += c;
        expected += static_cast<char>(c - 'A' + 'a');
    }
    for (char c = '0'; c <= '9'; ++c) {
        expected += c;
    }
    EXPECT_EQ(font.size(), 75u);
    EXPECT_EQ(charactersWhere([](const Glyph&) { return true; }), charactersOf(expected));
}

TEST(Font, GlyphsAreCellsOfZeroOrOneWithRowSevenAndColumnsSixAndSevenBlank) {
    for (const auto& [character, glyph] : font) {
        for (int row = 0; row < 8; ++row) {
            for (int column = 0; column < 8; ++column) {
                const std::uint8_t cell = glyph[row][column];
                ASSERT_LE(cell, 1) << character;
                if (row == 7 || column >= 6) {
                    ASSERT_EQ(cell, 0) << character << " row " << row << " column " << column;
                }
            }
        }
    }
}

TEST(Font, InkStartsAtColumnZeroAndOnlySlashReachesColumnFive) {
    for (const auto& [character, glyph] : font) {
        const InkExtent ink = inkOf(glyph);
        if (character == ' ') {
            EXPECT_EQ(ink.cells, 0);
        } else if (character == '/') {
            EXPECT_EQ(ink.firstColumn, 2);
            EXPECT_EQ(ink.lastColumn, 5);
        } else {
            EXPECT_EQ(ink.firstColumn, 0) << character;
            EXPECT_LE(ink.lastColumn, 4) << character;
        }
    }
}

// The set comparisons cover the whole font: a glyph outside the list whose last ink falls in that
// column or row fails them too. The loops check just the characters they name; j is in neither
// list of first rows.
TEST(Font, InkWidthsAndRowsAreAsDesigned) {
    EXPECT_EQ(charactersWhere([](const Glyph& g) { return inkOf(g).lastColumn == 0; }),
              charactersOf("Iil.,!:'"));
    EXPECT_EQ(charactersWhere([](const Glyph& g) { return inkOf(g).lastColumn == 4; }),
              charactersOf("AKMVWXYmw+"));
    EXPECT_EQ(charactersWhere([](const Glyph& g) { return inkOf(g).lastRow == 6; }),
              charactersOf("gjpqy,"));
    for (unsigned char c : charactersOf("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789bdfhiklt")) {
        EXPECT_EQ(inkOf(font.at(c)).firstRow, 0) << c;
    }
    for (unsigned char c : charactersOf("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789")) {
        EXPECT_EQ(inkOf(font.at(c)).lastRow, 5) << c;
    }
    for (unsigned char c : charactersOf("acegmnopqrsuvwxyz")) {
        EXPECT_EQ(inkOf(font.at(c)).firstRow, 2) << c;
    }
}

TEST(Font, SharesBitmapsOnlyWhereMeant) {
    EXPECT_EQ(font.at('I'), font.at('l'));
    EXPECT_EQ(font.at('O'), font.at('0'));
    EXPECT_NE(font.at('a'), font.at('A'));
    // Its ink, 1 + 1 + 2 + 2 + 5 + 2 = 13 cells, is the count that the drawing cases below start
    // from.
    const Glyph expectedA = {{{0, 0, 1, 0, 0, 0, 0, 0},
                              {0, 0, 1, 0, 0, 0, 0, 0},
                              {0, 1, 0, 1, 0, 0, 0, 0},
                              {0, 1, 0, 1, 0, 0, 0, 0},
                              {1, 1, 1, 1, 1, 0, 0, 0},
                              {1, 0, 0, 0, 1, 0, 0, 0},
                              {0, 0, 0, 0, 0, 0, 0, 0},
                              {0, 0, 0, 0, 0, 0, 0, 0}}};
    EXPECT_EQ(font.at('A'), expectedA);
}

// The pixels of a 480 by 270 buffer set to white, cleared to black first.
std::vector<std::pair<int, int>> whitePixelsAfter(const std::function<void(PixelBuffer&)>& draw) {
    PixelBuffer buffer(worldWidth, worldHeight, 3);
    std::fill_n(buffer.data.get(), buffer.byteCount(), 0);
    draw(buffer);
    std::vector<std::pair<int, int>> white;
    // Scanned row by row, so the list is ordered by y, then x; the comparisons in the tests depend
    // on that order.
    for (int y = 0; y < buffer.h; ++y) {
        for (int x = 0; x < buffer.w; ++x) {
            const std::uint8_t* pixel = &buffer.data[3 * (x + y * buffer.w)];
            if (pixel[0] == 255 && pixel[1] == 255 && pixel[2] == 255) {
                white.emplace_back(x, y);
            }
        }
    }
    return white;
}

// Where a glyph drawn with its corner at (left, top) puts ink, clipped to the buffer.
std::vector<std::pair<int, int>> inkPixels(unsigned char character, int left, int top) {
    // Worked out apart from drawText, with its own clipping, so that the two can be compared. The
    // sums are plain int, so a position near the limits of int must not be passed.
    std::vector<std::pair<int, int>> pixels;
    const Glyph& glyph = font.at(character);
    for (int row = 0; row < 8; ++row) {
        for (int column = 0; column < 8; ++column) {
            const int x = left + column, y = top + row;
            if (glyph[row][column] != 0 && x >= 0 && x < worldWidth && y >= 0 && y < worldHeight) {
                pixels.emplace_back(x, y);
            }
        }
    }
    return pixels;
}

struct TextCase {
    const char* name;
    std::string text;
    int x, y;
    std::string report;
    std::vector<std::pair<unsigned char, int>> glyphsAt;  // character and its cell's left x
    // A literal count, because the expected pixels come from the font itself and would follow a
    // changed glyph.
    std::size_t inkCount;
};

class DrawText : public testing::TestWithParam<TextCase> {};

TEST_P(DrawText, PaintsTheGlyphsItHasAndReportsTheOthers) {
    const TextCase& current = GetParam();
    CaptureStdout();
    const auto white = whitePixelsAfter([&](PixelBuffer& buffer) {
        // The colour is spelled out because `white` already names the list being initialised here.
        drawText(buffer, current.text, current.x, current.y, {255, 255, 255});
    });
    EXPECT_EQ(GetCapturedStdout(), current.report);

    std::vector<std::pair<int, int>> expected;
    for (auto [character, left] : current.glyphsAt) {
        const auto ink = inkPixels(character, left, current.y);
        expected.insert(expected.end(), ink.begin(), ink.end());
    }
    // The expected pixels were appended glyph by glyph, while the drawn ones run across all glyphs
    // row by row, so sort by y (second), then x.
    std::sort(expected.begin(), expected.end(), [](auto a, auto b) {
        return std::tie(a.second, a.first) < std::tie(b.second, b.first);
    });
    EXPECT_EQ(white, expected);
    EXPECT_EQ(white.size(), current.inkCount);
    // Looking up a missing character must not add it to the font, as operator[] of a map would.
    EXPECT_EQ(font.size(), 75u);
}

// The counts follow from the bitmaps. A has 13 ink cells and loses the two in column 4 at the
// right edge, leaving 11; at (-2, -3) the columns from 2 and rows from 3 remain, with 1 + 3 + 1 =
// 5. A missing character still takes its 8 pixels, so in "A#B" from 8 the B lands at 24. In the
// last case x is 7 below the largest int, so a step of 8 does not fit in int; its empty glyph list
// keeps inkPixels away from such positions.
INSTANTIATE_TEST_SUITE_P(
    Table, DrawText,
    testing::Values(
        TextCase{"Empty", "", 8, 8, "", {}, 0}, TextCase{"Space", " ", 8, 8, "", {}, 0},
        TextCase{"MissingGlyphBetweenTwo",
                 "A#B",
                 8,
                 8,
                 "missing char in font #\n",
                 {{'A', 8}, {'B', 24}},
                 13 + 15},
        TextCase{"LineBreakIsReported", "\n", 8, 8, "missing char in font \n\n", {}, 0},
        TextCase{"EachMissingCharacterEveryTime",
                 "##",
                 0,
                 0,
                 "missing char in font #\nmissing char in font #\n",
                 {},
                 0},
        TextCase{"ClippedAtTheRightEdge", "A", worldWidth - 4, 8, "", {{'A', worldWidth - 4}}, 11},
        TextCase{"ClippedAtTheTopLeft", "A", -2, -3, "", {{'A', -2}}, 5},
        TextCase{"AdvancesEightPixelsPastTheLeftEdge", "AB", -8, 0, "", {{'B', 0}}, 15},
        TextCase{"ClippedAtTheBottom", "g", 0, worldHeight - 5, "", {{'g', 0}}, 8},
        TextCase{"FarOutsideStillReports",
                 "#A",
                 2'147'483'640,
                 -2'147'483'647,
                 "missing char in font #\n",
                 {},
                 0}),
    [](const auto& info) { return info.param.name; });

TEST(DrawText, SameBitmapsDrawTheSamePixels) {
    const auto drawn = [](const char* text) {
        return whitePixelsAfter([&](PixelBuffer& b) { drawText(b, text, 100, 100, white); });
    };
    EXPECT_EQ(drawn("I"), drawn("l"));
    EXPECT_EQ(drawn("O"), drawn("0"));
    EXPECT_NE(drawn("a"), drawn("A"));
}

// The help line names each material of the table with its key, in the table's order: with
// today's four, exactly the line below; a material added to the table adds its words after it.
TEST(HelpLine, NamesEachMaterialWithItsKey) {
    EXPECT_EQ(helpText.substr(0, 39), "1 - Water, 2 - Sand, 3 - Stone, 0 - Air");
    std::size_t named = 0;
    for (const MaterialEntry& entry : materials) {
        // The parentheses make the right-hand side a std::string first; a char key plus the bare
        // literal would be pointer arithmetic.
        const std::string words = entry.key + (" - " + std::string(entry.name));
        // Searching from the end of the previous words enforces the table's order: Water ends at
        // 9, Sand is found at 11, and the two characters between must be the separator.
        const std::size_t at = helpText.find(words, named);
        ASSERT_NE(at, std::string_view::npos) << "no \"" << words << "\" in \"" << helpText << "\"";
        EXPECT_EQ(helpText.substr(named, at - named), named == 0 ? "" : ", ");
        named = at + words.size();
    }
    EXPECT_EQ(named, helpText.size());
}

// Today's four materials' words, "1 - Water, 2 - Sand, 3 - Stone, 0 - Air", in the first 39
// cells; the words of materials added to the table come after them.
TEST(HelpLine, SetsExactly224PixelsWhiteInsideItsBoxAndSaysNothing) {
    initGame();
    const std::vector<WorldColumn> before = world;
    CaptureStdout();
    const auto white = whitePixelsAfter([](PixelBuffer& buffer) { drawGame(buffer); });
    EXPECT_EQ(GetCapturedStdout(), "");
    // The text starts at x = 8, and 39 cells of 8 pixels end at 8 + 312 = 320, so x up to 319
    // belongs to the first words.
    const auto firstWords = std::count_if(
        white.begin(), white.end(), [](std::pair<int, int> pixel) { return pixel.first <= 319; });
    EXPECT_EQ(firstWords, 224);
    // Both sides are true for a text of 39 characters; for a longer one both must be false, so the
    // added words have to show ink.
    EXPECT_EQ(firstWords == std::ssize(white), helpText.size() == 39);
    for (auto [x, y] : white) {
        // Columns 315 to 319 are the blank rest of the 39th cell, the r of Air. Rows 8 to 14 are
        // glyph rows 0 to 6.
        EXPECT_TRUE(x >= 8 && (x <= 314 || x >= 320) && y >= 8 && y <= 14) << x << "," << y;
    }
    EXPECT_EQ(white.front(), (std::pair{9, 8}));  // the top of the 1
    EXPECT_TRUE(world == before);
}

TEST(HelpLine, LiesOverTheCells) {
    clearWorld();
    for (int x = 0; x < worldWidth; ++x) {
        for (int y = 0; y < 20; ++y) {
            world[x][y] = Sand;
        }
    }
    PixelBuffer buffer(worldWidth, worldHeight, 3);
    drawGame(buffer);
    // Both positions lie in the top row of the 1: its column 1 has ink, while column 0 has none
    // and must keep the sand's colour, so blank glyph cells are not painted.
    const std::uint8_t* topOfTheOne = &buffer.data[3 * (9 + 8 * worldWidth)];
    const std::uint8_t* besideIt = &buffer.data[3 * (8 + 8 * worldWidth)];
    EXPECT_EQ(std::vector<int>(topOfTheOne, topOfTheOne + 3), (std::vector<int>{255, 255, 255}));
    EXPECT_EQ(std::vector<int>(besideIt, besideIt + 3), (std::vector<int>{230, 200, 200}));
}

}  // namespace
