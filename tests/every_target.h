#pragma once
// Running a test at every vector target of the sweep's kernels that this build has, as the
// program would on other machines; skipped at the targets the CPU running the tests lacks.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>

#include "sim/vector_targets.h"

// The kernels run at the target until the end of the scope, then at the best one again.
struct UsingVectorTarget {
    explicit UsingVectorTarget(std::int64_t target) { useVectorTarget(target); }
    ~UsingVectorTarget() { useVectorTarget(0); }
    UsingVectorTarget(const UsingVectorTarget&) = delete;
    UsingVectorTarget& operator=(const UsingVectorTarget&) = delete;
};

inline std::string lacksTarget(std::int64_t target) {
    return "this CPU has no " + vectorTargetName(target) + " instructions";
}

// The kernels run at the target until the end of the test, which is skipped where the CPU
// lacks the target.
#define USE_VECTOR_TARGET_OR_SKIP(target)    \
    if (!cpuHasVectorTarget(target)) {       \
        GTEST_SKIP() << lacksTarget(target); \
    }                                        \
    const UsingVectorTarget usingTarget(target)

// A test suite whose every test runs once at each target. Its parameter is every target the
// build has, not only those of the CPU (as Highway's own TestWithParamTarget has), so that the
// tests' names do not depend on the CPU; the targets the CPU lacks are reported as skipped.
// As there, a test that never called a kernel fails: it would test nothing at its target.
class AtEveryTarget : public testing::TestWithParam<std::int64_t> {
  protected:
    void SetUp() override {
        if (!cpuHasVectorTarget(GetParam())) {
            GTEST_SKIP() << lacksTarget(GetParam());
        }
        useVectorTarget(GetParam());
    }
    void TearDown() override {
        if (cpuHasVectorTarget(GetParam()) && compiledVectorTargets().size() > 1) {
            EXPECT_TRUE(kernelsDispatched())
                << "the test called no vector kernel, so it tests nothing at its target";
        }
        useVectorTarget(0);
    }
};

inline std::string targetTestName(const testing::TestParamInfo<std::int64_t>& info) {
    return vectorTargetName(info.param);
}

#define INSTANTIATE_AT_EVERY_TARGET(suite)                                               \
    INSTANTIATE_TEST_SUITE_P(Targets, suite, testing::ValuesIn(compiledVectorTargets()), \
                             targetTestName)

// Runs `body` once at each vector target of the build that the CPU has, best first, each
// failure inside naming the target: for a test whose other work, such as a reference run, is
// done once for all targets. With GRAINBOX_TEST_TARGETS set, only the targets whose names
// contain it run: for a run on another CPU that adds only some targets (SVE, say).
// The targets left out are printed and recorded as the test's "skipped_targets"; a test that
// runs at no target, or whose body at a target called no vector kernel, fails.
inline void atEachVectorTarget(const std::function<void()>& body) {
    const char* wanted = std::getenv("GRAINBOX_TEST_TARGETS");
    std::string skipped;
    int ran = 0;
    for (const std::int64_t target : compiledVectorTargets()) {
        const std::string name = vectorTargetName(target);
        if (wanted != nullptr && name.find(wanted) == std::string::npos) {
            skipped += (skipped.empty() ? "" : ", ") + name + " (not in GRAINBOX_TEST_TARGETS)";
            continue;
        }
        if (!cpuHasVectorTarget(target)) {
            skipped += (skipped.empty() ? "" : ", ") + name + " (" + lacksTarget(target) + ")";
            continue;
        }
        SCOPED_TRACE("at " + name);
        const UsingVectorTarget usingTarget(target);
        body();
        if (compiledVectorTargets().size() > 1) {
            EXPECT_TRUE(kernelsDispatched()) << "no vector kernel ran, so nothing was tested";
        }
        ++ran;
    }
    if (!skipped.empty()) {
        std::printf("skipped at %s\n", skipped.c_str());
        testing::Test::RecordProperty("skipped_targets", skipped);
    }
    EXPECT_GT(ran, 0) << "no target to run at: " << skipped;
}
