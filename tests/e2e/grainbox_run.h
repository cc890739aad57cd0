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
    testing::AssertionResult closesWithStatusZero();

    std::unique_ptr<XServer> server;
    std::unique_ptr<ChildProcess> program;
    std::unique_ptr<XClient> client;
    Window window = 0;
};
