#include "desktop.h"

#include <X11/keysym.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "driver.h"
#include "wait.h"
#include "weston.h"
#include "x_client.h"

namespace {

constexpr auto readyTimeout = 60s;
constexpr char windowTitle[] = "Grainbox";

// The X server, the test's client of it and the window manager; they stop the other way round.
struct X11Servers {
    std::unique_ptr<XServer> server;
    std::unique_ptr<XClient> client;
    std::unique_ptr<ChildProcess> windowManager;
    Window window = 0;  // the program's, as last seen viewable
};

// The program's window: the one shown now, or while it is minimised, the one last shown.
Window programWindow(X11Servers& x) {
    if (const Window shown = x.client->findWindow(windowTitle); shown != 0) {
        x.window = shown;
    }
    return x.window;
}

unsigned long keysymOf(Key key) {
    switch (key) {
        case Key::digit0:
            return XK_0;
        case Key::digit1:
            return XK_1;
        case Key::digit2:
            return XK_2;
        case Key::digit3:
            return XK_3;
        case Key::keypad0:
            return XK_KP_0;
        case Key::keypad1:
            return XK_KP_1;
        case Key::keypad2:
            return XK_KP_2;
        case Key::w:
            return XK_w;
        case Key::s:
            return XK_s;
    }
    throw std::invalid_argument("no such key");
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
enum class MonitorModes { fixed, switchable };

Desktop x11Desktop(const std::vector<std::string>& serverCommand, WindowManager manager,
                   MonitorModes modes = MonitorModes::fixed) {
    auto x = std::make_shared<X11Servers>();
    x->server = std::make_unique<XServer>(serverCommand);
    x->client = std::make_unique<XClient>(x->server->display);
    Desktop desktop;
    desktop.environment = {{"DISPLAY", x->server->display}, {"WAYLAND_DISPLAY", std::nullopt}};
    desktop.grab = [x] { return x->client->grab(); };
    desktop.movePointer = [x](int px, int py) { x->client->moveMouse(px, py); };
    desktop.leftButton = [x](bool pressed) { x->client->leftButton(pressed); };
    desktop.key = [x](Key key, bool pressed) { x->client->key(keysymOf(key), pressed); };
    desktop.closeWindow = [x] { x->client->sendDeleteWindow(programWindow(*x)); };
    if (modes == MonitorModes::switchable) {
        desktop.monitorMode = [x] { return x->client->monitorMode(); };
    }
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

Desktop westonDesktop(WestonOutput output) {
    auto weston = std::make_shared<Weston>(output);
    Desktop desktop;
    desktop.environment = weston->environment();
    desktop.grab = [weston] { return weston->grab(); };
    if (output.idleSeconds > 0) {
        // Idle, then the fade to black, then no more repaints.
        desktop.hide = [output] {
            std::this_thread::sleep_for(std::chrono::seconds(output.idleSeconds + 2));
        };
    }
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

// The key's name in a driver's commands: the place on the keyboard, as browsers name it.
const char* keyCodeName(Key key) {
    switch (key) {
        case Key::digit0:
            return "Digit0";
        case Key::digit1:
            return "Digit1";
        case Key::digit2:
            return "Digit2";
        case Key::digit3:
            return "Digit3";
        case Key::keypad0:
            return "Numpad0";
        case Key::keypad1:
            return "Numpad1";
        case Key::keypad2:
            return "Numpad2";
        case Key::w:
            return "KeyW";
        case Key::s:
            return "KeyS";
    }
    throw std::invalid_argument("no such key");
}

enum class Program { process, page };

Desktop driverDesktop(const std::vector<std::string>& command, Program program = Program::process) {
    auto session = std::make_shared<DriverSession>(command);
    Driver& driver = session->driver;
    Desktop desktop;
    desktop.environment = parseEnvironment(driver.call("environment"));
    desktop.grab = [session] {
        const std::string shot = (session->folder / "screen.png").string();
        session->driver.call("grab " + shot);
        return readPng(shot);
    };
    desktop.movePointer = [session](int x, int y) {
        session->driver.call("move " + std::to_string(x) + " " + std::to_string(y));
    };
    desktop.leftButton = [session](bool pressed) {
        session->driver.call(pressed ? "button down" : "button up");
    };
    desktop.key = [session](Key key, bool pressed) {
        session->driver.call(std::string("key ") + keyCodeName(key) + (pressed ? " down" : " up"));
    };
    desktop.minimise = [session] { session->driver.call("minimise"); };
    desktop.hide = desktop.minimise;
    if (program == Program::process) {
        desktop.closeWindow = [session] { session->driver.call("close"); };
    } else {
        desktop.openPage = [session] { session->driver.call("open"); };
        desktop.restore = [session] { session->driver.call("restore"); };
        desktop.resizeWindow = [session](int width, int height) {
            session->driver.call("resize " + std::to_string(width) + " " + std::to_string(height));
        };
        desktop.blur = [session] { session->driver.call("blur"); };
        desktop.pageText = [session] { return session->driver.call("text"); };
        desktop.consoleLines = [session] { return session->driver.call("console"); };
        desktop.foreignRequests = [session] { return session->driver.call("requests"); };
    }
    desktop.servers = session;
    return desktop;
}

std::string sourceFile(const std::string& path) {
    return std::string(GRAINBOX_SOURCE_DIR) + "/" + path;
}

// Headless mutter with one virtual monitor, driven through its remote desktop and read back
// through its screen cast, on a session bus of its own.
Desktop mutterDesktop(ScreenSize monitor, int scale) {
    return driverDesktop({"/usr/bin/python3", sourceFile("tests/e2e/mutter_driver.py"), "--width",
                          std::to_string(monitor.width), "--height", std::to_string(monitor.height),
                          "--scale", std::to_string(scale)});
}

}  // namespace

Desktop browserDesktop(const std::string& browser, ScreenSize viewport, int scale, bool webgl) {
    const char* site = std::getenv("GRAINBOX_WEB_SITE");
    if (site == nullptr || *site == '\0') {
        throw std::runtime_error("GRAINBOX_WEB_SITE must name the web build's zip or its folder");
    }
    std::vector<std::string> command = {"node",      sourceFile("tests/e2e/browser_driver.mjs"),
                                        "--site",    site,
                                        "--browser", browser,
                                        "--width",   std::to_string(viewport.width / scale),
                                        "--height",  std::to_string(viewport.height / scale),
                                        "--scale",   std::to_string(scale)};
    if (!webgl) {
        command.push_back("--no-webgl");
    }
    return driverDesktop(command, Program::page);
}

namespace {

std::vector<std::string> xorgDummyCommand() {
    return xorgCommand(sourceFile("tests/e2e/xorg-dummy.conf"),
                       "Xorg." + currentTestName() + ".log");
}

std::vector<DesktopRow> allDesktops() {
    const ScreenSize full = {windowWidth, windowHeight};
    const ScreenSize large = {2560, 1440};
    const ScreenSize huge = {3840, 2160};
    const ScreenSize small = {1366, 768};
    const unsigned shown = picture | wholePicture;
    return {
        {"X11Xvfb", shown | pointer | keyboard | userClose | resizing, full, 1,
         [] { return x11Desktop(xvfbCommand(), WindowManager::none); }},
        {"X11Openbox", shown | pointer | userClose | endSignals | minimising, full, 1,
         [] { return x11Desktop(xvfbCommand(), WindowManager::openbox); }},
        {"X11Openbox2560x1440", shown | pointer | userClose, large, 1,
         [=] { return x11Desktop(xvfbCommand(large), WindowManager::openbox); }},
        {"X11Openbox3840x2160", shown | pointer | userClose, huge, 1,
         [=] { return x11Desktop(xvfbCommand(huge), WindowManager::openbox); }},
        {"X11Openbox1366x768", picture | pointer | userClose, small, 1,
         [=] { return x11Desktop(xvfbCommand(small), WindowManager::openbox); }},
        // Its monitor prefers 2560x1440 and also has 1920x1080, which the program switches to.
        {"X11XorgSwitchingModes", shown | userClose | endSignals, full, 1,
         [] {
             return x11Desktop(xorgDummyCommand(), WindowManager::none, MonitorModes::switchable);
         }},
        {"WaylandWestonScale2", shown | endSignals, huge, 2,
         [] { return westonDesktop({.width = 1920, .height = 1080, .scale = 2}); }},
        // Its output goes idle a second after it starts, and from then on shows nothing.
        {"WaylandWestonIdle", endSignals, full, 1,
         [] { return westonDesktop({.idleSeconds = 1}); }},
        {"WaylandMutterScale2", shown | pointer | userClose | endSignals, huge, 2,
         [=] { return mutterDesktop(huge, 2); }},
        {"WaylandMutter2560x1440", shown | userClose, large, 1,
         [=] { return mutterDesktop(large, 1); }},
        // The Windows program under Wine, as GRAINBOX_LAUNCHER and GRAINBOX_BINARY say, on a
        // desktop with a window manager, as Wine expects: without one, Wine waits two seconds
        // for the window manager to take the closed window away before the program can end.
        {"WindowsWine", shown | pointer | keyboard | userClose, full, 1,
         [] { return x11Desktop(xvfbCommand(), WindowManager::openbox); }},
        // The page of the web build that GRAINBOX_WEB_SITE names, at a viewport of the size.
        {"WebChromium", shown | pointer | keyboard | browser | resizing | leavingPage, full, 1,
         [=] { return browserDesktop("chromium", full, 1); }},
        {"WebChromiumScale2", shown | pointer, huge, 2,
         [=] { return browserDesktop("chromium", huge, 2); }},
        {"WebChromium1366x768", picture | pointer, small, 1,
         [=] { return browserDesktop("chromium", small, 1); }},
        {"WebFirefox", shown | pointer | keyboard | browser, full, 1,
         [=] { return browserDesktop("firefox", full, 1); }},
    };
}

}  // namespace

std::vector<DesktopRow> desktopsOffering(unsigned needs) {
    std::vector<DesktopRow> rows;
    for (DesktopRow& row : allDesktops()) {
        if ((row.offers & needs) == needs) {
            rows.push_back(std::move(row));
        }
    }
    return rows;
}

DesktopRow desktopNamed(const std::string& name) {
    for (DesktopRow& row : allDesktops()) {
        if (row.name == name) {
            return row;
        }
    }
    throw std::invalid_argument("no desktop named " + name);
}
