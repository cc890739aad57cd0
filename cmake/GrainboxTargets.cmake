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
