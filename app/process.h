#pragma once
// The program's dealings with its process: the standard streams, and the requests from the
// system to end. Each platform has a file of its own: process_posix.cpp, process_windows.cpp.

#include <string>

// First of all. On POSIX systems: each of descriptors 0, 1 and 2 that is closed is pointed at
// /dev/null, since the first file the program opens, the X connection, would otherwise take
// the number of standard output and receive the size line; and standard output is best
// effort, so a write to a pipe that nobody reads fails quietly instead of ending the program
// with SIGPIPE. On Windows: every line on standard output ends in \n alone, as written, where
// the C runtime would write \r\n. Everywhere: from now on the first request to end (SIGINT,
// SIGTERM or SIGHUP; on Windows Ctrl+C, Ctrl+Break or the close of the console the program is
// attached to) only notes that the program is to end, so that it shuts down as after a close
// and the monitor gets its mode back. A second one of the same kind (on Windows, of any kind)
// ends the program at once, in case the shutdown hangs.
void startProcess();

bool endSignalReceived();

// Standard output is where a failure is reported. Where it leads nowhere, as for a Windows
// program started from the desktop, the message is also shown in a box titled "Grainbox".
void showWhereOutputIsUnseen(const std::string& message);

// Last of all, after the orderly shutdown: ends the process the way the received request
// ends a program by default, so that a shell sees how it ended: by the signal, or on Windows
// with STATUS_CONTROL_C_EXIT. Returns when none was received.
void endProcess();
