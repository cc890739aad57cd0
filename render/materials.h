#pragma once
// The materials as the player meets them: each one's code, name, key and colour, in one
// table. The palette, the help line, the keys that choose a material and the buttons of a
// touch screen's tool bar all come from it, so that a material added here gets all four.

#include <array>
#include <cstddef>
#include <string_view>

#include "render/pixel_buffer.h"
#include "sim/world.h"

struct MaterialEntry {
    Material code;
    std::string_view name;
    char key;  // a digit of the main keyboard row
    Colour colour;
};

// In the order the help line names them.
inline constexpr MaterialEntry materials[] = {
    {Water, "Water", '1', {0, 0, 200}},
    {Sand, "Sand", '2', {230, 200, 200}},
    {Stone, "Stone", '3', {120, 120, 120}},
    {Air, "Air", '0', {0, 0, 0}},
};

constexpr bool eachMaterialHasOneEntry() {
    std::array<int, materialCount> entries{};
    for (const MaterialEntry& entry : materials) {
        if (entry.code < 0 || entry.code >= materialCount) {
            return false;
        }
        ++entries[entry.code];
    }
    for (const int count : entries) {
        if (count != 1) {
            return false;
        }
    }
    return true;
}
static_assert(eachMaterialHasOneEntry(), "every material code has exactly one entry");

constexpr bool eachKeyIsOneMaterialsDigit() {
    for (std::size_t a = 0; a < std::size(materials); ++a) {
        if (materials[a].key < '0' || materials[a].key > '9') {
            return false;
        }
        for (std::size_t b = a + 1; b < std::size(materials); ++b) {
            if (materials[a].key == materials[b].key) {
                return false;
            }
        }
    }
    return true;
}
static_assert(eachKeyIsOneMaterialsDigit(), "each material's key is a digit of its own");

// The line over every frame that tells which key chooses which material, "KEY - NAME" for
// each in the table's order, joined by commas: "1 - Water, 2 - Sand, 3 - Stone, 0 - Air".
constexpr std::size_t helpTextLength() {
    std::size_t length = 0;
    for (const MaterialEntry& entry : materials) {
        length += (length > 0 ? 2 : 0) + 4 + entry.name.size();
    }
    return length;
}

inline constexpr std::array<char, helpTextLength()> helpTextCharacters = [] {
    std::array<char, helpTextLength()> text{};
    std::size_t at = 0;
    const auto append = [&](std::string_view part) {
        for (const char c : part) {
            text[at++] = c;
        }
    };
    for (const MaterialEntry& entry : materials) {
        append(at > 0 ? ", " : "");
        append({&entry.key, 1});
        append(" - ");
        append(entry.name);
    }
    return text;
}();

inline constexpr std::string_view helpText(helpTextCharacters.data(), helpTextCharacters.size());
