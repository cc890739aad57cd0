/*
 * Each target is one bit of a Highway mask, so sets of targets intersect with & and the best of a
 * set is its lowest bit.
 */
#include "sim/vector_targets.h"

#include <hwy/highway.h>

std::vector<std::int64_t> compiledVectorTargets() {
    std::vector<std::int64_t> targets;
    for (std::int64_t left = HWY_TARGETS; left != 0; left &= left - 1) {
        targets.push_back(left & -left);  // the better targets have the lower bits
    }
    return targets;
}

bool cpuHasVectorTarget(std::int64_t target) {
    return (hwy::SupportedTargets() & target) != 0;
}

std::string vectorTargetName(std::int64_t target) {
    return hwy::TargetName(target);
}

void useVectorTarget(std::int64_t target) {
    hwy::SetSupportedTargetsForTest(target);
}

bool kernelsDispatched() {
    return hwy::GetChosenTarget().IsInitialized();
}

std::int64_t activeVectorTarget() {
    // Detection may report targets this build has no code for, hence the mask.
    const std::int64_t supported = hwy::SupportedTargets() & HWY_TARGETS;
    return supported & -supported;
}
