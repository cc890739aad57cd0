// Times one world update and one frame composition, each against a plain reference, checks
// that both give the same result, counts heap allocations per frame, and prints the ratios.
// The console lines are per iteration (the frames column says how many frames one took); the
// ratios are per frame, and both sides of a ratio count CPU time from the same run, so other
// work on the machine disturbs them far less than the times.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "allocation_counter.h"
#include "app/update.h"
#include "reference/reference.h"
#include "reference/scenes.h"
#include "render/compose.h"
#include "sim/sweep.h"
#include "sim/vector_targets.h"

namespace {

// Both sweeps from the same world, rand state and generator state, frame after frame.
bool sweepsAgree(const World& start, int frames) {
    world = start;
    std::srand(1);
    columnGenerator = ColumnGenerator{};
    std::vector<World> ours;
    for (int frame = 0; frame < frames; ++frame) {
        updateGame(nullptr);
        ours.push_back(world);
    }
    world = start;
    std::srand(1);
    std::mt19937 generator;
    for (int frame = 0; frame < frames; ++frame) {
        referenceSweep(generator);
        if (world != ours[frame]) {
            return false;
        }
    }
    return true;
}

bool compositionsAgree(const World& start) {
    world = start;
    PixelBuffer ours(worldWidth, worldHeight, 3), reference(worldWidth, worldHeight, 3);
    drawGame(ours);
    referenceCompose(reference);
    return std::equal(ours.data.get(), ours.data.get() + ours.byteCount(), reference.data.get());
}

template <class Frame>
double allocationsPerFrame(Frame frame) {
    constexpr int frames = 100;
    frame();  // first use may set up what later frames reuse
    const long before = heapAllocationCount();
    for (int i = 0; i < frames; ++i) {
        frame();
    }
    return double(heapAllocationCount() - before) / frames;
}

// Frames timed in a row from one restored world: the pause around each restore costs far
// more than a frame where reading the thread's CPU time is slow, as under Wine. Eight frames
// from a scene still show that scene.
constexpr int framesPerRestore = 8;

template <class Step>
void timeFrames(benchmark::State& state, const World& start, Step step) {
    world = start;
    for (auto _ : state) {
        state.PauseTiming();
        world = start;
        state.ResumeTiming();
        for (int frame = 0; frame < framesPerRestore; ++frame) {
            step();
            benchmark::ClobberMemory();
        }
    }
    state.counters["frames"] = framesPerRestore;
}

// Composition leaves the world as it is, so it needs no restoring between frames.
template <class Compose>
void timeCompositions(benchmark::State& state, const World& start, Compose compose) {
    world = start;
    for (auto _ : state) {
        compose();
        benchmark::ClobberMemory();
    }
}

void registerBenchmarks() {
    static std::mt19937 referenceGenerator;
    static PixelBuffer buffer(worldWidth, worldHeight, 3);
    for (const Scene& scene : benchmarkScenes()) {
        const std::string name = scene.name;
        benchmark::RegisterBenchmark(("updateGame/" + name).c_str(), [&scene](benchmark::State& s) {
            timeFrames(s, scene.world, [] { updateGame(nullptr); });
        })->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("referenceSweep/" + name).c_str(), [&scene](
                                                                             benchmark::State& s) {
            timeFrames(s, scene.world, [] { referenceSweep(referenceGenerator); });
        })->Unit(benchmark::kMicrosecond);
    }
    const World& busy = benchmarkScenes()[1].world;
    benchmark::RegisterBenchmark("drawGame/busy", [&busy](benchmark::State& s) {
        timeCompositions(s, busy, [] { drawGame(buffer); });
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("referenceCompose/busy", [&busy](benchmark::State& s) {
        timeCompositions(s, busy, [] { referenceCompose(buffer); });
    })->Unit(benchmark::kMicrosecond);
}

// Google Benchmark's console output, keeping each benchmark's CPU time per frame for the
// ratios: the median when the runs are repeated, else the one run. CPU time, because on a
// shared machine the wall clock also counts the time other programs had the processor.
class RecordingReporter : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median") {
                const auto frames = run.counters.find("frames");
                microseconds[run.run_name.str()] =
                    run.GetAdjustedCPUTime() /
                    (frames != run.counters.end() ? frames->second.value : 1.0);
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> microseconds;
};

void printRatio(const RecordingReporter& report, const std::string& what, const std::string& ours,
                const std::string& reference) {
    const auto found = report.microseconds.find(ours);
    const auto foundReference = report.microseconds.find(reference);
    if (found == report.microseconds.end() || foundReference == report.microseconds.end()) {
        return;
    }
    std::printf("%-28s %9.1f us   reference %9.1f us   %5.2fx faster\n", what.c_str(),
                found->second, foundReference->second, foundReference->second / found->second);
}

}  // namespace

// The targets that both this build and the CPU running it have, by name, best first.
std::string usableVectorTargetNames() {
    std::string names;
    for (const std::int64_t target : compiledVectorTargets()) {
        if (cpuHasVectorTarget(target)) {
            names += (names.empty() ? "" : ", ") + vectorTargetName(target);
        }
    }
    return names;
}

// The target named by a --vector-target=NAME argument, taken out of the arguments; 0 for
// the best one the CPU has. A name that this build and CPU have no target of ends the program.
std::int64_t takeVectorTargetArgument(int& argc, char** argv) {
    constexpr std::string_view flag = "--vector-target=";
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (!argument.starts_with(flag)) {
            continue;
        }
        const std::string_view name = argument.substr(flag.size());
        std::copy(argv + i + 1, argv + argc + 1, argv + i);
        --argc;
        for (const std::int64_t target : compiledVectorTargets()) {
            if (vectorTargetName(target) == name && cpuHasVectorTarget(target)) {
                return target;
            }
        }
        std::fprintf(stderr, "this build and CPU have no vector target %.*s; they have %s\n",
                     int(name.size()), name.data(), usableVectorTargetNames().c_str());
        std::exit(2);
    }
    return 0;
}

int main(int argc, char** argv) {
    // --check-only: only the check that the program and the reference agree, for the tests.
    const bool checkOnly = argc > 1 && std::string_view(argv[argc - 1]) == "--check-only";
    argc -= checkOnly ? 1 : 0;
    useVectorTarget(takeVectorTargetArgument(argc, argv));
    benchmark::Initialize(&argc, argv);
    for (const Scene& scene : benchmarkScenes()) {
        if (!sweepsAgree(scene.world, 5) || !compositionsAgree(scene.world)) {
            std::printf("the %s scene gives different worlds or frames than the reference\n",
                        scene.name);
            return 1;
        }
    }
    std::printf("Sweeps and compositions agree with the reference on every scene.\n");
    std::printf("The vector kernels run at %s.\n", vectorTargetName(activeVectorTarget()).c_str());
    if (checkOnly) {
        return 0;
    }

    world = benchmarkScenes()[1].world;
    PixelBuffer buffer(worldWidth, worldHeight, 3);
    const double updateAllocations = allocationsPerFrame([] { updateGame(nullptr); });
    const double drawAllocations = allocationsPerFrame([&] { drawGame(buffer); });

    registerBenchmarks();
    RecordingReporter report;
    benchmark::RunSpecifiedBenchmarks(&report);

    std::printf("\nCPU time per frame, the median when the runs are repeated:\n");
    for (const Scene& scene : benchmarkScenes()) {
        const std::string name = scene.name;
        printRatio(report, "sweep, " + name + " scene", "updateGame/" + name,
                   "referenceSweep/" + name);
    }
    printRatio(report, "composition", "drawGame/busy", "referenceCompose/busy");
    std::printf("heap allocations per frame:  updateGame %.2f, drawGame %.2f\n", updateAllocations,
                drawAllocations);
    benchmark::Shutdown();
    return 0;
}
