#include "sim/column_generator.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>

#include "every_target.h"

namespace {

class ColumnGeneratorAt : public AtEveryTarget {};

TEST_P(ColumnGeneratorAt, GivesTheWordsOfStdMt19937WordByWord) {
    struct Run {
        std::uint32_t seed;
        int words;
    };
    // The default seed over 2,000 states' worth, so the twist wraps around many times.
    for (const Run run :
         {Run{5489, 1'250'000}, Run{0, 100'000}, Run{1, 100'000}, Run{0xffffffffu, 100'000}}) {
        ColumnGenerator ours(run.seed);
        std::mt19937 standard(run.seed);
        for (int i = 0; i < run.words; ++i) {
            ASSERT_EQ(ours(), standard()) << "word " << i << " from seed " << run.seed;
        }
    }
}

TEST_P(ColumnGeneratorAt, HandsOutRunsOfWordsInTheStreamsOrder) {
    // Runs that end anywhere in a block of 624, so that leftovers of every length are carried
    // over into fresh blocks, with single words in between; and runs longer than a block.
    constexpr std::array<int, 11> runs = {475, 1, 624, 300, 623, 2, 474, 100, 611, 1248, 700};
    ColumnGenerator ours;
    std::mt19937 standard;
    long taken = 0;
    for (int round = 0; taken < 1'100'000; ++round) {
        const int count = runs[round % runs.size()];
        const std::uint32_t* words = upcomingWords(ours, count);
        for (int i = 0; i < count; ++i) {
            ASSERT_EQ(words[i], standard()) << "word " << taken + i << " in a run of " << count;
        }
        takeWords(ours, count);
        taken += count;
        ASSERT_EQ(ours(), standard()) << "word " << taken << " after a run of " << count;
        ++taken;
    }
}

INSTANTIATE_AT_EVERY_TARGET(ColumnGeneratorAt);

TEST(ColumnGenerator, EqualsAnotherOneAtTheSamePlaceInTheStreamHoweverItGotThere) {
    ColumnGenerator wordByWord, madeAhead;
    for (int i = 0; i < 600; ++i) {
        wordByWord();
    }
    // Asking to see 400 words with 24 left makes the next block before these are used up.
    upcomingWords(madeAhead, 600);
    takeWords(madeAhead, 600);
    upcomingWords(madeAhead, 400);
    EXPECT_EQ(wordByWord, madeAhead);

    madeAhead();
    EXPECT_NE(wordByWord, madeAhead);
    EXPECT_NE(ColumnGenerator{1}, ColumnGenerator{2});
}

// The flags the kernel lists for the first processor.
std::string cpuFlags() {
    std::ifstream cpuinfo("/proc/cpuinfo");
    std::string line;
    while (std::getline(cpuinfo, line)) {
        if (line.rfind("flags", 0) == 0) {
            return line + " ";
        }
    }
    return "";
}

bool hasTarget(const char* name) {
    for (const std::int64_t target : compiledVectorTargets()) {
        if (vectorTargetName(target) == name && cpuHasVectorTarget(target)) {
            return true;
        }
    }
    return false;
}

// The build must carry the wide targets, whatever the compiler's baseline: an x86 CPU with
// AVX2 or AVX-512 gets kernels for them.
TEST(VectorTargets, IncludeTheWidestThisX86CpuHas) {
#if !defined(__x86_64__) && !defined(__i386__)
    GTEST_SKIP() << "not an x86 build";
#endif
    const std::string flags = cpuFlags();
    if (flags.empty()) {
        GTEST_SKIP() << "no /proc/cpuinfo to compare with";
    }
    const auto has = [&](const char* flag) {
        return flags.find(std::string(" ") + flag + " ") != std::string::npos;
    };
    EXPECT_EQ(hasTarget("AVX2"), has("avx2") && has("bmi2") && has("fma"));
    EXPECT_EQ(hasTarget("AVX3"),
              has("avx512f") && has("avx512bw") && has("avx512dq") && has("avx512vl"));
}

// WebAssembly has no run-time detection: Highway's library answers what runs from the flags
// it was built with, and one built without SIMD would have every WASM test skipped. The
// program runs at WASM; the tests' build also has EMU128.
TEST(VectorTargets, RunAtWasmAndEmu128OnWebAssembly) {
#ifndef __EMSCRIPTEN__
    GTEST_SKIP() << "not a WebAssembly build";
#endif
    EXPECT_TRUE(hasTarget("WASM"));
    EXPECT_TRUE(hasTarget("EMU128"));
    for (const std::int64_t target : compiledVectorTargets()) {
        EXPECT_TRUE(cpuHasVectorTarget(target)) << vectorTargetName(target);
    }
    EXPECT_EQ(vectorTargetName(activeVectorTarget()), "WASM");
}

}  // namespace
