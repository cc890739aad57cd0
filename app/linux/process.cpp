// The Linux part of the process layer (posix/process.cpp has the rest).
#include "app/posix/process.h"

#include <fcntl.h>

// Linux's /proc links a descriptor to its file, which opening the link opens anew.
int openStandardOutputAnew(int flags) {
    return open("/proc/self/fd/1", flags);
}
