#pragma once
// Small helpers for tests that set up and inspect the world.

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

#include "sim/world.h"

inline int countCells(Material material) {
    int count = 0;
    for (const WorldColumn& column : world) {
        for (Material cell : column) {
            count += cell == material ? 1 : 0;
        }
    }
    return count;
}

// An all-Air world of the right size, without the initial scene.
inline void clearWorld() {
    world.assign(worldWidth, WorldColumn{});
}

// Every material, by code.
inline std::vector<Material> everyMaterial() {
    std::vector<Material> materials;
    for (std::int32_t code = 0; code < materialCount; ++code) {
        materials.push_back(Material{code});
    }
    return materials;
}

// Every cell drawn at random from the given materials, edges included.
inline void fillWorldAtRandom(std::uint32_t seed, const std::vector<Material>& materials) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, materials.size() - 1);
    clearWorld();
    for (WorldColumn& column : world) {
        for (Material& cell : column) {
            cell = materials[pick(random)];
        }
    }
}

// FNV-1a over a run of values, each taken as one byte or word.
template <class Value>
std::uint64_t fnv1a(const Value* values, std::size_t count,
                    std::uint64_t hash = 14695981039346656037ull) {
    for (std::size_t i = 0; i < count; ++i) {
        hash = (hash ^ static_cast<std::uint32_t>(values[i])) * 1099511628211ull;
    }
    return hash;
}

// FNV-1a over every cell, column by column.
inline std::uint64_t hashWorld() {
    std::uint64_t hash = 14695981039346656037ull;
    for (const WorldColumn& column : world) {
        hash = fnv1a(column.data(), column.size(), hash);
    }
    return hash;
}
