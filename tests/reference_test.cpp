// The world update and the frame composition against their plain references, frame by frame,
// on the benchmark's scenes: same worlds, same frames, same random streams afterwards.

#include "reference/reference.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <vector>

#include "app/update.h"
#include "reference/scenes.h"
#include "render/compose.h"
#include "sim/sweep.h"
#include "world_helpers.h"

namespace {

constexpr int frames = 300;

std::uint64_t hashFrame(const PixelBuffer& buffer) {
    std::uint64_t hash = 14695981039346656037ull;
    for (std::size_t i = 0; i < buffer.byteCount(); ++i) {
        hash = (hash ^ buffer.data[i]) * 1099511628211ull;
    }
    return hash;
}

// What a run leaves to compare: each frame's world and picture, and the streams' next values.
struct Recorded {
    std::vector<std::uint64_t> worlds, pictures;
    World last;
    int nextRand = 0;
    std::vector<std::uint32_t> nextColumnWords;
};

// Both runs start from the scene with rand seeded as at program start and a fresh generator.
template <class Update, class Compose, class NextWord>
Recorded run(const World& start, Update update, Compose compose, NextWord nextWord) {
    world = start;
    std::srand(1);
    PixelBuffer buffer(worldWidth, worldHeight, 3);
    Recorded result;
    for (int frame = 0; frame < frames; ++frame) {
        update();
        compose(buffer);
        result.worlds.push_back(hashWorld());
        result.pictures.push_back(hashFrame(buffer));
    }
    result.last = world;
    result.nextRand = std::rand();
    for (int i = 0; i < 3; ++i) {
        result.nextColumnWords.push_back(nextWord());
    }
    return result;
}

class TheProgram : public testing::TestWithParam<int> {};

TEST_P(TheProgram, MatchesTheReferenceEveryFrame) {
    const Scene& scene = benchmarkScenes()[GetParam()];
    columnGenerator = ColumnGenerator{};
    const Recorded ours = run(
        scene.world, [] { updateGame(nullptr); }, drawGame,
        [] { return static_cast<std::uint32_t>(columnGenerator()); });
    std::mt19937 generator;
    const Recorded reference = run(
        scene.world, [&] { referenceSweep(generator); }, referenceCompose,
        [&] { return static_cast<std::uint32_t>(generator()); });

    for (int frame = 0; frame < frames; ++frame) {
        ASSERT_EQ(ours.worlds[frame], reference.worlds[frame]) << "world of frame " << frame;
        ASSERT_EQ(ours.pictures[frame], reference.pictures[frame]) << "picture of frame " << frame;
    }
    EXPECT_TRUE(ours.last == reference.last);
    EXPECT_EQ(ours.nextRand, reference.nextRand) << "a different number of rand values drawn";
    EXPECT_EQ(ours.nextColumnWords, reference.nextColumnWords) << "the generators drifted apart";
}

INSTANTIATE_TEST_SUITE_P(Scenes, TheProgram, testing::Range(0, 3),
                         [](const auto& info) { return sceneNames[info.param]; });

}  // namespace
