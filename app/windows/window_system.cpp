// Windows has one window system, whose desktop grows with a mode GLFW switches to, and GLFW
// reports no lost connection on it.
#include "app/desktop/window_system.h"

#include <windows.h>

#include "app/platform.h"

namespace {

// The XInput libraries that GLFW tries, in its order, for game controllers; it keeps the first
// that loads.
constexpr const wchar_t* xinputLibraries[] = {
    L"xinput1_4.dll", L"xinput1_3.dll", L"xinput9_1_0.dll", L"xinput1_2.dll", L"xinput1_1.dll"};

}  // namespace

void skipWaylandWhereThereIsNone() {}

void keepControllerLibraryUntilExit() {
    // Pinning finds only a library that is loaded already, and loads none.
    for (const wchar_t* name : xinputLibraries) {
        HMODULE library = nullptr;
        GetModuleHandleExW(GET_MODULE_HANDLE_EX_FLAG_PIN, name, &library);
    }
}

void nameTheWindowAfterItsMenuEntry() {}

bool fullScreenSwitchesTheMode() {
    return true;
}

bool hiddenWindowWaitsAtSwap() {
    return false;
}

std::optional<WindowSize> screenSizeThatModesMustFit() {
    return std::nullopt;
}

std::string lostConnection() {
    return "";
}
