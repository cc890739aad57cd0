#pragma once
// The three worlds the benchmark times and the tests compare the program against its
// reference on.

#include <array>
#include <vector>

#include "sim/world.h"

using World = std::vector<WorldColumn>;

// The scenes' names, in the order benchmarkScenes() gives them; naming them builds nothing.
inline constexpr std::array<const char*, 3> sceneNames = {"initial", "busy", "settled"};

struct Scene {
    const char* name;
    World world;
};

// The initial scene; a busy world, half of its cells Water or Sand at random over the initial
// scene; and that one settled by 400 reference sweeps from a fresh generator and rand stream.
// Each is built on its first use, through the global world, which is left changed, as is rand.
const Scene& benchmarkScene(int index);
// All three, in the order of sceneNames.
const std::vector<Scene>& benchmarkScenes();
