// The sweep and the frame composition against their plain references, frame by frame, at
// every vector target: same worlds, same frames, same random streams afterwards. On the
// benchmark's scenes from the program's start, and on these and random worlds with the column
// generator started where row draws throw outputs away. The reference does not depend on the
// target, so each case runs it once and the program at every target against it.
//
// Nor does it depend on the CPU: with GRAINBOX_REFERENCE_RECORDS naming a folder, each case's
// reference run is kept there, and a later run of this program (on another emulated CPU, say)
// compares against the kept one instead of running the reference again. Whoever sets it starts
// from an empty folder for each build.

#include "reference/reference.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "every_target.h"
#include "reference/scenes.h"
#include "rejecting_rows.h"
#include "render/compose.h"
#include "sim/sweep.h"
#include "world_helpers.h"

namespace {

constexpr int noRejectingRow = -1;

// A world to start from, how many frames to run, and the row whose draws start where a row
// throws an output away, given as in a world of 270 rows; with none, the column generator
// starts where the program's does.
struct Case {
    const char* name;
    World (*start)();
    int frames;
    int rejectingRowOf270 = noRejectingRow;
};

World sceneWorld(int scene) {
    return benchmarkScene(scene).world;
}

World randomWorld(std::uint32_t seed, std::initializer_list<Material> materials) {
    fillWorldAtRandom(seed, materials);
    return world;
}

// Sparse rows above, then rows full of Water with a few bubbles of Air, then rows full of
// Sand on Stone: the sweep's every kind of row in one world.
World layeredWorld() {
    std::mt19937 random(31);
    clearWorld();
    for (int x = 0; x < worldWidth; ++x) {
        for (int y = 0; y < worldHeight; ++y) {
            const std::uint32_t pick = random() % 100;
            Material& cell = world[x][y];
            if (y < worldHeight / 3) {
                cell = pick < 4 ? Water : pick < 8 ? Sand : pick < 10 ? Stone : Air;
            } else if (y < worldHeight * 2 / 3) {
                cell = pick < 2 ? Air : Water;
            } else {
                cell = pick < 3 ? Stone : Sand;
            }
        }
    }
    return world;
}

// Where in the column generator's stream both runs start: for a rejecting row, so that the
// frame's draws for that row begin where a row throws an output away (rows run from the bottom
// up, 475 draws each). The row is scaled to the world's height, so that it keeps its kind
// (empty, mixed, full). Found only when a case runs, since finding it takes a scan.
long firstWord(const Case& c) {
    if (c.rejectingRowOf270 == noRejectingRow) {
        return 0;
    }
    const int y = c.rejectingRowOf270 * worldHeight / 270;
    // Far enough into the stream that a frame's draws may start before the row's, at word 0.
    static const long rejectingRow = rowWithRejectionFrom(long{drawsPerRow} * lastSweptRow);
    return rejectingRow - static_cast<long>(drawsPerRow) * (lastSweptRow - y);
}

const std::vector<Case>& cases() {
    static const std::vector<Case> all = {
        {"initial", [] { return sceneWorld(0); }, 300},
        {"busy", [] { return sceneWorld(1); }, 300},
        {"settled", [] { return sceneWorld(2); }, 300},
        {"initialRejectingInAnEmptyRow", [] { return sceneWorld(0); }, 20, 200},
        {"busyRejectingInAMixedRow", [] { return sceneWorld(1); }, 20, 120},
        {"settledRejectingInABoxedInRow", [] { return sceneWorld(2); }, 20, 250},
        {"mixedRejectingInAMixedRow",
         [] { return randomWorld(41, {Air, Air, Stone, Water, Sand}); }, 200, 30},
        {"layeredRejectingInASparseRow", layeredWorld, 200, 50},
        {"layeredRejectingInAFullRow", layeredWorld, 200, 150},
    };
    return all;
}

constexpr int nextWordsCompared = 8;

// What a run leaves to compare: each frame's world and picture, and the streams' next values.
struct Recorded {
    std::vector<std::uint64_t> worlds, pictures;
    World last;
    int nextRand = 0;
    std::vector<std::uint32_t> nextColumnWords;
};

// Both runs start from the case's world with rand seeded as at program start, and no input.
template <class Update, class Compose, class NextWord>
Recorded run(const Case& c, Update update, Compose compose, NextWord nextWord) {
    world = c.start();
    std::srand(1);
    PixelBuffer buffer(worldWidth, worldHeight, 3);
    Recorded result;
    for (int frame = 0; frame < c.frames; ++frame) {
        update();
        compose(buffer);
        result.worlds.push_back(hashWorld());
        result.pictures.push_back(fnv1a(buffer.data.get(), buffer.byteCount()));
    }
    result.last = world;
    result.nextRand = std::rand();
    for (int i = 0; i < nextWordsCompared; ++i) {
        result.nextColumnWords.push_back(nextWord());
    }
    return result;
}

// The program's column generator where the case starts it.
ColumnGenerator generatorAtFirstWord(const Case& c) {
    ColumnGenerator generator;
    for (long i = firstWord(c); i > 0; --i) {
        generator();
    }
    return generator;
}

Recorded runTheProgram(const Case& c, const ColumnGenerator& started) {
    columnGenerator = started;
    return run(c, [] { sweepWorld(); }, drawGame, [] { return columnGenerator(); });
}

// A record's file: the frame count, each frame's two hashes, the last world, the next rand
// value and the column generator's next words, in this build's own byte order.
template <class Value>
void writeValues(std::ostream& out, const Value* values, std::size_t count) {
    out.write(reinterpret_cast<const char*>(values),
              static_cast<std::streamsize>(count * sizeof(Value)));
}

template <class Value>
bool readValues(std::istream& in, Value* values, std::size_t count) {
    const auto bytes = static_cast<std::streamsize>(count * sizeof(Value));
    return in.read(reinterpret_cast<char*>(values), bytes).gcount() == bytes;
}

void writeRecord(const std::filesystem::path& path, const Recorded& record) {
    const std::filesystem::path partial = path.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary);
        const std::uint64_t frames = record.worlds.size();
        writeValues(out, &frames, 1);
        writeValues(out, record.worlds.data(), frames);
        writeValues(out, record.pictures.data(), frames);
        writeValues(out, record.last.data(), record.last.size());
        writeValues(out, &record.nextRand, 1);
        writeValues(out, record.nextColumnWords.data(), record.nextColumnWords.size());
        ASSERT_TRUE(out.good()) << "could not write " << partial;
    }
    std::filesystem::rename(partial, path);
}

// The record, or nothing where it is not there; a test failure where it is not a whole record
// of the case.
std::optional<Recorded> readRecord(const std::filesystem::path& path, const Case& c) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return std::nullopt;
    }
    Recorded record;
    record.worlds.resize(c.frames);
    record.pictures.resize(c.frames);
    record.last.resize(worldWidth);
    record.nextColumnWords.resize(nextWordsCompared);
    std::uint64_t frames = 0;
    const bool whole = readValues(in, &frames, 1) && frames == record.worlds.size() &&
                       readValues(in, record.worlds.data(), frames) &&
                       readValues(in, record.pictures.data(), frames) &&
                       readValues(in, record.last.data(), record.last.size()) &&
                       readValues(in, &record.nextRand, 1) &&
                       readValues(in, record.nextColumnWords.data(), nextWordsCompared) &&
                       in.peek() == std::ifstream::traits_type::eof();
    EXPECT_TRUE(whole) << path << " is no whole record of the case's " << c.frames << " frames";
    return record;
}

Recorded runTheReference(const Case& c) {
    std::mt19937 generator;
    generator.discard(firstWord(c));
    return run(
        c, [&] { referenceSweep(generator); }, referenceCompose,
        [&] { return static_cast<std::uint32_t>(generator()); });
}

void expectTheSameRun(const Recorded& ours, const Recorded& reference, int frames) {
    for (int frame = 0; frame < frames; ++frame) {
        ASSERT_EQ(ours.worlds[frame], reference.worlds[frame]) << "world of frame " << frame;
        ASSERT_EQ(ours.pictures[frame], reference.pictures[frame]) << "picture of frame " << frame;
    }
    EXPECT_TRUE(ours.last == reference.last);
    EXPECT_EQ(ours.nextRand, reference.nextRand) << "a different number of rand values drawn";
    EXPECT_EQ(ours.nextColumnWords, reference.nextColumnWords) << "the generators drifted apart";
}

class TheProgram : public testing::TestWithParam<int> {};

// The case's reference run: the one kept in GRAINBOX_REFERENCE_RECORDS where there is one, else
// run now, and kept there where that is set.
Recorded referenceRun(const Case& c) {
    const char* folder = std::getenv("GRAINBOX_REFERENCE_RECORDS");
    if (folder == nullptr) {
        return runTheReference(c);
    }
    const std::filesystem::path path =
        std::filesystem::path(folder) / (std::string(c.name) + ".record");
    if (std::optional<Recorded> kept = readRecord(path, c)) {
        return *kept;
    }
    Recorded reference = runTheReference(c);
    std::filesystem::create_directories(folder);
    writeRecord(path, reference);
    return reference;
}

TEST_P(TheProgram, MatchesTheReferenceEveryFrameAtEveryTarget) {
    const Case& c = cases()[GetParam()];
    const Recorded reference = referenceRun(c);
    const ColumnGenerator started = generatorAtFirstWord(c);
    atEachVectorTarget([&] { expectTheSameRun(runTheProgram(c, started), reference, c.frames); });
}

INSTANTIATE_TEST_SUITE_P(Cases, TheProgram, testing::Range(0, static_cast<int>(cases().size())),
                         [](const auto& info) { return std::string(cases()[info.param].name); });

// The cases that start where rows throw outputs away do meet one in their first frame.
TEST(TheReferenceCases, ThatStartAtARejectionMeetOneInTheFirstFrame) {
    for (const Case& c : cases()) {
        if (c.rejectingRowOf270 == noRejectingRow) {
            continue;
        }
        world = c.start();
        std::mt19937 generator, noRejection;
        const long start = firstWord(c);
        generator.discard(start);
        noRejection.discard(start + std::int64_t{drawsPerRow} * (lastSweptRow + 1));
        referenceSweep(generator);
        EXPECT_NE(generator, noRejection) << c.name;
    }
}

}  // namespace
