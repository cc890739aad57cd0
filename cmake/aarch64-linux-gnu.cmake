# Cross-building for 64-bit ARM Linux with Debian's cross compiler, against the ARM packages
# that tools/test-arm64 unpacks into GRAINBOX_SYSROOT; programs run under qemu-user.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)

if(NOT GRAINBOX_SYSROOT)
    message(FATAL_ERROR "GRAINBOX_SYSROOT must name the folder the ARM packages are unpacked in")
endif()
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GRAINBOX_SYSROOT)
set(CMAKE_FIND_ROOT_PATH ${GRAINBOX_SYSROOT})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The C library and the compiler's runtime come with the cross compiler. The CPU, and with it
# the vector length, is chosen at run time through QEMU_CPU.
set(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static -L /usr/aarch64-linux-gnu)
