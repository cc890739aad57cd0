// The window systems of Linux: X11, or Wayland where GLFW has and chooses that backend.
#include "app/desktop/window_system.h"

#include <GLFW/glfw3.h>
#include <dlfcn.h>
#include <poll.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "app/platform.h"

namespace {

// GLFW 3.4's init hint for the platform and its X11 value, and its window hint for the Wayland
// app id; GLFW 3.3 ignores both.
constexpr int platformHint = 0x00050003;
constexpr int platformX11 = 0x00060004;
constexpr int waylandAppIdHint = 0x00026001;

struct wl_display;
// The first member of libwayland's wl_interface, which has kept its layout since 1.0.
struct WaylandInterface {
    const char* name;
};
using GetWaylandDisplay = wl_display* (*)();
using GetDisplayError = int (*)(wl_display*);
using GetDisplayFd = int (*)(wl_display*);
using GetProtocolError = std::uint32_t (*)(wl_display*, const WaylandInterface**, std::uint32_t*);

struct XDisplay;  // Xlib's Display
using GetX11Display = XDisplay* (*)();
using DefaultScreen = int (*)(XDisplay*);
using ScreenDimension = int (*)(XDisplay*, int);

bool isSet(const char* variable) {
    const char* value = std::getenv(variable);
    return value != nullptr && *value != '\0';
}

// Only GLFW builds with the Wayland backend have the function, and it answers NULL unless that
// backend runs.
wl_display* waylandDisplay() {
    const auto get =
        reinterpret_cast<GetWaylandDisplay>(dlsym(RTLD_DEFAULT, "glfwGetWaylandDisplay"));
    return get != nullptr ? get() : nullptr;
}

bool onWayland() {
    return waylandDisplay() != nullptr;
}

// GLFW links or loads libwayland-client whenever its Wayland backend runs.
void* waylandClientLibrary() {
    return dlopen("libwayland-client.so.0", RTLD_LAZY | RTLD_NOLOAD);
}

std::string protocolError(void* library, wl_display* display) {
    const auto get =
        reinterpret_cast<GetProtocolError>(dlsym(library, "wl_display_get_protocol_error"));
    const WaylandInterface* interface = nullptr;
    std::uint32_t id = 0;
    const std::uint32_t code = get != nullptr ? get(display, &interface, &id) : 0;
    const std::string object = interface != nullptr ? interface->name : "an object";
    return "the Wayland compositor rejected the window: protocol error " + std::to_string(code) +
           " on " + object;
}

// Whether the compositor has closed its end of the connection. GLFW 3.3 turns a hang-up that
// it sees while waiting for events into close requests without reading, so that the
// connection records no error.
bool hungUp(void* library, wl_display* display) {
    const auto getFd = reinterpret_cast<GetDisplayFd>(dlsym(library, "wl_display_get_fd"));
    pollfd connection = {getFd != nullptr ? getFd(display) : -1, POLLIN, 0};
    return connection.fd >= 0 && poll(&connection, 1, 0) == 1 &&
           (connection.revents & (POLLHUP | POLLERR)) != 0;
}

// Only GLFW builds with the X11 backend have the function, and it answers NULL unless that
// backend runs.
XDisplay* x11Display() {
    const auto get = reinterpret_cast<GetX11Display>(dlsym(RTLD_DEFAULT, "glfwGetX11Display"));
    return get != nullptr ? get() : nullptr;
}

// GLFW links or loads libX11 whenever its X11 backend runs.
void* x11Library() {
    return dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
}

}  // namespace

void skipWaylandWhereThereIsNone() {
    if (!isSet("WAYLAND_DISPLAY") && !isSet("WAYLAND_SOCKET") && !isSet("XDG_RUNTIME_DIR")) {
        glfwInitHint(platformHint, platformX11);
    }
}

void nameTheWindowAfterItsMenuEntry() {
    glfwWindowHintString(waylandAppIdHint, GRAINBOX_APP_ID);
}

bool fullScreenSwitchesTheMode() {
    return !onWayland();
}

bool hiddenWindowWaitsAtSwap() {
    return onWayland();
}

std::optional<WindowSize> screenSizeThatModesMustFit() {
    XDisplay* display = onWayland() ? nullptr : x11Display();
    void* library = display != nullptr ? x11Library() : nullptr;
    if (library == nullptr) {
        return std::nullopt;
    }
    const auto defaultScreen = reinterpret_cast<DefaultScreen>(dlsym(library, "XDefaultScreen"));
    const auto screenWidth = reinterpret_cast<ScreenDimension>(dlsym(library, "XDisplayWidth"));
    const auto screenHeight = reinterpret_cast<ScreenDimension>(dlsym(library, "XDisplayHeight"));
    std::optional<WindowSize> size;
    if (defaultScreen != nullptr && screenWidth != nullptr && screenHeight != nullptr) {
        // GLFW's screen is the default one.
        const int screen = defaultScreen(display);
        size = WindowSize{screenWidth(display, screen), screenHeight(display, screen)};
    }
    dlclose(library);
    return size;
}

void keepControllerLibraryUntilExit() {}

std::string lostConnection() {
    wl_display* display = waylandDisplay();
    void* library = display != nullptr ? waylandClientLibrary() : nullptr;
    if (library == nullptr) {
        return "";
    }
    const auto getError = reinterpret_cast<GetDisplayError>(dlsym(library, "wl_display_get_error"));
    const int error = getError != nullptr ? getError(display) : 0;
    std::string message;
    if (error == EPROTO) {
        message = protocolError(library, display);
    } else if (error != 0) {
        message =
            std::string("the Wayland compositor ended the connection: ") + std::strerror(error);
    } else if (hungUp(library, display)) {
        message = "the Wayland compositor ended the connection: it hung up";
    }
    dlclose(library);
    return message;
}
