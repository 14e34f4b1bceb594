# quillet_compile_16bit(OUT PREFIX SOURCES [FLAGS...]): compiles each C++ source as
# 16-bit freestanding code for a 386, with no library and no global flags of the
# build (those are for the host), and puts the object files' paths into OUT.
#   -march=i386       the default emits SSE, -march=i686 emits cmov; both hang on
#                     a 386 and in DOSBox
#   -fno-pic -fno-pie Debian builds position-independent code by default, which
#                     needs a GOT that nothing would fill in
#   -mpreferred-stack-boundary=2, no unwind tables, no thread-safe statics: no
#                     alignment or run-time support the program does not have
set(QUILLET_16BIT_FLAGS
    -m16 -march=i386 -std=c++20 -ffreestanding -fno-exceptions -fno-rtti -nostdlib
    -fno-pic -fno-pie -fno-stack-protector -Os -fno-asynchronous-unwind-tables
    -fno-unwind-tables -fno-threadsafe-statics -mpreferred-stack-boundary=2
    -Wall -Wextra -Werror)

function(quillet_compile_16bit out prefix sources)
  set(object_dir "${CMAKE_CURRENT_BINARY_DIR}/objects16")
  file(MAKE_DIRECTORY "${object_dir}")
  set(objects)
  foreach(path IN LISTS sources)
    get_filename_component(name "${path}" NAME_WE)
    set(object "${object_dir}/${prefix}_${name}.o")
    add_custom_command(
      OUTPUT "${object}"
      COMMAND "${CMAKE_CXX_COMPILER}" ${QUILLET_16BIT_FLAGS} ${ARGN} -I "${PROJECT_SOURCE_DIR}"
              -I "${QUILLET_GENERATED_DIR}" -MD -MF "${object}.d" -c "${path}" -o "${object}"
      DEPENDS "${path}" viewer_template
      DEPFILE "${object}.d"
      COMMENT "Compiling ${name} as 16-bit freestanding code"
      VERBATIM)
    list(APPEND objects "${object}")
  endforeach()
  set(${out} ${objects} PARENT_SCOPE)
endfunction()
