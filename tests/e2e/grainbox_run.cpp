#include "grainbox_run.h"

#include <cstdlib>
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
    return testing::AssertionFailure() << describeDifference(shot, expected);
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
    if (waitUntil([&] { return shows(client->grab()); }, frameTimeout)) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "the screen never showed " << what;
}

void GrainboxTest::holdLeftButtonAt(int x, int y) {
    client->moveMouse(x, y);
    client->leftButton(true);
}

void GrainboxTest::releaseLeftButton() {
    client->leftButton(false);
}
