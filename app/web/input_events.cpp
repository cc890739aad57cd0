// The page's keys, pointer and focus, delivered to the window's callbacks as GLFW delivers them
// on the desktop: keys by their place on the keyboard (KeyboardEvent.code), whatever the
// layout, and the tool bar's buttons as their keys (web/tool_bar.cpp); the pointer by the
// browser's pointer events, a mouse's buttons and a finger's or a pen's touch as the left
// button, at the CSS pixels they report, fractions included; the
// left button's release wherever it happens, since the canvas captures the pointer while a
// button is held; and, when the page loses the focus, a release of every key and button still
// held, which the page would otherwise never hear of.
#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <array>
#include <cstring>
#include <string_view>

#include "app/web/web_window.h"

namespace {

GLFWwindow* inputWindow = nullptr;
std::array<bool, GLFW_KEY_LAST + 1> heldKeys{};
std::array<bool, GLFW_MOUSE_BUTTON_LAST + 1> heldButtons{};

struct NamedKey {
    std::string_view code;
    int key;
};

// The keys with names of their own that GLFW has tokens for; letters and digits follow below.
constexpr NamedKey namedKeys[] = {
    {"Space", GLFW_KEY_SPACE},
    {"Enter", GLFW_KEY_ENTER},
    {"Escape", GLFW_KEY_ESCAPE},
    {"Tab", GLFW_KEY_TAB},
    {"Backspace", GLFW_KEY_BACKSPACE},
    {"ShiftLeft", GLFW_KEY_LEFT_SHIFT},
    {"ShiftRight", GLFW_KEY_RIGHT_SHIFT},
    {"ControlLeft", GLFW_KEY_LEFT_CONTROL},
    {"ControlRight", GLFW_KEY_RIGHT_CONTROL},
    {"AltLeft", GLFW_KEY_LEFT_ALT},
    {"AltRight", GLFW_KEY_RIGHT_ALT},
    {"MetaLeft", GLFW_KEY_LEFT_SUPER},
    {"MetaRight", GLFW_KEY_RIGHT_SUPER},
    {"ArrowLeft", GLFW_KEY_LEFT},
    {"ArrowRight", GLFW_KEY_RIGHT},
    {"ArrowUp", GLFW_KEY_UP},
    {"ArrowDown", GLFW_KEY_DOWN},
};

// The GLFW key token of a KeyboardEvent.code: "KeyW" is W, "Digit1" the 1 of the main row,
// "Numpad1" the 1 of the keypad. GLFW_KEY_UNKNOWN for a key without a token here.
int glfwKeyOf(std::string_view code) {
    const auto endsIn = [&](std::string_view prefix, char first, char last) {
        return code.size() == prefix.size() + 1 && code.substr(0, prefix.size()) == prefix &&
               code.back() >= first && code.back() <= last;
    };
    if (endsIn("Key", 'A', 'Z')) {
        return GLFW_KEY_A + (code.back() - 'A');
    }
    if (endsIn("Digit", '0', '9')) {
        return GLFW_KEY_0 + (code.back() - '0');
    }
    if (endsIn("Numpad", '0', '9')) {
        return GLFW_KEY_KP_0 + (code.back() - '0');
    }
    for (const NamedKey& named : namedKeys) {
        if (named.code == code) {
            return named.key;
        }
    }
    return GLFW_KEY_UNKNOWN;
}

int modifierBits(bool shift, bool control, bool alt, bool meta) {
    return (shift ? GLFW_MOD_SHIFT : 0) | (control ? GLFW_MOD_CONTROL : 0) |
           (alt ? GLFW_MOD_ALT : 0) | (meta ? GLFW_MOD_SUPER : 0);
}

void deliverButton(int button, int action, int mods) {
    heldButtons[button] = action == GLFW_PRESS;
    if (inputWindow->mouseButtonCallback != nullptr) {
        inputWindow->mouseButtonCallback(inputWindow, button, action, mods);
    }
}

// The browser keeps its own keys (F11, Ctrl+W and the like): no default is prevented.
EM_BOOL keyChanged(int eventType, const EmscriptenKeyboardEvent* event, void* /*data*/) {
    const int key =
        glfwKeyOf(std::string_view(event->code, strnlen(event->code, sizeof event->code)));
    const int action = eventType == EMSCRIPTEN_EVENT_KEYUP ? GLFW_RELEASE
                       : event->repeat                     ? GLFW_REPEAT
                                                           : GLFW_PRESS;
    deliverPageKey(key, action,
                   modifierBits(event->shiftKey, event->ctrlKey, event->altKey, event->metaKey));
    return EM_FALSE;
}

// The browser numbers the buttons left, middle, right; GLFW left, right, middle.
int glfwButtonOf(int button) {
    constexpr int buttons[] = {GLFW_MOUSE_BUTTON_LEFT, GLFW_MOUSE_BUTTON_MIDDLE,
                               GLFW_MOUSE_BUTTON_RIGHT};
    return button >= 0 && button < int(std::size(buttons)) ? buttons[button] : -1;
}

// What is still held when the focus goes is released, as GLFW does on the desktop.
EM_BOOL focusLost(int /*eventType*/, const EmscriptenFocusEvent* /*event*/, void* /*data*/) {
    for (int key = 0; key <= GLFW_KEY_LAST; ++key) {
        if (heldKeys[key]) {
            deliverPageKey(key, GLFW_RELEASE, 0);
        }
    }
    for (int button = 0; button <= GLFW_MOUSE_BUTTON_LAST; ++button) {
        if (heldButtons[button]) {
            deliverButton(button, GLFW_RELEASE, 0);
        }
    }
    return EM_FALSE;
}

// The pointer's events on the canvas, the release too when it happens outside it or outside
// the page: the canvas captures the pointer from the press on. The brush follows one pointer
// at a time: the mouse or a pen, or on a touch screen the first finger that lands on the
// world, while another finger may hold a button of the tool bar, which never paints. A second
// mouse button pressed or released while one is held comes as a move with a button; a
// cancelled touch is a release of the left one.
// The formatter takes JavaScript for C++ and would split its "=>".
// clang-format off
EM_JS(void, followPointer, (const char* selector), {
    const canvas = document.querySelector(UTF8ToString(selector));
    const heldBit = [1, 4, 2];  // event.buttons' bit of each event.button
    let brush = null;  // the pointerId that paints, from its press to its release
    const deliver = (action, button, event) => {
        const box = canvas.getBoundingClientRect();
        _grainboxPointer(action, button, event.clientX - box.left, event.clientY - box.top);
    };
    canvas.addEventListener('pointerdown', (event) => {
        if (brush !== null && event.pointerId !== brush) return;
        brush = event.pointerId;
        canvas.setPointerCapture(event.pointerId);
        deliver(1, event.button, event);
    });
    canvas.addEventListener('pointermove', (event) => {
        if (brush === null ? !event.isPrimary : event.pointerId !== brush) return;
        const changed = event.button >= 0 && event.button < heldBit.length;
        const action = !changed ? 0 : event.buttons & heldBit[event.button] ? 1 : 2;
        deliver(action, event.button, event);
    });
    const release = (button) => (event) => {
        if (event.pointerId !== brush) return;
        brush = null;
        deliver(2, button ?? event.button, event);
    };
    canvas.addEventListener('pointerup', release());
    canvas.addEventListener('pointercancel', release(0));
});
// clang-format on

}  // namespace

void deliverPageKey(int key, int action, int mods) {
    if (key != GLFW_KEY_UNKNOWN) {
        heldKeys[key] = action != GLFW_RELEASE;
    }
    if (inputWindow->keyCallback != nullptr) {
        inputWindow->keyCallback(inputWindow, key, 0, action, mods);
    }
}

// From the page's pointer events: 0 a move, 1 a press, 2 a release (a cancelled touch among
// them) of the browser's button, at CSS pixels from the canvas's top-left corner.
extern "C" EMSCRIPTEN_KEEPALIVE void grainboxPointer(int action, int button, double x, double y) {
    inputWindow->cursorX = x;
    inputWindow->cursorY = y;
    const int glfwButton = glfwButtonOf(button);
    if (action == 0 || glfwButton < 0) {
        return;
    }
    deliverButton(glfwButton, action == 1 ? GLFW_PRESS : GLFW_RELEASE, 0);
}

void followPageInput(GLFWwindow* window) {
    inputWindow = window;
    const char* const page = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(page, nullptr, EM_FALSE, keyChanged);
    emscripten_set_keyup_callback(page, nullptr, EM_FALSE, keyChanged);
    emscripten_set_blur_callback(page, nullptr, EM_FALSE, focusLost);
    followPointer(canvasSelector);
}

// GLFW's calls about the input.

GLFWkeyfun glfwSetKeyCallback(GLFWwindow* window, GLFWkeyfun callback) {
    const GLFWkeyfun previous = window->keyCallback;
    window->keyCallback = callback;
    return previous;
}

GLFWmousebuttonfun glfwSetMouseButtonCallback(GLFWwindow* window, GLFWmousebuttonfun callback) {
    const GLFWmousebuttonfun previous = window->mouseButtonCallback;
    window->mouseButtonCallback = callback;
    return previous;
}

void glfwGetCursorPos(GLFWwindow* window, double* x, double* y) {
    if (x != nullptr) {
        *x = window->cursorX;
    }
    if (y != nullptr) {
        *y = window->cursorY;
    }
}
