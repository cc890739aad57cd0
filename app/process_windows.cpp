// The process layer on Windows: binary standard output, the console's requests to end, and a
// message box for a failure that no console or file would show.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>

#include "app/process.h"

namespace {

std::atomic<bool> endRequested{false};

// Runs on a thread of its own that the system starts for each console event.
BOOL WINAPI noteEndRequest(DWORD event) {
    if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT) {
        return FALSE;
    }
    if (endRequested.exchange(true)) {
        return FALSE;  // the next handler, the system's own, ends the process at once
    }
    if (event == CTRL_CLOSE_EVENT) {
        // The system ends the process as soon as this returns, or after its time-out; the
        // main thread's shutdown ends it first.
        Sleep(INFINITE);
    }
    return TRUE;
}

void writeLineEndsAsIs() {
    // A program started from the desktop has no standard output at all.
    if (_fileno(stdout) >= 0) {
        _setmode(_fileno(stdout), _O_BINARY);
    }
}

void catchEndSignals() {
    SetConsoleCtrlHandler(noteEndRequest, TRUE);
}

}  // namespace

void startProcess() {
    writeLineEndsAsIs();
    catchEndSignals();
}

bool endSignalReceived() {
    return endRequested;
}

void endProcess() {
    if (endRequested) {
        std::exit(static_cast<int>(STATUS_CONTROL_C_EXIT));
    }
}

void showWhereOutputIsUnseen(const std::string& message) {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output != nullptr && output != INVALID_HANDLE_VALUE &&
        GetFileType(output) != FILE_TYPE_UNKNOWN) {
        return;
    }
    MessageBoxA(nullptr, message.c_str(), "Grainbox", MB_OK | MB_ICONERROR);
}
