#include "reference/scenes.h"

#include <cstdlib>
#include <random>

#include "reference/reference.h"

namespace {

World busyWorld() {
    initGame();
    std::mt19937 random(2024);
    for (WorldColumn& column : world) {
        for (Material& cell : column) {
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

}  // namespace

const std::vector<Scene>& benchmarkScenes() {
    static const std::vector<Scene> all = [] {
        initGame();
        const World initial = world;
        const World busy = busyWorld();
        return std::vector<Scene>{
            {sceneNames[0], initial}, {sceneNames[1], busy}, {sceneNames[2], settledWorld(busy)}};
    }();
    return all;
}
