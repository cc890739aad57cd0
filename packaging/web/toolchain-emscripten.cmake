# Builds for the browser with Debian's emscripten: WebAssembly with its 128-bit SIMD, against the
# libraries that packaging/build-web cross-builds into GRAINBOX_WEB_PREFIX. Programs run under
# node, through node-run.
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_CURRENT_LIST_DIR}/node-run)
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

# The libraries are searched for only in emscripten's own system root and in the prefix: a
# header of the build machine, glibc's say, breaks the build.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES GRAINBOX_WEB_PREFIX)
list(APPEND CMAKE_FIND_ROOT_PATH ${GRAINBOX_WEB_PREFIX})

# Every browser that runs WebAssembly today has its SIMD; Highway offers its WASM target only
# where the code is built for that.
set(CMAKE_C_FLAGS_INIT "-msimd128")
set(CMAKE_CXX_FLAGS_INIT "-msimd128")
