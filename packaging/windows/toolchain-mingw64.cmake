# Cross-builds for 64-bit Windows with Debian's MinGW-w64, in its posix thread model:
# GoogleTest needs std::mutex, which the win32 model lacks.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CMAKE_C_COMPILER x86_64-w64-mingw32-gcc-posix)
set(CMAKE_CXX_COMPILER x86_64-w64-mingw32-g++-posix)
set(CMAKE_RC_COMPILER x86_64-w64-mingw32-windres)

# Libraries and headers are searched only in the MinGW root and in GRAINBOX_WINDOWS_PREFIX, the
# prefix of the cross-built libraries; the build machine's own programs stay usable.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GRAINBOX_WINDOWS_PREFIX)
set(CMAKE_FIND_ROOT_PATH /usr/x86_64-w64-mingw32 ${GRAINBOX_WINDOWS_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Every program links the C and C++ runtimes and the thread library statically, so that it
# needs only Windows' own DLLs. The 64-bit Windows ABI promises 16-byte stack alignment only,
# so the assembler turns aligned vector moves into unaligned ones: a 32- or 64-byte spill
# slot on the stack may then be misaligned without faulting.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")
set(CMAKE_C_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")
set(CMAKE_CXX_FLAGS_INIT "-Wa,-muse-unaligned-vector-move")

# Test programs run under Wine, for gtest_discover_tests and ctest alike.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/wine-run)
