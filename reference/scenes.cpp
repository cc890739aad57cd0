/*
 * Builds each scene by running the simulation's own set-up on the global world and copying the
 * outcome into a function-local static, so later calls return the same object.
 */
#include "reference/scenes.h"

#include <cstdlib>
#include <random>

#include "reference/reference.h"

namespace {

World initialWorld() {
    initGame();
    return world;
}

World busyWorld() {
    initGame();
    std::mt19937 random(2024);
    for (WorldColumn& column : world) {
        for (Material& cell : column) {
            // Drawn for solid cells too, so a cell's pick depends only on its position: 0 gives
            // Water, 1 Sand, 2 and 3 leave it.
            const std::uint32_t pick = random() % 4;
            if (cell == Air && pick < 2) {
                cell = pick == 0 ? Water : Sand;
            }
        }
    }
    return world;
}

World settledWorld(const World& busy) {
    world = busy;
    std::srand(1);
    std::mt19937 generator;
    for (int frame = 0; frame < 400; ++frame) {
        referenceSweep(generator);
    }
    return world;
}

const Scene& initialScene() {
    static const Scene scene = {sceneNames[0], initialWorld()};
    return scene;
}

const Scene& busyScene() {
    static const Scene scene = {sceneNames[1], busyWorld()};
    return scene;
}

// The one that takes long: only a test of the settled scene builds it.
const Scene& settledScene() {
    static const Scene scene = {sceneNames[2], settledWorld(busyScene().world)};
    return scene;
}

}  // namespace

const Scene& benchmarkScene(int index) {
    // Functions, not scenes, so that asking for one does not build the others, except that settled
    // needs busy.
    static constexpr std::array<const Scene& (*)(), sceneNames.size()> scenes = {
        initialScene, busyScene, settledScene};
    // A negative index turns into a huge one, and at() throws.
    return scenes.at(static_cast<std::size_t>(index))();
}

const std::vector<Scene>& benchmarkScenes() {
    static const std::vector<Scene> all = {initialScene(), busyScene(), settledScene()};
    return all;
}
