/*
 * Runs the program under test on an X server of its own and judges it by the pixels the screen
 * shows. startDesktop has to come first, since the other steps go through the server and client it
 * makes; start then sets the program and window that closing needs. The screen checks all end in
 * screenShows, which polls fresh screenshots until a condition holds or time runs out. They return
 * their outcome as an assertion result, so the calling test decides whether a failure stops it.
 */
#include "grainbox_run.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "expected_frame.h"

namespace {

bool rootHasProperty(Display* display, const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* value = nullptr;
    // Asks for one 32-bit unit at most, of whatever type, and leaves the property in place. A
    // property that does not exist is still a Success, with a count of 0, so the count has to be
    // tested as well.
    const int result = XGetWindowProperty(
        display, DefaultRootWindow(display), XInternAtom(display, name, False), 0, 1, False,
        AnyPropertyType, &type, &format, &count, &remaining, &value);
    // Xlib allocates the value and leaves it to the caller to free; openboxReady is polled, so a
    // value kept here would leak on each round.
    if (value != nullptr) {
        XFree(value);
    }
    return result == Success && count > 0;
}

// Openbox names its check window on the root as soon as it takes over the screen, and its
// theme only once it has loaded the theme's fonts. On a system whose font caches are not
// built yet, that takes seconds, and a window mapped in between is never managed: it stays
// unmapped, and GLFW 3.4 waits for it to show without end.
bool openboxReady(Display* display) {
    return rootHasProperty(display, "_NET_SUPPORTING_WM_CHECK") &&
           rootHasProperty(display, "_OB_THEME");
}

}  // namespace

std::string saveForInspection(const Screenshot& shot) {
    // Null outside a running test, so this may be called only while one runs.
    const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(test->test_suite_name()) + "." + test->name() + ".ppm";
    // The names of parameterised tests hold slashes, which the file system would take for
    // directories.
    std::replace(name.begin(), name.end(), '/', '_');
    std::ofstream out(name, std::ios::binary);
    out << "P6\n" << shot.width << " " << shot.height << "\n255\n";
    out.write(reinterpret_cast<const char*>(shot.rgb.data()), static_cast<long>(shot.rgb.size()));
    return name;
}

std::string grainboxBinary() {
    const char* configured = std::getenv("GRAINBOX_BINARY");
    // A variable that is set but empty counts as unset.
    return configured != nullptr && *configured != '\0' ? configured : GRAINBOX_BUILT_BINARY;
}

std::vector<std::string> grainboxCommand() {
    std::vector<std::string> command;
    const char* launcher = std::getenv("GRAINBOX_LAUNCHER");
    std::istringstream words(launcher != nullptr ? launcher : "");
    // Splits at white space alone and knows no quotes: "env A=1" gives the two words env and A=1,
    // and a path with a space in it would fall apart.
    for (std::string word; words >> word;) {
        command.push_back(word);
    }
    command.push_back(grainboxBinary());
    return command;
}

void GrainboxTest::startDesktop(const std::vector<std::string>& serverCommand,
                                WindowManager manager) {
    server = std::make_unique<XServer>(serverCommand);
    client = std::make_unique<XClient>(server->display);
    if (manager == WindowManager::openbox) {
        windowManager = std::make_unique<ChildProcess>(
            std::vector<std::string>{"openbox", "--sm-disable"}, server->display);
        // ASSERT_TRUE only returns from this function. Called from SetUp, the fatal failure also
        // keeps the test's body from running.
        ASSERT_TRUE(waitUntil([&] { return openboxReady(client->display); }, startTimeout))
            << "openbox did not take over the screen";
    }
}

testing::AssertionResult GrainboxTest::start(const std::vector<std::string>& extraArguments,
                                             Output output) {
    std::vector<std::string> arguments = grainboxCommand();
    arguments.insert(arguments.end(), extraArguments.begin(), extraArguments.end());
    try {
        program = std::make_unique<ChildProcess>(arguments, server->display, output);
    } catch (const std::exception& error) {
        return testing::AssertionFailure() << error.what();
    }
    // The poll itself stores the window it finds. It also stops once the program has ended, so a
    // crash at start is reported without waiting out the limit; the result is dropped because
    // window tells the two apart.
    waitUntil([&] { return (window = client->findWindow("Grainbox")) != 0 || !program->running(); },
              startTimeout);
    if (window == 0) {
        return testing::AssertionFailure()
               << "no Grainbox window appeared" << (program->running() ? "" : ": the program ended")
               << "; output: \"" << program->output() << "\"";
    }
    // A window can be there before anything is drawn in it, so finding it is not enough.
    return screenShows(
        [](const Screenshot& shot) {
            return shot.cell(30, 50) == stoneColour && shot.cell(60, 50) == stoneColour;
        },
        "the stone bar and cup of the first frame");
}

testing::AssertionResult GrainboxTest::screenShows(
    const std::function<bool(const Screenshot&)>& shows, const std::string& what,
    const std::function<std::string(const Screenshot&)>& explain) {
    // Declared outside the poll so that the failure describes and saves the very screen that was
    // judged last.
    Screenshot shot;
    if (waitUntil(
            [&] {
                shot = client->grab();
                return shows(shot);
            },
            frameTimeout)) {
        return testing::AssertionSuccess();
    }
    testing::AssertionResult failure = testing::AssertionFailure();
    failure << "the " << shot.width << "x" << shot.height << " screen never showed " << what;
    if (explain) {
        failure << "; " << explain(shot);
    }
    const std::string errors = takeXErrors();
    if (!errors.empty()) {
        failure << "; X errors: " << errors;
    }
    return failure << "; it is kept in " << saveForInspection(shot);
}

testing::AssertionResult GrainboxTest::screenBecomes(const Screenshot& picture) {
    // A screen smaller than the picture counts as a difference, so it never matches; one that is
    // larger is compared only where the picture reaches.
    return screenShows([&](const Screenshot& shot) { return differences(shot, picture).empty(); },
                       "the expected picture",
                       [&](const Screenshot& shot) { return differences(shot, picture); });
}

testing::AssertionResult GrainboxTest::closesWithStatusZero() {
    client->sendDeleteWindow(window);
    const std::optional<Ending> ending = program->waitForEnd(startTimeout);
    if (!ending) {
        return testing::AssertionFailure() << "the program did not exit after the close request";
    }
    // The signal is looked at first: the exit status is read only for a program that no signal
    // ended.
    if (ending->signal) {
        return testing::AssertionFailure() << "the program was ended by signal " << *ending->signal;
    }
    if (*ending->exitStatus != 0) {
        return testing::AssertionFailure() << "exit status " << *ending->exitStatus;
    }
    return testing::AssertionSuccess();
}

void GrainboxTest::holdLeftButtonAt(int x, int y) {
    // The pointer moves before the button goes down, or the press would land where the pointer was
    // before.
    client->moveMouse(x, y);
    client->leftButton(true);
}

void GrainboxTest::releaseLeftButton() {
    client->leftButton(false);
}
