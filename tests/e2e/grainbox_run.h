#pragma once
// The program under test, started on a private X server and watched through a client.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "render/compose.h"
#include "x_client.h"
#include "x_server.h"

inline constexpr auto startTimeout = std::chrono::seconds(60);
inline constexpr auto frameTimeout = std::chrono::seconds(60);
inline constexpr Colour airColour = materialColour(Air);
inline constexpr Colour stoneColour = materialColour(Stone);
inline constexpr Colour waterColour = materialColour(Water);
inline constexpr Colour sandColour = materialColour(Sand);
inline constexpr Colour white = {255, 255, 255};
inline constexpr auto sizeLine = "buffer.w=480 buffer.h=270\n";

// Keeps the screen of a failed check as a PPM picture named after the test; returns its name.
std::string saveForInspection(const Screenshot& shot);

// The built program, or the one GRAINBOX_BINARY names (an installed copy, say).
std::string grainboxBinary();
// The command that starts it: the binary, after the words of GRAINBOX_LAUNCHER when that is
// set (a wrapper that runs a Windows build under Wine, say).
std::vector<std::string> grainboxCommand();

enum class WindowManager { none, openbox };

// Each test gets its own X server, program and client; all of them stop when it ends.
class GrainboxTest : public testing::Test {
  protected:
    // A 1920 by 1080 Xvfb screen with no window manager.
    void SetUp() override { startDesktop(); }

    // The X server the command starts, the window manager on it, and the test's client.
    void startDesktop(const std::vector<std::string>& serverCommand = xvfbCommand(),
                      WindowManager manager = WindowManager::none);
    // Starts the program and waits, as a user does, until it shows its first frame.
    testing::AssertionResult start(const std::vector<std::string>& extraArguments = {},
                                   Output output = Output::captured);

    // Polls the screen until `shows` holds for it. Otherwise the failure names `what`, adds
    // what `explain` says of the last screen, and keeps that screen as a picture.
    testing::AssertionResult screenShows(
        const std::function<bool(const Screenshot&)>& shows, const std::string& what,
        const std::function<std::string(const Screenshot&)>& explain = nullptr);
    // Polls the screen until it shows the picture wherever both reach.
    testing::AssertionResult screenBecomes(const Screenshot& picture);
    testing::AssertionResult closesWithStatusZero();
    // Moves the pointer to the window pixel and holds or lets go of the left button there.
    void holdLeftButtonAt(int x, int y);
    void releaseLeftButton();

    // Declared in the order they start; they stop the other way round.
    std::unique_ptr<XServer> server;
    std::unique_ptr<ChildProcess> windowManager;
    std::unique_ptr<XClient> client;
    std::unique_ptr<ChildProcess> program;
    Window window = 0;
};
