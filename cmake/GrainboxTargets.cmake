# How every Grainbox target is built: the language level, the warnings and the sanitizers, set
# on each target rather than on the whole directory tree, so that a project that includes
# Grainbox keeps its own settings.
add_library(grainbox_build_options INTERFACE)
target_compile_features(grainbox_build_options INTERFACE cxx_std_20)
target_compile_options(grainbox_build_options INTERFACE -Wall -Wextra
                       $<$<BOOL:${GRAINBOX_WERROR}>:-Werror>)
# The tests' worlds and records outgrow WebAssembly's first memory.
if(EMSCRIPTEN)
    target_link_options(grainbox_build_options INTERFACE -sALLOW_MEMORY_GROWTH=1)
endif()
if(GRAINBOX_SANITIZE)
    set(sanitizers -fsanitize=address,undefined,float-cast-overflow)
    target_compile_options(grainbox_build_options INTERFACE ${sanitizers}
                           -fno-sanitize-recover=all -fno-omit-frame-pointer)
    target_link_options(grainbox_build_options INTERFACE ${sanitizers})
endif()

# Applies the options to a target of ours.
function(grainbox_target name)
    target_link_libraries(${name} PRIVATE grainbox_build_options)
    set_target_properties(${name} PROPERTIES CXX_EXTENSIONS OFF)
endfunction()

# A library of one subsystem. Its users include its headers as "folder/name.h" and see no
# other folder of the tree through it: each library's include folder holds only a link to its
# own source folder, so a header of a layer above cannot be reached from below.
function(grainbox_library name folder)
    add_library(${name} ${ARGN})
    grainbox_target(${name})
    set(include_dir ${PROJECT_BINARY_DIR}/include/${name})
    file(MAKE_DIRECTORY ${include_dir})
    file(CREATE_LINK ${PROJECT_SOURCE_DIR}/${folder} ${include_dir}/${folder} SYMBOLIC)
    target_include_directories(${name} PUBLIC ${include_dir})
endfunction()

# Settles an optional part's ON, OFF or AUTO once what it needs has been looked for: AUTO
# becomes ON where `found` holds, and OFF with a word where it does not; ON without what it
# needs is an error. The option's variable then holds ON or OFF for the rest of the configure;
# its cached value stays, so that AUTO decides again each time.
macro(grainbox_decide option found needs)
    set(${option}_REQUIRED OFF)
    if(${option} STREQUAL AUTO)
        if(${found})
            set(${option} ON)
        else()
            set(${option} OFF)
            message(STATUS "${option} is off: ${needs} is not found")
        endif()
    elseif(${option})
        set(${option}_REQUIRED ON)
        if(NOT ${found})
            message(FATAL_ERROR "${option} needs ${needs}, or configure with -D${option}=OFF")
        endif()
    endif()
endmacro()
