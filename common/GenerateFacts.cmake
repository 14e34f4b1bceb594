# quillet_generate_facts(DEFINITION OUTPUT_DIR NAME NAMESPACE TYPE): turns a list of
# named numbers (DEFINITION, one "name value" a line, # starts a comment) into
# NAME.inc for NASM and NAME.hpp for C++ (constants of TYPE in NAMESPACE), so that
# the assembly and the C++ read the same numbers.  A value is a plain expression of
# numbers and names defined above it; a hexadecimal number is written as NASM writes
# it, with a trailing h (0B800h), and becomes 0x... in the C++ header.
function(quillet_generate_facts definition output_dir name namespace type)
  file(RELATIVE_PATH source "${PROJECT_SOURCE_DIR}" "${definition}")
  file(STRINGS "${definition}" lines)
  set(nasm "; Generated from ${source} by the build.  Do not edit.\n")
  set(cpp "// Generated from ${source} by the build.  Do not edit.\n")
  string(APPEND cpp "#pragma once\n#include <stdint.h>\n\nnamespace ${namespace} {\n")
  foreach(line IN LISTS lines)
    string(REGEX REPLACE "#.*$" "" line "${line}")
    string(STRIP "${line}" line)
    if(line STREQUAL "")
      continue()
    endif()
    if(NOT line MATCHES "^([A-Za-z][A-Za-z0-9]*)[ \t]+(.+)$")
      message(FATAL_ERROR "${definition}: cannot read the line '${line}'")
    endif()
    set(constant "${CMAKE_MATCH_1}")
    set(value "${CMAKE_MATCH_2}")
    if(NOT value MATCHES "^[A-Za-z0-9_ +*()x-]+$")
      message(FATAL_ERROR "${definition}: the value of ${constant} is not a plain expression")
    endif()
    string(REGEX REPLACE "(^|[^A-Za-z0-9_])([0-9][0-9A-Fa-f]*)h" "\\10x\\2" cpp_value "${value}")
    string(APPEND nasm "${constant} equ ${value}\n")
    string(APPEND cpp "inline constexpr ${type} ${constant} = ${cpp_value};\n")
  endforeach()
  string(APPEND cpp "\n}  // namespace ${namespace}\n")
  file(MAKE_DIRECTORY "${output_dir}")
  # Written only when changed, so that unchanged numbers rebuild nothing.
  file(CONFIGURE OUTPUT "${output_dir}/${name}.inc" CONTENT "${nasm}" @ONLY)
  file(CONFIGURE OUTPUT "${output_dir}/${name}.hpp" CONTENT "${cpp}" @ONLY)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${definition}")
endfunction()
