#include "x_client.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <memory>
#include <stdexcept>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

struct ImageDeleter {
    void operator()(XImage* image) const { XDestroyImage(image); }
};

int shiftOf(unsigned long mask) {
    int shift = 0;
    while (mask != 0 && (mask & 1) == 0) {
        mask >>= 1;
        ++shift;
    }
    return shift;
}

bool hasTitle(Display* display, Window window, const std::string& title) {
    char* name = nullptr;
    if (XFetchName(display, window, &name) == 0 || name == nullptr) {
        return false;
    }
    const bool matches = title == name;
    XFree(name);
    return matches;
}

bool isViewable(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

Window findViewableWindow(Display* display, const std::string& title) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count) == 0) {
        return 0;
    }
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        if (hasTitle(display, children[i], title) && isViewable(display, children[i])) {
            found = children[i];
        }
    }
    XFree(children);
    return found;
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Rgb& rgb) {
    return out << "(" << rgb.red << ", " << rgb.green << ", " << rgb.blue << ")";
}

Rgb Screenshot::at(int x, int y) const {
    const std::uint8_t* pixel = &rgb[3 * (static_cast<std::size_t>(y) * width + x)];
    return {pixel[0], pixel[1], pixel[2]};
}

XClient::XClient(const std::string& name) : display(XOpenDisplay(name.c_str())) {
    if (display == nullptr) {
        throw std::runtime_error("cannot connect to X display " + name);
    }
}

XClient::~XClient() {
    XSync(display, False);  // deliver everything sent before the connection goes
    XCloseDisplay(display);
}

Screenshot XClient::grab() {
    const int screen = DefaultScreen(display);
    Screenshot shot;
    shot.width = DisplayWidth(display, screen);
    shot.height = DisplayHeight(display, screen);
    const std::unique_ptr<XImage, ImageDeleter> image(XGetImage(
        display, DefaultRootWindow(display), 0, 0, shot.width, shot.height, AllPlanes, ZPixmap));
    if (!image) {
        throw std::runtime_error("XGetImage failed");
    }
    const int redShift = shiftOf(image->red_mask);
    const int greenShift = shiftOf(image->green_mask);
    const int blueShift = shiftOf(image->blue_mask);
    shot.rgb.resize(3 * static_cast<std::size_t>(shot.width) * shot.height);
    std::uint8_t* out = shot.rgb.data();
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            const unsigned long pixel = XGetPixel(image.get(), x, y);
            *out++ = static_cast<std::uint8_t>((pixel & image->red_mask) >> redShift);
            *out++ = static_cast<std::uint8_t>((pixel & image->green_mask) >> greenShift);
            *out++ = static_cast<std::uint8_t>((pixel & image->blue_mask) >> blueShift);
        }
    }
    return shot;
}

Window XClient::waitForWindow(const std::string& title, std::chrono::seconds timeout) {
    Window window = 0;
    waitUntil([&] { return (window = findViewableWindow(display, title)) != 0; }, timeout);
    return window;
}

void XClient::sendDeleteWindow(Window window) {
    XEvent event = {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
}

void XClient::key(unsigned long keysym, bool press) {
    const KeyCode code = XKeysymToKeycode(display, keysym);
    if (code == 0) {
        throw std::runtime_error("no key code for keysym " + std::to_string(keysym));
    }
    XTestFakeKeyEvent(display, code, press ? True : False, CurrentTime);
    XSync(display, False);
}

void XClient::tapKey(unsigned long keysym) {
    key(keysym, true);
    key(keysym, false);
}

void XClient::moveMouse(int x, int y) {
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    XSync(display, False);
}

void XClient::leftButton(bool press) {
    XTestFakeButtonEvent(display, Button1, press ? True : False, CurrentTime);
    XSync(display, False);
}

bool waitUntil(const std::function<bool()>& condition, std::chrono::seconds timeout) {
    const auto deadline = Clock::now() + timeout;
    while (!condition()) {
        if (Clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}
