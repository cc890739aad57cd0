// What only a Wayland compositor does to the program.

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "on_desktop.h"
#include "weston.h"

namespace {

// The compositor goes away while the program runs. GLFW turns the lost connection into a close
// request; that is a failure, not a close: the program says why and ends with status 1.
class CompositorGone : public testing::TestWithParam<Family> {};

TEST_P(CompositorGone, TheProgramEndsWithStatusOneAndSaysWhy) {
    auto weston = std::make_unique<Weston>(WestonOutput{});
    ChildProcess program(programCommand(GetParam()), weston->environment());
    ASSERT_TRUE(waitUntil([&] { return program.output() == sizeLine; }, startTimeout))
        << program.output();
    weston.reset();
    EXPECT_EQ(program.waitForExit(startTimeout), 1);
    const std::string gone = "the Wayland compositor ended the connection: ";
    const std::string& output = program.output();
    EXPECT_EQ(output.substr(0, std::strlen(sizeLine) + gone.size()), sizeLine + gone) << output;
    EXPECT_EQ(std::count(output.begin(), output.end(), '\n'), 2) << output;
}

INSTANTIATE_TEST_SUITE_P(Wayland, CompositorGone, testing::Values(Family::wayland),
                         [](const auto&) { return std::string("Weston"); });

// The window names the menu entry it belongs to, so that GNOME and KDE show the entry's icon
// and name for it: the app id it sends, as WAYLAND_DEBUG shows the protocol, is the name the
// menu entry is installed under. The GLFW the program runs with is the one this test has
// loaded, by the same library path; GLFW 3.3 sends no app id.
class AppId : public testing::TestWithParam<DesktopRow> {};

TEST_P(AppId, IsTheMenuEntrysName) {
    int major = 0, minor = 0, revision = 0;
    glfwGetVersion(&major, &minor, &revision);
    if (major == 3 && minor < 4) {
        GTEST_SKIP() << "GLFW " << major << "." << minor << " sends no app id";
    }
    const Desktop desktop = GetParam().start();
    Environment environment = desktop.environment;
    environment["WAYLAND_DEBUG"] = "client";
    ChildProcess program(programCommand(Family::wayland), environment, Output::withErrors);
    const std::string menuEntry = GRAINBOX_MENU_ENTRY;
    const std::string expected =
        "set_app_id(\"" + menuEntry.substr(0, menuEntry.rfind(".desktop")) + "\")";
    EXPECT_TRUE(waitUntil(
        [&] {
            return program.output().find(".set_app_id(") != std::string::npos || !program.running();
        },
        startTimeout));
    const std::string& output = program.output();
    const std::size_t sent = output.find(".set_app_id(");
    ASSERT_NE(sent, std::string::npos) << "the program sent no app id";
    EXPECT_EQ(output.substr(sent + 1, expected.size()), expected);
}

INSTANTIATE_TEST_SUITE_P(Wayland, AppId,
                         testing::Values(desktopNamed(Family::wayland, "Mutter2560x1440")),
                         DesktopName());

}  // namespace
