// What only a Wayland compositor does to the program.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "on_desktop.h"
#include "weston.h"

namespace {

// GLFW 3.3 asks for a 1920 by 1080 surface on a smaller output, which weston rejects by ending
// the connection; GLFW turns that into a close request. That is a failure, not a close.
TEST(WaylandWestonTooSmall, RejectsTheWindowAndTheProgramEndsWithStatusOneAndSaysWhy) {
    Weston weston({.width = 1366, .height = 768});
    ChildProcess program({grainboxBinary()}, weston.environment());
    EXPECT_EQ(program.waitForExit(startTimeout), 1);
    const std::string rejected = "the Wayland compositor rejected the window: ";
    const std::string& output = program.output();
    EXPECT_EQ(output.substr(0, std::strlen(sizeLine) + rejected.size()), sizeLine + rejected)
        << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 2) << output;
}

}  // namespace
