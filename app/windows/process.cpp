// The process layer on Windows: binary standard output, and a message box for a failure that
// no console or file would show. A program of the GUI subsystem has no console, and so no
// Ctrl+C, Ctrl+Break or console close to end it: a close of its window is the way.

#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>

#include "app/platform.h"

void startProcess() {
    // A program started from the desktop has no standard output at all.
    if (_fileno(stdout) >= 0) {
        _setmode(_fileno(stdout), _O_BINARY);
    }
}

bool endSignalReceived() {
    return false;
}

void endProcess() {}

void showWhereOutputIsUnseen(const std::string& message) {
    const HANDLE output = GetStdHandle(STD_OUTPUT_HANDLE);
    if (output != nullptr && output != INVALID_HANDLE_VALUE &&
        GetFileType(output) != FILE_TYPE_UNKNOWN) {
        return;
    }
    MessageBoxA(nullptr, message.c_str(), "Grainbox", MB_OK | MB_ICONERROR);
}
