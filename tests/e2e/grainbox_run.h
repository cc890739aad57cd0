#pragma once
// The program under test, started on a private X server and watched through a client.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "child_process.h"
#include "x_client.h"
#include "x_server.h"

inline constexpr auto startTimeout = std::chrono::seconds(60);
inline constexpr auto frameTimeout = std::chrono::seconds(60);
inline constexpr Rgb airColour = {0, 0, 0};
inline constexpr Rgb stoneColour = {120, 120, 120};
inline constexpr Rgb waterColour = {0, 0, 200};
inline constexpr Rgb sandColour = {230, 200, 200};
inline constexpr auto sizeLine = "buffer.w=480 buffer.h=270\n";

// The built program, or the one GRAINBOX_BINARY names (an installed copy, say).
std::string grainboxBinary();

// Each test gets its own X server, program and client; all of them stop when it ends.
class GrainboxTest : public testing::Test {
  protected:
    void SetUp() override;
    void start(const std::vector<std::string>& extraArguments = {});
    // Polls the screen until it equals `expected`; describes the difference otherwise.
    testing::AssertionResult screenBecomes(const std::vector<std::uint8_t>& expected);
    // Polls the screen until `shows` holds for it.
    testing::AssertionResult screenShows(const std::function<bool(const Screenshot&)>& shows,
                                         const std::string& what);
    testing::AssertionResult closesWithStatusZero();
    // Moves the pointer to the window pixel and holds or lets go of the left button there.
    void holdLeftButtonAt(int x, int y);
    void releaseLeftButton();

    std::unique_ptr<XServer> server;
    std::unique_ptr<ChildProcess> program;
    std::unique_ptr<XClient> client;
    Window window = 0;
};
