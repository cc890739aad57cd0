#pragma once
// What the POSIX process layer (posix/process.cpp) needs of its operating system's folder.

// Standard output's file, opened again with `flags` (open's), in an open file description of its
// own, so that a flag set on it reaches no other process that writes to the same file; -1 where
// the system cannot. POSIX has no call for it: dup shares the description, and so does opening
// /dev/fd/1 on macOS.
int openStandardOutputAnew(int flags);
