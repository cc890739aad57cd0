/*
 * Reads an X screen back as RGB bytes, looks up windows and the monitor's mode, and sends the
 * window requests and fake input that a user or window manager would. The methods share the one
 * connection that the constructor opens and the destructor closes. Requests that bring no answer
 * are followed by XSync, so the server has processed them, and their errors have reached
 * recordError, before the method returns. Errors gather in one string until takeXErrors empties
 * it.
 */
#include "x_client.h"

#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xrandr.h>

#include <memory>
#include <stdexcept>
#include <utility>

namespace {

// Shared by all clients in the process, because Xlib keeps one error handler per process, not one
// per connection.
std::string recordedErrors;

// Xlib's default handler ends the process. A window that goes away between two requests, as
// windows do while a window manager sets them up, is no reason to end a test.
int recordError(Display* display, XErrorEvent* error) {
    char text[256] = {};
    XGetErrorText(display, error->error_code, text, sizeof text);
    recordedErrors += std::string(recordedErrors.empty() ? "" : "; ") + text + " (request " +
                      std::to_string(error->request_code) + ")";
    return 0;
}

struct ImageDeleter {
    void operator()(XImage* image) const { XDestroyImage(image); }
};

// Counts the zero bits below a colour mask: 0x00ff00 gives 8. A mask of 0 has no set bit to stop
// at, so the loop leaves it out and the result is 0.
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
    // On failure the attributes stay unset, so the result is tested before map_state. IsViewable
    // also requires the ancestors to be mapped, which leaves out a window inside a hidden frame.
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.map_state == IsViewable;
}

// Depth-first search through `depth` levels; 1 looks at the direct children alone. A window that
// has the title but is not viewable is still searched for a match inside it. A window that
// vanishes meanwhile makes its requests fail, which counts as no match.
Window findBelow(Display* display, Window parentWindow, const std::string& title, int depth) {
    Window root = 0, parent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (depth == 0 || XQueryTree(display, parentWindow, &root, &parent, &children, &count) == 0) {
        return 0;
    }
    Window found = 0;
    for (unsigned int i = 0; i < count && found == 0; ++i) {
        if (hasTitle(display, children[i], title) && isViewable(display, children[i])) {
            found = children[i];
        } else {
            found = findBelow(display, children[i], title, depth - 1);
        }
    }
    XFree(children);
    return found;
}

}  // namespace

XClient::XClient(const std::string& name) : display(XOpenDisplay(name.c_str())) {
    if (display == nullptr) {
        throw std::runtime_error("cannot connect to X display " + name);
    }
    XSetErrorHandler(recordError);
}

XClient::~XClient() {
    XSync(display, False);  // deliver everything sent before the connection goes
    XCloseDisplay(display);
}

Image XClient::grab() {
    // Asked each time: a program's mode switch may resize the screen, and Xlib's own record
    // of the size follows only when the client handles the change event.
    Window root = 0;
    int x = 0, y = 0;
    unsigned int width = 0, height = 0, border = 0, depth = 0;
    XGetGeometry(display, DefaultRootWindow(display), &root, &x, &y, &width, &height, &border,
                 &depth);
    Image shot;
    shot.width = static_cast<int>(width);
    shot.height = static_cast<int>(height);
    // The screen can shrink after its size was read; the area then reaches outside it and
    // XGetImage returns null. The call waits for its answer, so the error is already recorded for
    // the message below.
    const std::unique_ptr<XImage, ImageDeleter> image(XGetImage(
        display, DefaultRootWindow(display), 0, 0, shot.width, shot.height, AllPlanes, ZPixmap));
    if (!image) {
        throw std::runtime_error("XGetImage failed: " + takeXErrors());
    }
    const int redShift = shiftOf(image->red_mask);
    const int greenShift = shiftOf(image->green_mask);
    const int blueShift = shiftOf(image->blue_mask);
    shot.rgb.resize(3 * static_cast<std::size_t>(shot.width) * shot.height);
    std::uint8_t* out = shot.rgb.data();
    for (int y = 0; y < shot.height; ++y) {
        for (int x = 0; x < shot.width; ++x) {
            // With 8-bit masks and red in the highest of the three bytes, pixel 0xe6c8c8 becomes
            // 230, 200, 200.
            const unsigned long pixel = XGetPixel(image.get(), x, y);
            *out++ = static_cast<std::uint8_t>((pixel & image->red_mask) >> redShift);
            *out++ = static_cast<std::uint8_t>((pixel & image->green_mask) >> greenShift);
            *out++ = static_cast<std::uint8_t>((pixel & image->blue_mask) >> blueShift);
        }
    }
    return shot;
}

Window XClient::findWindow(const std::string& title) {
    constexpr int deepEnoughForAnyFrame = 4;
    return findBelow(display, DefaultRootWindow(display), title, deepEnoughForAnyFrame);
}

ScreenSize XClient::monitorMode() {
    const Window root = DefaultRootWindow(display);
    XRRScreenResources* resources = XRRGetScreenResourcesCurrent(display, root);
    if (resources == nullptr || resources->noutput == 0) {
        XRRFreeScreenResources(resources);
        return {0, 0};
    }
    const RROutput primary = XRRGetOutputPrimary(display, root);
    // A primary of 0 means that none is set, so the first output stands in. An output without a
    // CRTC shows no mode and gives 0 by 0.
    XRROutputInfo* output =
        XRRGetOutputInfo(display, resources, primary != 0 ? primary : resources->outputs[0]);
    XRRCrtcInfo* crtc = output != nullptr && output->crtc != 0
                            ? XRRGetCrtcInfo(display, resources, output->crtc)
                            : nullptr;
    const ScreenSize mode =
        crtc != nullptr ? ScreenSize{static_cast<int>(crtc->width), static_cast<int>(crtc->height)}
                        : ScreenSize{0, 0};
    XRRFreeCrtcInfo(crtc);
    XRRFreeOutputInfo(output);
    XRRFreeScreenResources(resources);
    return mode;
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

bool XClient::rootHasProperty(const char* name) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0, remaining = 0;
    unsigned char* value = nullptr;
    const int result = XGetWindowProperty(
        display, DefaultRootWindow(display), XInternAtom(display, name, False), 0, 1, False,
        AnyPropertyType, &type, &format, &count, &remaining, &value);
    if (value != nullptr) {
        XFree(value);
    }
    // A property that is not set still gives Success, with no items, so the count decides; reading
    // one unit of the value is enough for that.
    return result == Success && count > 0;
}

// XSync waits for the X server, not for the window manager that carries out the request, so the
// window may still be showing on return.
void XClient::iconify(Window window) {
    XIconifyWindow(display, window, DefaultScreen(display));
    XSync(display, False);
}

void XClient::mapRaised(Window window) {
    XMapRaised(display, window);
    XSync(display, False);
}

void XClient::resize(Window window, int width, int height) {
    XResizeWindow(display, window, static_cast<unsigned>(width), static_cast<unsigned>(height));
    XSync(display, False);
}

// Acts on the physical key that carries the keysym and adds no modifiers, so on common layouts
// XK_A does the same as XK_a. After a press the key stays down until a call with `press` false.
void XClient::key(unsigned long keysym, bool press) {
    const KeyCode code = XKeysymToKeycode(display, keysym);
    if (code == 0) {
        throw std::runtime_error("no key code for keysym " + std::to_string(keysym));
    }
    XTestFakeKeyEvent(display, code, press ? True : False, CurrentTime);
    XSync(display, False);
}

void XClient::moveMouse(int x, int y) {
    XTestFakeMotionEvent(display, DefaultScreen(display), x, y, CurrentTime);
    XSync(display, False);
}

void XClient::leftButton(bool press) {
    XTestFakeButtonEvent(display, Button1, press ? True : False, CurrentTime);
    XSync(display, False);
}

std::string takeXErrors() {
    return std::exchange(recordedErrors, std::string());
}
