// A minimised window: the program stops drawing, still closes at once when asked, and runs on
// from the same world when the window comes back.

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <thread>

#include "on_desktop.h"

namespace {

// The processor time the process has used so far, user and system together.
std::chrono::duration<double> processorTime(pid_t pid) {
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    // The fields after the command name, which ends with the last parenthesis: state is the
    // first of them, utime and stime the 12th and 13th.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    unsigned long long user = 0, system = 0;
    for (int index = 1; index <= 13 && fields >> field; ++index) {
        if (index == 12) {
            user = std::stoull(field);
        } else if (index == 13) {
            system = std::stoull(field);
        }
    }
    return std::chrono::duration<double>(double(user + system) / double(sysconf(_SC_CLK_TCK)));
}

class Minimised : public OnEachDesktop {
  protected:
    void paintStoneAt(int cellX, int cellY) {
        holdLeftButtonOnCell(cellX, cellY);
        EXPECT_TRUE(screenShows(
            [&](const Screenshot& screen) { return stoneSquareOnlyAround(screen, cellX, cellY); },
            "a Stone square"));
        releaseLeftButton();
    }
};

TEST_P(Minimised, DrawsNothingRunsOnWhenRestoredAndClosesWhileMinimised) {
    ASSERT_TRUE(start());
    tapKey(Key::digit3);
    paintStoneAt(200, 150);

    desktop.minimise();
    // Drawn in software, a frame costs some milliseconds; a minimised window costs none, once
    // the frames the program was in the middle of are done.
    const pid_t pid = program->process->processId();
    constexpr auto window = 500ms;
    std::chrono::duration<double> used{};
    const bool idle = waitUntil(
        [&] {
            const auto before = processorTime(pid);
            std::this_thread::sleep_for(window);
            used = processorTime(pid) - before;
            return used.count() < 0.025;
        },
        20s, 0ms);
    EXPECT_TRUE(idle) << "while minimised the program used " << used.count()
                      << " s of processor time in every 0.5 s";
    RecordProperty("minimised_processor_seconds_in_0_5s", std::to_string(used.count()));

    desktop.restore();
    EXPECT_TRUE(screenShows(
        [](const Screenshot& screen) { return stoneSquareOnlyAround(screen, 200, 150); },
        "the Stone square painted before the window was minimised"));
    paintStoneAt(300, 100);

    desktop.minimise();
    EXPECT_TRUE(closesWithStatusZero());  // within a second, minimised as it is
}

INSTANTIATE_ON_EVERY_FAMILY(Minimised, rowsOffering(minimising), DesktopName());

}  // namespace
