#include "sim/column_generator.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <random>
#include <string>

#include "simd_levels.h"

namespace {

class ColumnGeneratorAt : public testing::TestWithParam<SimdLevel> {};

TEST_P(ColumnGeneratorAt, GivesTheWordsOfStdMt19937WordByWord) {
    SKIP_UNLESS_CPU_HAS(GetParam());
    const UsingSimdLevel level(GetParam());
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
    SKIP_UNLESS_CPU_HAS(GetParam());
    const UsingSimdLevel level(GetParam());
    // Runs that end anywhere in a block of 624, so that leftovers of every length are carried
    // over into a fresh block, with single words in between.
    constexpr std::array<int, 9> runs = {475, 1, 624, 300, 623, 2, 474, 100, 611};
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

INSTANTIATE_TEST_SUITE_P(Levels, ColumnGeneratorAt, testing::ValuesIn(allSimdLevels),
                         simdLevelTestName);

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

TEST(SimdLevel, IsFoundAsTheKernelReportsIt) {
#if !GRAINBOX_X86_SIMD
    GTEST_SKIP() << "only the scalar level is built on this architecture";
#endif
    const std::string flags = cpuFlags();
    if (flags.empty()) {
        GTEST_SKIP() << "no /proc/cpuinfo to compare with";
    }
    EXPECT_EQ(cpuHas(SimdLevel::avx2), flags.find(" avx2 ") != std::string::npos);
    EXPECT_EQ(cpuHas(SimdLevel::avx512), flags.find(" avx512f ") != std::string::npos);
}

TEST(SimdLevel, StartsAtTheFastestLevelTheCpuHas) {
    SimdLevel fastest = SimdLevel::scalar;
    for (const SimdLevel level : allSimdLevels) {
        if (cpuHas(level)) {
            fastest = level;
        }
    }
    EXPECT_EQ(activeSimdLevel(), fastest);
    EXPECT_TRUE(cpuHas(SimdLevel::scalar));
}

}  // namespace
