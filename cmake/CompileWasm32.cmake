# quillet_compile_wasm32(TARGET SOURCES): where clang++-14 is installed, compiles
# each C++ source for wasm32 as freestanding code with no library, as a WebAssembly
# build of the Generator compiles it, and makes TARGET depend on the objects.  A
# header or call that needs a hosted library fails the build.
find_program(QUILLET_WASM_CXX NAMES clang++-14 clang++ DOC "clang++ with the wasm32 target")
set(QUILLET_WASM32_FLAGS
    --target=wasm32 -std=c++20 -ffreestanding -nostdlib -fno-exceptions -fno-rtti -O2
    -Wall -Wextra -Werror)

function(quillet_compile_wasm32 target sources)
  if(NOT QUILLET_WASM_CXX)
    message(STATUS "No clang++: the wasm32 compile of the freestanding code is skipped")
    return()
  endif()
  set(object_dir "${CMAKE_CURRENT_BINARY_DIR}/objects_wasm32")
  file(MAKE_DIRECTORY "${object_dir}")
  set(objects)
  foreach(path IN LISTS sources)
    get_filename_component(name "${path}" NAME_WE)
    set(object "${object_dir}/${name}.o")
    add_custom_command(
      OUTPUT "${object}"
      COMMAND "${QUILLET_WASM_CXX}" ${QUILLET_WASM32_FLAGS} -I "${PROJECT_SOURCE_DIR}"
              -I "${QUILLET_GENERATED_DIR}" -MD -MF "${object}.d" -c "${path}" -o "${object}"
      DEPENDS "${path}" viewer_template
      DEPFILE "${object}.d"
      COMMENT "Compiling ${name} as wasm32 freestanding code"
      VERBATIM)
    list(APPEND objects "${object}")
  endforeach()
  add_custom_target(${target}_wasm32 DEPENDS ${objects})
  add_dependencies(${target} ${target}_wasm32)
endfunction()
