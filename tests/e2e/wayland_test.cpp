// Grainbox as a native Wayland client of a headless weston, through the GLFW build that the
// library path points at: a scaled output, an output that stops repainting, and one too small
// for the window.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <memory>
#include <thread>

#include "expected_frame.h"
#include "grainbox_run.h"
#include "weston.h"

namespace {

using namespace std::chrono_literals;

class OnWeston : public testing::Test {
  protected:
    void start(WestonOutput output) {
        weston = std::make_unique<Weston>(output);
        program = std::make_unique<ChildProcess>(std::vector<std::string>{grainboxBinary()}, "");
    }

    // Polls weston's output until it is the picture, pixel for pixel and size for size.
    testing::AssertionResult outputBecomes(const Screenshot& picture) {
        Screenshot shot;
        const bool shown = waitUntil(
            [&] {
                shot = weston->grab();
                return shot.width == picture.width && shot.height == picture.height &&
                       differences(shot, picture).empty();
            },
            frameTimeout);
        if (shown) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure()
               << "the " << shot.width << "x" << shot.height << " output never showed the "
               << picture.width << "x" << picture.height << " picture; "
               << differences(shot, picture) << "; it is kept in " << saveForInspection(shot)
               << "; the program " << (program->running() ? "runs" : "has ended");
    }

    testing::AssertionResult endsWithinASecondOf(int signal) {
        program->sendSignal(signal);
        const auto sent = std::chrono::steady_clock::now();
        const std::optional<Ending> ending = program->waitForEnd(startTimeout);
        const auto took = std::chrono::steady_clock::now() - sent;
        if (!ending) {
            return testing::AssertionFailure() << "the program did not end";
        }
        if (ending->signal != signal) {
            return testing::AssertionFailure()
                   << "the program ended with exit status " << ending->exitStatus.value_or(-1);
        }
        if (took > 1s) {
            return testing::AssertionFailure()
                   << "the program took "
                   << std::chrono::duration_cast<std::chrono::milliseconds>(took).count()
                   << " ms to end";
        }
        return testing::AssertionSuccess();
    }

    // Declared in the order they start; they stop the other way round.
    std::unique_ptr<Weston> weston;
    std::unique_ptr<ChildProcess> program;
};

// At scale 2 the 1920 by 1080 window has a 3840 by 2160 framebuffer, which the picture fills
// at 8 pixels a cell.
TEST_F(OnWeston, AtScaleTwoShowsTheFirstFrameScaledByTwoOverTheWholeOutput) {
    start({.width = 1920, .height = 1080, .scale = 2});
    EXPECT_TRUE(outputBecomes(scaledBy(initialPicture(), 2)));
    EXPECT_EQ(program->output(), sizeLine);
    EXPECT_TRUE(endsWithinASecondOf(SIGTERM));
}

// Once weston has gone idle and blanked its output, it no longer tells the window when to draw
// its next frame: the program must not wait for that.
class OnAnIdleWeston : public OnWeston, public testing::WithParamInterface<int> {};

TEST_P(OnAnIdleWeston, EndsWithinASecondOfAnEndSignal) {
    start({.idleSeconds = 1});
    ASSERT_TRUE(waitUntil([&] { return program->output() == sizeLine; }, startTimeout))
        << "the program did not start; output: \"" << program->output() << "\"";
    std::this_thread::sleep_for(3s);  // idle, then the fade to black, then no more repaints
    ASSERT_TRUE(program->running());
    EXPECT_TRUE(endsWithinASecondOf(GetParam()));
}

INSTANTIATE_TEST_SUITE_P(Signals, OnAnIdleWeston, testing::Values(SIGTERM, SIGINT, SIGHUP),
                         [](const auto& info) { return sigabbrev_np(info.param); });

// GLFW 3.3 asks for a 1920 by 1080 surface on a smaller output, which weston rejects by ending
// the connection; GLFW turns that into a close request. That is a failure, not a close.
TEST_F(OnWeston, AnOutputThatRejectsTheWindowEndsItWithStatusOneAndSaysWhy) {
    start({.width = 1366, .height = 768});
    EXPECT_EQ(program->waitForExit(startTimeout), 1);
    const std::string rejected = "the Wayland compositor rejected the window: ";
    const std::string& output = program->output();
    EXPECT_EQ(output.substr(0, std::strlen(sizeLine) + rejected.size()), sizeLine + rejected)
        << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 2) << output;
}

}  // namespace
