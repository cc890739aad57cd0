#include "desktop.h"

#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>

#include "driver.h"
#include "wait.h"
#include "weston.h"
#include "x_client.h"

namespace {

constexpr auto readyTimeout = 60s;
constexpr char windowTitle[] = "Grainbox";

constexpr KeyNames keyTable[] = {
    {Key::digit0, "Digit0", XK_0, 11},
    {Key::digit1, "Digit1", XK_1, 2},
    {Key::digit2, "Digit2", XK_2, 3},
    {Key::digit3, "Digit3", XK_3, 4},
    {Key::keypad0, "Numpad0", XK_KP_0, 82},
    {Key::keypad1, "Numpad1", XK_KP_1, 79},
    {Key::keypad2, "Numpad2", XK_KP_2, 80},
    {Key::w, "KeyW", XK_w, 17},
    {Key::s, "KeyS", XK_s, 31},
};

std::string sourceFile(const std::string& path) {
    return std::string(GRAINBOX_SOURCE_DIR) + "/" + path;
}

std::string environmentValue(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr ? value : "";
}

// Whether the file begins with these bytes: how an executable says what kind it is.
bool beginsWith(const std::string& path, const std::string& magic) {
    std::ifstream file(path, std::ios::binary);
    std::string start(magic.size(), '\0');
    return file.read(start.data(), static_cast<std::streamsize>(start.size())) && start == magic;
}

// A process of the command, its output and state the process's.
std::unique_ptr<Program> commandProgram(const std::vector<std::string>& command,
                                        const Environment& environment, Output output,
                                        const std::string& errorFile = "") {
    auto program = std::make_unique<Program>();
    program->process = std::make_unique<ChildProcess>(command, environment, output, errorFile);
    ChildProcess* process = program->process.get();
    program->output = [process] { return process->output(); };
    program->state = [process] {
        const std::optional<Ending> ending = process->waitForEnd(0s);
        if (!ending) {
            return std::string("runs");
        }
        if (ending->signal) {
            return "was ended by signal " + std::to_string(*ending->signal);
        }
        return "ended with exit status " + std::to_string(*ending->exitStatus);
    };
    return program;
}

// A process of the family's program.
std::unique_ptr<Program> processProgram(Family family, const Environment& environment,
                                        const std::vector<std::string>& arguments, Output output) {
    std::vector<std::string> command = programCommand(family);
    command.insert(command.end(), arguments.begin(), arguments.end());
    if (family == Family::windows) {
        return wineProgram(command, environment, output);
    }
    return commandProgram(command, environment, output);
}

// The file that a program's standard error goes to, for as long as the program is tested;
// when it goes, what the file holds goes to the test's own standard error.
struct ErrorFile {
    ErrorFile();
    ~ErrorFile();
    ErrorFile(const ErrorFile&) = delete;
    ErrorFile& operator=(const ErrorFile&) = delete;
    std::string text() const;
    std::string path;
};

ErrorFile::ErrorFile() {
    static int made = 0;
    path = std::filesystem::temp_directory_path() /
           ("grainbox-errors-" + std::to_string(getpid()) + "-" + std::to_string(++made));
}

ErrorFile::~ErrorFile() {
    const std::string written = text();
    std::cerr << written << (written.empty() || written.back() == '\n' ? "" : "\n") << std::flush;
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
}

std::string ErrorFile::text() const {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The first line of the text that begins so, or empty.
std::string lineBeginning(const std::string& text, const std::string& start) {
    for (std::size_t line = 0; line < text.size();) {
        const std::size_t end = std::min(text.find('\n', line), text.size());
        if (text.compare(line, start.size(), start) == 0) {
            return text.substr(line, end - line);
        }
        line = end + 1;
    }
    return "";
}

// The X server, the test's client of it and the window manager; they stop the other way round.
struct X11Servers {
    ~X11Servers();
    std::unique_ptr<XServer> server;
    std::unique_ptr<XClient> client;
    std::unique_ptr<ChildProcess> windowManager;
    Window window = 0;  // the program's, as last seen viewable
    bool wine = false;  // whether Wine's programs ran on it
};

// Wine's own processes (its server, services and devices) outlive the program by seconds, and
// after a crash of the program's they stayed, with the debugger that Wine started for it,
// holding the output they share with the program open: the Windows desktops end them first.
// Stopping the program's process group does not: each of them starts a session of its own.
X11Servers::~X11Servers() {
    if (wine) {
        ChildProcess ending({"wineserver", "-k"}, {}, Output::captured);
        ending.waitForEnd(30s);
    }
}

// The program's window: the one shown now, or while it is minimised, the one last shown.
Window programWindow(X11Servers& x) {
    if (const Window shown = x.client->findWindow(windowTitle); shown != 0) {
        x.window = shown;
    }
    return x.window;
}

// Openbox names its check window on the root as soon as it takes over the screen, and its
// theme only once it has loaded the theme's fonts. On a system whose font caches are not
// built yet, that takes seconds, and a window mapped in between is never managed: it stays
// unmapped, and GLFW 3.4 waits for it to show without end.
bool openboxReady(XClient& client) {
    return client.rootHasProperty("_NET_SUPPORTING_WM_CHECK") &&
           client.rootHasProperty("_OB_THEME");
}

void startOpenbox(X11Servers& x) {
    x.windowManager =
        std::make_unique<ChildProcess>(std::vector<std::string>{"openbox", "--sm-disable"},
                                       Environment{{"DISPLAY", x.server->display}});
    if (!waitUntil([&] { return openboxReady(*x.client); }, readyTimeout)) {
        throw std::runtime_error("openbox did not take over the screen");
    }
}

void minimiseOnX11(X11Servers& x) {
    x.client->iconify(programWindow(x));
    if (!waitUntil([&] { return x.client->findWindow(windowTitle) == 0; }, readyTimeout)) {
        throw std::runtime_error("the window manager did not minimise the window");
    }
}

void restoreOnX11(X11Servers& x) {
    x.client->mapRaised(x.window);
    if (!waitUntil([&] { return x.client->findWindow(windowTitle) != 0; }, readyTimeout)) {
        throw std::runtime_error("the window did not come back");
    }
}

enum class WindowManager { none, openbox };

// An X server of its own; the family's program runs on it, natively or under Wine.
Desktop x11Desktop(Family family, const std::vector<std::string>& serverCommand,
                   WindowManager manager) {
    auto x = std::make_shared<X11Servers>();
    x->wine = family == Family::windows;
    x->server = std::make_unique<XServer>(serverCommand);
    x->client = std::make_unique<XClient>(x->server->display);
    Desktop desktop;
    desktop.environment = {{"DISPLAY", x->server->display}, {"WAYLAND_DISPLAY", std::nullopt}};
    desktop.startProgram = [family, environment = desktop.environment](
                               const std::vector<std::string>& arguments, Output output) {
        return processProgram(family, environment, arguments, output);
    };
    desktop.grab = [x] { return x->client->grab(); };
    desktop.movePointer = [x](double px, double py) {
        x->client->moveMouse(static_cast<int>(std::floor(px)), static_cast<int>(std::floor(py)));
    };
    desktop.leftButton = [x](bool pressed) { x->client->leftButton(pressed); };
    desktop.key = [x](Key key, bool pressed) { x->client->key(namesOf(key).keysym, pressed); };
    desktop.closeWindow = [x] { x->client->sendDeleteWindow(programWindow(*x)); };
    desktop.monitorMode = [x] { return x->client->monitorMode(); };
    if (manager == WindowManager::none) {
        // With no window manager the program's window is the client's to resize.
        desktop.resizeWindow = [x](int width, int height) {
            x->client->resize(programWindow(*x), width, height);
        };
    } else {
        startOpenbox(*x);
        desktop.minimise = [x] { minimiseOnX11(*x); };
        desktop.restore = [x] { restoreOnX11(*x); };
        desktop.hide = desktop.minimise;
    }
    desktop.servers = x;
    return desktop;
}

bool blank(const Image& image) {
    return std::all_of(image.rgb.begin(), image.rgb.end(),
                       [](std::uint8_t value) { return value == 0; });
}

Desktop westonDesktop(WestonOutput output) {
    auto weston = std::make_shared<Weston>(output);
    Desktop desktop;
    desktop.environment = weston->environment();
    desktop.startProgram = [environment = desktop.environment](
                               const std::vector<std::string>& arguments, Output output) {
        return processProgram(Family::wayland, environment, arguments, output);
    };
    desktop.grab = [weston] { return weston->grab(); };
    // The output goes idle once it has had no input for its idle time, fades to black and
    // from then on repaints nothing, so that a screenshot, which waits for a repaint, no
    // longer comes.
    desktop.hide = [weston] {
        const auto idle = [&] {
            const Image screen = weston->grab(2s);
            return screen.rgb.empty() || blank(screen);
        };
        if (!waitUntil(idle, readyTimeout, 100ms)) {
            throw std::runtime_error("weston's output never went idle");
        }
    };
    desktop.servers = weston;
    return desktop;
}

// A driver and the folder where it leaves the screens it grabs.
struct DriverSession {
    explicit DriverSession(const std::vector<std::string>& command)
        : folder(std::filesystem::temp_directory_path() /
                 ("grainbox-driver-" + std::to_string(getpid()))),
          driver(command) {
        std::filesystem::create_directories(folder);
    }
    ~DriverSession() { std::filesystem::remove_all(folder); }

    std::filesystem::path folder;
    Driver driver;
};

// "NAME=VALUE NAME=VALUE", as a driver lists the environment a program needs on its desktop.
Environment parseEnvironment(const std::string& listed) {
    Environment environment = {{"DISPLAY", std::nullopt}};
    std::istringstream words(listed);
    for (std::string word; words >> word;) {
        const std::size_t equals = word.find('=');
        environment[word.substr(0, equals)] = word.substr(equals + 1);
    }
    return environment;
}

// What every driver's desktop does alike: the screen, the pointer and the keys.
Desktop driverDesktop(const std::vector<std::string>& command) {
    auto session = std::make_shared<DriverSession>(command);
    Desktop desktop;
    desktop.grab = [session] {
        const std::string shot = (session->folder / "screen.png").string();
        session->driver.call("grab " + shot);
        return readPng(shot);
    };
    desktop.movePointer = [session](double x, double y) {
        std::ostringstream command;
        command << "move " << x << " " << y;
        session->driver.call(command.str());
    };
    desktop.leftButton = [session](bool pressed) {
        session->driver.call(pressed ? "button down" : "button up");
    };
    desktop.key = [session](Key key, bool pressed) {
        const KeyNames& names = namesOf(key);
        session->driver.call(std::string("key ") + names.code + " " +
                             std::to_string(names.inputEventCode) + (pressed ? " down" : " up"));
    };
    desktop.minimise = [session] { session->driver.call("minimise"); };
    desktop.hide = desktop.minimise;
    desktop.servers = session;
    return desktop;
}

std::shared_ptr<DriverSession> sessionOf(const Desktop& desktop) {
    return std::static_pointer_cast<DriverSession>(desktop.servers);
}

// Headless mutter with one virtual monitor, driven through its remote desktop and read back
// through its screen cast, on a session bus of its own that ends with the driver.
Desktop mutterDesktop(ScreenSize monitor, int scale) {
    Desktop desktop = driverDesktop(
        {"dbus-run-session", "--", "/usr/bin/python3", sourceFile("tests/e2e/mutter_driver.py"),
         "--width", std::to_string(monitor.width), "--height", std::to_string(monitor.height),
         "--scale", std::to_string(scale)});
    const auto session = sessionOf(desktop);
    desktop.environment = parseEnvironment(session->driver.call("environment"));
    desktop.startProgram = [environment = desktop.environment](
                               const std::vector<std::string>& arguments, Output output) {
        return processProgram(Family::wayland, environment, arguments, output);
    };
    desktop.closeWindow = [session] { session->driver.call("close"); };
    return desktop;
}

// The page's console, as lines each ended by a line break; the driver joins them by "\n".
std::string consoleOutput(DriverSession& session) {
    const std::string lines = session.driver.call("console");
    std::string output;
    for (std::size_t start = 0; start < lines.size();) {
        const std::size_t end = std::min(lines.find("\\n", start), lines.size());
        output += lines.substr(start, end - start) + "\n";
        start = end + 2;
    }
    return output;
}

// The driver's "picture W H bar X Y W H|none button NAME X Y W H STATE ...".
ShownToolBar parseToolBar(const std::string& answer) {
    std::istringstream words(answer);
    ShownToolBar shown;
    std::string word;
    const auto box = [&] {
        Box read{};
        words >> read.x >> read.y >> read.width >> read.height;
        return read;
    };
    words >> word >> shown.picture.width >> shown.picture.height >> word;
    if (word != "bar") {
        throw std::runtime_error("no tool bar in \"" + answer + "\"");
    }
    if (words >> std::ws && words.peek() == 'n') {
        words >> word;
    } else {
        shown.bar = box();
    }
    while (words >> word && word == "button") {
        ShownToolButton button;
        words >> button.name;
        button.box = box();
        words >> button.state;
        shown.buttons.push_back(button);
    }
    if (words.fail() && !words.eof()) {
        throw std::runtime_error("the tool bar \"" + answer + "\" does not read");
    }
    return shown;
}

// Xorg with the dummy driver and one of the configurations in tests/e2e.
std::vector<std::string> xorgDummyCommand(const std::string& config) {
    return xorgCommand(sourceFile("tests/e2e/" + config), "Xorg." + currentTestName() + ".log");
}

// A page in a browser whose viewport is that many CSS pixels at that device pixel ratio.
DesktopRow browserRow(std::string name, const char* browser, unsigned offers, ScreenSize css,
                      double ratio, const PageOptions& page = {}) {
    const ScreenSize device = {static_cast<int>(std::lround(css.width * ratio)),
                               static_cast<int>(std::lround(css.height * ratio))};
    return {std::move(name), Family::web,
            offers,          device,
            ratio,           [=] { return browserDesktop(browser, css, ratio, page); }};
}

// A host's strict policy: nothing but the site's own files, WebAssembly allowed.
constexpr char strictCsp[] =
    "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; style-src 'self'";

std::vector<DesktopRow> allDesktops() {
    const ScreenSize full = {windowWidth, windowHeight};
    const ScreenSize large = {2560, 1440};
    const ScreenSize huge = {3840, 2160};
    const ScreenSize small = {1366, 768};
    const ScreenSize medium = {1600, 900};
    using enum Family;
    std::vector<DesktopRow> rows = {
        {"Xvfb", x11, picture | pointer | keyboard | everyTool | userClose | resizing, full, 1,
         [] { return x11Desktop(x11, xvfbCommand(), WindowManager::none); }},
        {"Openbox", x11, picture | pointer | userClose | endSignals | minimising | hiding, full, 1,
         [] { return x11Desktop(x11, xvfbCommand(), WindowManager::openbox); }},
        {"Openbox2560x1440", x11, picture | pointer | userClose, large, 1,
         [=] { return x11Desktop(x11, xvfbCommand(large), WindowManager::openbox); }},
        {"Openbox3840x2160", x11, picture | pointer | userClose, huge, 1,
         [=] { return x11Desktop(x11, xvfbCommand(huge), WindowManager::openbox); }},
        // Screens with no 1920x1080 mode, smaller than the world at four pixels a cell.
        {"Openbox1366x768", x11, smallWindow | pointer | userClose, small, 1,
         [=] { return x11Desktop(x11, xvfbCommand(small), WindowManager::openbox); }},
        {"Openbox1600x900", x11, smallWindow | pointer | userClose, medium, 1,
         [=] { return x11Desktop(x11, xvfbCommand(medium), WindowManager::openbox); }},
        // Its monitor prefers 2560x1440 and also has 1920x1080, which the program switches to.
        {"XorgSwitchingModes", x11, picture | userClose | endSignals | modeSwitching, full, 1,
         [] { return x11Desktop(x11, xorgDummyCommand("xorg-dummy.conf"), WindowManager::none); }},
        // Its monitor has 1920x1080 but is set to 1366x768, and the screen is as small, so that
        // the mode does not fit in it: the window takes the monitor as it is.
        {"XorgSetTo1366x768", x11, smallWindow | pointer | userClose | endSignals | modeSwitching,
         small, 1,
         [] {
             return x11Desktop(x11, xorgDummyCommand("xorg-dummy-1366x768.conf"),
                               WindowManager::openbox);
         }},
        {"WestonScale2", wayland, picture | endSignals, huge, 2,
         [] { return westonDesktop({.width = 1920, .height = 1080, .scale = 2}); }},
        // An output of fewer logical units than the world at four a cell.
        {"Weston1366x768", wayland, smallWindow, small, 1,
         [] { return westonDesktop({.width = 1366, .height = 768}); }},
        // Its output goes idle a second after it starts, and from then on shows nothing.
        {"WestonIdle", wayland, endSignals | hiding, full, 1,
         [] { return westonDesktop({.idleSeconds = 1}); }},
        {"MutterScale2", wayland, picture | pointer | userClose | endSignals | hiding, huge, 2,
         [=] { return mutterDesktop(huge, 2); }},
        {"Mutter2560x1440", wayland, picture | userClose, large, 1,
         [=] { return mutterDesktop(large, 1); }},
        // 1280 by 720 logical units.
        {"Mutter2560x1440Scale2", wayland, smallWindow | pointer | userClose, large, 2,
         [=] { return mutterDesktop(large, 2); }},
        // The Windows program under Wine on a desktop with a window manager, as Wine expects:
        // without one, Wine waits two seconds for the window manager to take the closed window
        // away before the program can end.
        {"Wine", windows, picture | pointer | keyboard | everyTool | userClose, full, 1,
         [] { return x11Desktop(windows, xvfbCommand(), WindowManager::openbox); }},
        {"Wine1366x768", windows, smallWindow | pointer | userClose, small, 1,
         [=] { return x11Desktop(windows, xvfbCommand(small), WindowManager::openbox); }},
    };
    // The page of the web build that GRAINBOX_WEB_SITE names, at viewports of the browser
    // windows that people have: a full-HD screen as it is, with a tab strip, and at 110 to 175 %;
    // a 13-inch Retina laptop's, a 1366 by 768 laptop's and a phone held sideways.
    const unsigned page = picture | pointer;
    const unsigned smallPage = smallWindow | pointer;
    const PageOptions fromFile = pageWith([](PageOptions& page) { page.fromFile = true; });
    const PageOptions underStrictCsp = pageWith([](PageOptions& page) { page.csp = strictCsp; });
    const unsigned touchPage = smallWindow | toolBar;
    const PageOptions touchScreen = pageWith([](PageOptions& page) { page.touchScreen = true; });
    const DesktopRow browsers[] = {
        browserRow("Chromium", "chromium",
                   page | keyboard | everyTool | browser | tabs | resizing | leavingPage |
                       contextLoss | touch | devTools,
                   full, 1),
        // The unpacked zip's index.html opened as a file, and the site under a host's policy.
        browserRow("ChromiumFromFile", "chromium", picture | devTools, full, 1, fromFile),
        browserRow("ChromiumUnderStrictCsp", "chromium", picture | devTools, full, 1,
                   underStrictCsp),
        // As a game portal shows it: in an iframe sandboxed with allow-scripts alone.
        browserRow("ChromiumInASandboxedFrame", "chromium", picture, full, 1,
                   pageWith([](PageOptions& page) { page.inSandboxedFrame = true; })),
        browserRow("FirefoxFromFile", "firefox", picture | devTools, full, 1, fromFile),
        browserRow("FirefoxUnderStrictCsp", "firefox", picture | devTools, full, 1, underStrictCsp),
        browserRow("ChromiumScale2", "chromium", page, full, 2),
        browserRow("Chromium1366x768", "chromium", smallPage, small, 1),
        browserRow("Chromium1920x969", "chromium", smallPage, {1920, 969}, 1),
        browserRow("Chromium1750x980At1_1", "chromium", smallPage | cellEdges, {1750, 980}, 1.1),
        browserRow("Chromium1536x864At1_25", "chromium", smallPage, {1536, 864}, 1.25),
        browserRow("Chromium1280x720At1_5", "chromium", smallPage, {1280, 720}, 1.5),
        browserRow("Chromium1096x616At1_75", "chromium", smallPage, {1096, 616}, 1.75),
        browserRow("Chromium1440x789At2", "chromium", smallPage, {1440, 789}, 2),
        browserRow("Chromium912x408At2_625", "chromium", smallPage, {912, 408}, 2.625),
        // Touch screens, whose pointer is coarse, with the page's tool bar: a phone held upright
        // and sideways, a tablet, and a 16:9 tablet's screen with no browser chrome, where the
        // world makes room for the bar; in Firefox, the phone upright.
        browserRow("ChromiumPhone412x915At2_625", "chromium", touchPage, {412, 915}, 2.625,
                   touchScreen),
        browserRow("ChromiumPhone915x412At2_625", "chromium", touchPage, {915, 412}, 2.625,
                   touchScreen),
        browserRow("ChromiumTablet820x1180At2", "chromium", touchPage, {820, 1180}, 2, touchScreen),
        browserRow("ChromiumTablet1280x720At1_5", "chromium", touchPage, {1280, 720}, 1.5,
                   touchScreen),
        // Firefox shows a viewport whose edge falls between two device pixels without the last
        // one: its phone has whole ones, as a real one does.
        browserRow("FirefoxPhone408x904At2_625", "firefox", touchPage, {408, 904}, 2.625,
                   touchScreen),
        browserRow("Firefox", "firefox", page | keyboard | browser | tabs | contextLoss | devTools,
                   full, 1),
        browserRow("Firefox1536x864At1_25", "firefox", smallPage | cellEdges, {1536, 864}, 1.25),
        browserRow("Firefox1366x768", "firefox", smallPage, small, 1),
        // Safari's engine, as WebKitGTK: whole pixel ratios only, no hidden tab, no finger.
        browserRow("WebKit", "webkit", page | keyboard | browser | contextLoss, full, 1),
        browserRow("WebKitFromFile", "webkit", picture, full, 1, fromFile),
        browserRow("WebKitUnderStrictCsp", "webkit", picture, full, 1, underStrictCsp),
        browserRow("WebKit1366x768", "webkit", smallPage, small, 1),
        browserRow("WebKit960x540At2", "webkit", smallPage, {960, 540}, 2),
    };
    rows.insert(rows.end(), std::begin(browsers), std::end(browsers));
    return rows;
}

}  // namespace

// Wine's processes write their messages to the standard error of the program that started
// them, and the one for a crashed thread begins so, whatever the exception: "wine: Unhandled
// page fault on execute access to ..., starting debugger...".
std::unique_ptr<Program> wineProgram(const std::vector<std::string>& command,
                                     const Environment& environment, Output output) {
    auto errors = std::make_shared<ErrorFile>();
    std::unique_ptr<Program> program = commandProgram(command, environment, output, errors->path);
    program->crash = [errors] { return lineBeginning(errors->text(), "wine: Unhandled "); };
    return program;
}

std::string familyName(Family family) {
    switch (family) {
        case Family::x11:
            return "X11";
        case Family::wayland:
            return "Wayland";
        case Family::windows:
            return "Windows";
        case Family::web:
            return "Web";
    }
    throw std::invalid_argument("no such family");
}

std::vector<std::string> programCommand(Family family) {
    if (family == Family::windows) {
        const std::string exe = environmentValue("GRAINBOX_WINDOWS_BINARY");
        if (exe.empty() || !beginsWith(exe, "MZ")) {
            throw std::runtime_error(
                "the Windows desktops run the Windows program: GRAINBOX_WINDOWS_BINARY must name "
                "grainbox.exe (tools/test-windows sets it), not \"" +
                exe + "\"");
        }
        return {sourceFile("packaging/windows/wine-run"), "--alone", exe};
    }
    if (family == Family::web) {
        throw std::runtime_error("the page is opened in the browser, not started as a process");
    }
    const std::string configured = environmentValue("GRAINBOX_BINARY");
    const std::string binary = configured.empty() ? GRAINBOX_BUILT_BINARY : configured;
    if (!beginsWith(binary,
                    "\x7f"
                    "ELF")) {
        throw std::runtime_error("the " + familyName(family) +
                                 " desktops run the native program, and \"" + binary +
                                 "\" is none (GRAINBOX_BINARY names another one)");
    }
    return {binary};
}

const KeyNames& namesOf(Key key) {
    for (const KeyNames& names : keyTable) {
        if (names.key == key) {
            return names;
        }
    }
    throw std::invalid_argument("no such key");
}

Desktop browserDesktop(const std::string& browser, ScreenSize cssViewport, double pixelRatio,
                       const PageOptions& page) {
    const std::string site = environmentValue("GRAINBOX_WEB_SITE");
    if (site.empty()) {
        throw std::runtime_error("GRAINBOX_WEB_SITE must name the web build's zip or its folder");
    }
    std::ostringstream ratio;
    ratio << pixelRatio;
    std::vector<std::string> command = {"node",      sourceFile("tests/e2e/browser_driver.mjs"),
                                        "--site",    site,
                                        "--browser", browser,
                                        "--width",   std::to_string(cssViewport.width),
                                        "--height",  std::to_string(cssViewport.height),
                                        "--scale",   ratio.str()};
    const std::pair<bool, const char*> flags[] = {{!page.webgl, "--no-webgl"},
                                                  {page.fromFile, "--from-file"},
                                                  {!page.simd, "--no-simd"},
                                                  {page.brokenShaders, "--broken-shaders"},
                                                  {page.touchScreen, "--touch-screen"},
                                                  {page.inSandboxedFrame, "--in-sandboxed-frame"}};
    for (const auto& [set, flag] : flags) {
        if (set) {
            command.push_back(flag);
        }
    }
    if (!page.csp.empty()) {
        command.insert(command.end(), {"--csp", page.csp});
    }
    if (!page.without.empty()) {
        command.insert(command.end(), {"--without", page.without});
    }
    if (!page.mistyped.empty()) {
        command.insert(command.end(), {"--mistype", page.mistyped});
    }
    Desktop desktop = driverDesktop(command);
    const auto session = sessionOf(desktop);
    desktop.startProgram = [session](const std::vector<std::string>& /*arguments*/, Output) {
        session->driver.call("open");
        auto program = std::make_unique<Program>();
        program->output = [session] { return consoleOutput(*session); };
        program->state = [] { return std::string("runs"); };
        return program;
    };
    desktop.restore = [session] { session->driver.call("restore"); };
    desktop.freshPage = [session] { session->driver.call("fresh"); };
    desktop.resizeWindow = [session](int width, int height) {
        session->driver.call("resize " + std::to_string(width) + " " + std::to_string(height));
    };
    desktop.blur = [session] { session->driver.call("blur"); };
    desktop.pageText = [session] { return session->driver.call("text"); };
    desktop.foreignRequests = [session] { return session->driver.call("requests"); };
    desktop.waitForFrames = [session](int frames) {
        session->driver.call("frames " + std::to_string(frames));
    };
    desktop.loseContext = [session] { session->driver.call("lose-context"); };
    desktop.restoreContext = [session] { session->driver.call("restore-context"); };
    desktop.touch = [session](int finger, const std::string& action, double x, double y) {
        std::ostringstream command;
        command << "touch " << finger << " " << action << " " << x << " " << y;
        session->driver.call(command.str());
    };
    desktop.pen = [session](const std::string& action, double x, double y) {
        std::ostringstream command;
        command << "pen " << action << " " << x << " " << y;
        session->driver.call(command.str());
    };
    desktop.toolBar = [session] { return parseToolBar(session->driver.call("tools")); };
    desktop.consoleErrors = [session] { return session->driver.call("errors"); };
    desktop.largestContentfulPaints = [session] {
        return std::stoi(session->driver.call("contentful-paints"));
    };
    return desktop;
}

std::vector<DesktopRow> desktopsOffering(Family family, unsigned needs) {
    std::vector<DesktopRow> rows;
    for (DesktopRow& row : allDesktops()) {
        if (row.family == family && (row.offers & needs) == needs) {
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

DesktopRow desktopNamed(Family family, const std::string& name) {
    for (DesktopRow& row : allDesktops()) {
        if (row.family == family && row.name == name) {
            return row;
        }
    }
    throw std::invalid_argument("no " + familyName(family) + " desktop named " + name);
}
