// The page's tool bar, shown on touch screens (page.css): its buttons made from the program's
// own list (app/tool_bar.h), each giving its key to the key callback, and the chosen material's
// button shown as pressed, also when a key chose it.
#include "app/tool_bar.h"

#include <emscripten/emscripten.h>

#include <iterator>
#include <string>

#include "app/input.h"
#include "app/web/web_window.h"

namespace {

Material shownTool = static_cast<Material>(-1);

// A button named for a screen reader by its text, its face the colour given and its text black
// or white, whichever stands out more from it. A material's button chooses it on a tap or a
// click (and from the keyboard); a held one presses its key from the touch to the lift, also
// where the finger slides off it. The formatter takes JavaScript for C++ and would split its
// "=>".
// clang-format off
EM_JS(void, addToolButton, (int index, const char* name, int held, int red, int green, int blue), {
    const bar = document.getElementById('tools');
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = UTF8ToString(name);
    const luminance = [red, green, blue].map((value) => {
        const c = value / 255;
        return c <= 0.04045 ? c / 12.92 : Math.pow((c + 0.055) / 1.055, 2.4);
    }).reduce((sum, c, i) => sum + c * [0.2126, 0.7152, 0.0722][i], 0);
    button.style.backgroundColor = `rgb(${red}, ${green}, ${blue})`;
    button.style.color = (luminance + 0.05) / 0.05 > 1.05 / (luminance + 0.05) ? 'black' : 'white';
    const press = (pressed) => _grainboxToolButton(index, pressed);
    if (held) {
        let holding = null;
        const lift = (event) => {
            if (event.pointerId !== holding) return;
            holding = null;
            press(0);
        };
        button.addEventListener('pointerdown', (event) => {
            if (holding !== null) return;
            holding = event.pointerId;
            button.setPointerCapture(event.pointerId);
            press(1);
        });
        button.addEventListener('pointerup', lift);
        button.addEventListener('pointercancel', lift);
        button.addEventListener('lostpointercapture', lift);
    } else {
        button.setAttribute('aria-pressed', 'false');
        button.addEventListener('click', () => {
            press(1);
            press(0);
        });
    }
    bar.appendChild(button);
});

EM_JS(void, showBar, (), {
    const bar = document.getElementById('tools');
    bar.addEventListener('contextmenu', (event) => event.preventDefault());
    bar.hidden = false;
});

EM_JS(void, showChosenButton, (int chosen), {
    document.querySelectorAll('#tools button[aria-pressed]').forEach((button, index) => {
        button.setAttribute('aria-pressed', String(index === chosen));
    });
});
// clang-format on

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void grainboxToolButton(int index, int pressed) {
    deliverPageKey(toolButtons[index].key, pressed != 0 ? GLFW_PRESS : GLFW_RELEASE, 0);
}

void showToolBar() {
    for (std::size_t i = 0; i < std::size(toolButtons); ++i) {
        const ToolButton& button = toolButtons[i];
        addToolButton(static_cast<int>(i), std::string(button.name).c_str(), button.held,
                      button.colour.red, button.colour.green, button.colour.blue);
    }
    showBar();
    followChosenTool();
}

void followChosenTool() {
    if (currTool == shownTool) {
        return;
    }
    shownTool = currTool;
    for (std::size_t i = 0; i < std::size(materials); ++i) {
        if (materials[i].code == currTool) {
            showChosenButton(static_cast<int>(i));
        }
    }
}
