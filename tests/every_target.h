#pragma once
// Running a test at every vector target of the sweep's kernels that this build has and the
// CPU running the tests can run, as the program would on other machines.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "sim/vector_kernels.h"

// The kernels run at the target until the end of the scope, then at the best one again.
struct UsingVectorTarget {
    explicit UsingVectorTarget(std::int64_t target) { useVectorTargetInTests(target); }
    ~UsingVectorTarget() { useVectorTargetInTests(0); }
    UsingVectorTarget(const UsingVectorTarget&) = delete;
    UsingVectorTarget& operator=(const UsingVectorTarget&) = delete;
};

// A test suite whose every test runs once at each target.
class AtEveryTarget : public testing::TestWithParam<std::int64_t> {
  private:
    UsingVectorTarget target{GetParam()};
};

inline std::string targetTestName(const testing::TestParamInfo<std::int64_t>& info) {
    return vectorTargetName(info.param);
}

#define INSTANTIATE_AT_EVERY_TARGET(suite) \
    INSTANTIATE_TEST_SUITE_P(Targets, suite, testing::ValuesIn(vectorTargets()), targetTestName)
