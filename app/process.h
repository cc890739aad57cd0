#pragma once
// The program's dealings with its process: the standard descriptors, and the signals that
// ask it to end.

// Points each of descriptors 0, 1 and 2 that is closed at /dev/null. Otherwise the first file
// the program opens, the X connection, would take the number of standard output and receive
// the size line.
void keepStandardDescriptorsOpen();

// Standard output is best effort: a write to a pipe that nobody reads fails quietly instead of
// ending the program.
void ignoreBrokenPipes();

// From now on the first SIGINT, SIGTERM or SIGHUP only notes that the program is to end, so
// that it shuts down as after a close and the monitor gets its mode back. A second one of the
// same kind ends the program at once, in case the shutdown hangs.
void catchEndSignals();
bool endSignalReceived();

// Ends the process by the end signal that was received, with its default action, so that a
// shell sees how the program ended. Returns when none was received.
void endByReceivedSignal();
