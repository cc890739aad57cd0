#include "grainbox_run.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

std::string describeDifference(const Screenshot& shot, const std::vector<std::uint8_t>& expected) {
    std::size_t differing = 0;
    std::ostringstream first;
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const std::size_t i = 3 * (static_cast<std::size_t>(y) * shot.width + x);
            const Rgb want = {expected[i], expected[i + 1], expected[i + 2]};
            if (shot.at(x, y) != want && differing++ == 0) {
                first << " first at (" << x << ", " << y << "): " << shot.at(x, y) << " instead of "
                      << want;
            }
        }
    }
    std::ostringstream out;
    out << differing << " pixels differ;" << first.str();
    return out.str();
}

// Keeps the screen of a failed check as a PPM picture named after the test.
std::string saveForInspection(const Screenshot& shot) {
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name() + ".ppm";
    std::replace(name.begin(), name.end(), '/', '_');
    std::ofstream out(name, std::ios::binary);
    out << "P6\n" << shot.width << " " << shot.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(shot.rgb.data()), static_cast<long>(shot.rgb.size()));
    return name;
}

}  // namespace

std::string grainboxBinary() {
    const char* configured = std::getenv("GRAINBOX_BINARY");
    return configured != nullptr && *configured != '\0' ? configured : GRAINBOX_BUILT_BINARY;
}

void GrainboxTest::SetUp() {
    server = std::make_unique<XServer>();
    client = std::make_unique<XClient>(server->display);
}

void GrainboxTest::start(const std::vector<std::string>& extraArguments) {
    std::vector<std::string> arguments = {grainboxBinary()};
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    program = std::make_unique<ChildProcess>(arguments, server->display);
    window = client->waitForWindow("Grainbox", startTimeout);
    ASSERT_NE(window, 0u) << "no Grainbox window appeared; output: " << program->output();
    // Like a user, act only once the program shows its first frame: the window is then set up.
    ASSERT_TRUE(screenShows(
        [](const Screenshot& shot) {
            return shot.cell(30, 50) == stoneColour && shot.cell(60, 50) == stoneColour;
        },
        "the stone bar and cup of the first frame"));
}

testing::AssertionResult GrainboxTest::screenBecomes(const std::vector<std::uint8_t>& expected) {
    Screenshot shot;
    if (waitUntil(
            [&] {
                shot = client->grab();
                return shot.rgb == expected;
            },
            frameTimeout)) {
        return testing::AssertionSuccess();
    }
    if (shot.rgb.size() != expected.size()) {
        return testing::AssertionFailure()
               << "screen is " << shot.width << "x" << shot.height << ", not 1920x1080";
    }
    return testing::AssertionFailure() << describeDifference(shot, expected)
                                       << "; the screen is kept in " << saveForInspection(shot);
}

testing::AssertionResult GrainboxTest::closesWithStatusZero() {
    client->sendDeleteWindow(window);
    const std::optional<int> status = program->waitForExit(startTimeout);
    if (status == 0) {
        return testing::AssertionSuccess();
    }
    if (!status) {
        return testing::AssertionFailure() << "the program did not exit after the close request";
    }
    return testing::AssertionFailure() << "exit status " << *status;
}

testing::AssertionResult GrainboxTest::screenShows(
    const std::function<bool(const Screenshot&)>& shows, const std::string& what) {
    Screenshot shot;
    if (waitUntil(
            [&] {
                shot = client->grab();
                return shows(shot);
            },
            frameTimeout)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure()
           << "the screen never showed " << what << "; it is kept in " << saveForInspection(shot);
}

void GrainboxTest::holdLeftButtonAt(int x, int y) {
    client->moveMouse(x, y);
    client->leftButton(true);
}

void GrainboxTest::releaseLeftButton() {
    client->leftButton(false);
}
