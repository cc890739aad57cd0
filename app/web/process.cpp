// The process layer in the browser: a page has no standard descriptors, no signals and no
// exit status; standard output goes to the browser's console, and a start-up failure's
// message is shown on the page, in place of the picture.
#include <emscripten/emscripten.h>

#include "app/platform.h"

namespace {

// web_page.js has the page's way to show it.
EM_JS(void, showFailureOnPage, (const char* message),
      { Module['showFailure'](UTF8ToString(message)); });

}  // namespace

// A page has no descriptors to keep open, no pipes to break and no signals to catch.
void startProcess() {}

bool endSignalReceived() {
    return false;
}

void endProcess() {}

// Nobody reads a page's console but its developers.
void showWhereOutputIsUnseen(const std::string& message) {
    showFailureOnPage(message.c_str());
}
