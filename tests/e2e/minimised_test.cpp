// A minimised window under X11: the program stops drawing, still ends at once when asked, and
// runs on from the same world when the window comes back.

#include <X11/keysym.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <fstream>
#include <sstream>
#include <thread>

#include "grainbox_run.h"

namespace {

using namespace std::chrono_literals;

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

bool stoneSquareAround(const Screenshot& screen, int centreX, int centreY) {
    for (int x = centreX - 2; x <= centreX + 2; ++x) {
        for (int y = centreY - 2; y <= centreY + 2; ++y) {
            if (screen.cell(x, y) != stoneColour) {
                return false;
            }
        }
    }
    return true;
}

class Minimised : public GrainboxTest {
  protected:
    void SetUp() override { startDesktop(xvfbCommand(), WindowManager::openbox); }

    void paintStoneAt(int cellX, int cellY) {
        holdLeftButtonAt(cellX * zoom, cellY * zoom);
        EXPECT_TRUE(screenShows(
            [&](const Screenshot& screen) { return stoneSquareAround(screen, cellX, cellY); },
            "a Stone square"));
        releaseLeftButton();
    }

    testing::AssertionResult minimise() {
        XIconifyWindow(client->display, window, DefaultScreen(client->display));
        XFlush(client->display);
        if (waitUntil([&] { return client->findWindow("Grainbox") == 0; }, startTimeout)) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << "the window manager did not minimise the window";
    }

    void restore() {
        XMapRaised(client->display, window);
        XFlush(client->display);
        ASSERT_TRUE(waitUntil([&] { return client->findWindow("Grainbox") != 0; }, startTimeout))
            << "the window did not come back";
    }
};

TEST_F(Minimised, DrawsNothingRunsOnWhenRestoredAndClosesWhileMinimised) {
    ASSERT_TRUE(start());
    client->tapKey(XK_3);
    paintStoneAt(200, 150);

    ASSERT_TRUE(minimise());
    std::this_thread::sleep_for(500ms);  // the frames the program was in the middle of
    const pid_t pid = program->processId();
    const auto before = processorTime(pid);
    std::this_thread::sleep_for(2s);
    const auto used = processorTime(pid) - before;
    // Drawn in software, a frame costs some milliseconds; a minimised window costs none.
    EXPECT_LT(used.count(), 0.1) << "seconds of processor time in 2 s while minimised";
    RecordProperty("minimised_processor_seconds_in_2s", std::to_string(used.count()));

    restore();
    EXPECT_TRUE(
        screenShows([](const Screenshot& screen) { return stoneSquareAround(screen, 200, 150); },
                    "the Stone square painted before the window was minimised"));
    paintStoneAt(300, 100);

    ASSERT_TRUE(minimise());
    const auto closeSent = std::chrono::steady_clock::now();
    EXPECT_TRUE(closesWithStatusZero());
    EXPECT_LT(std::chrono::steady_clock::now() - closeSent, 1s);
}

TEST_F(Minimised, EndsWithinASecondOfAnEndSignal) {
    ASSERT_TRUE(start());
    ASSERT_TRUE(minimise());
    program->sendSignal(SIGTERM);
    const auto sent = std::chrono::steady_clock::now();
    const std::optional<Ending> ending = program->waitForEnd(startTimeout);
    ASSERT_TRUE(ending) << "the program did not end";
    EXPECT_LT(std::chrono::steady_clock::now() - sent, 1s);
    EXPECT_EQ(ending->signal, SIGTERM);
}

}  // namespace
