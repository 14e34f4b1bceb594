# quillet_system_library(TARGET HEADER LIBRARY): the target of a system library
# that ships no pkg-config or CMake file, found by its header and its library.
# A build that defines TARGET itself (the web page's, from the library's source)
# keeps its own.
function(quillet_system_library target header library)
  if(TARGET ${target})
    return()
  endif()
  string(TOUPPER "${target}" prefix)
  find_path(${prefix}_INCLUDE_DIR ${header} REQUIRED)
  find_library(${prefix}_LIBRARY ${library} REQUIRED)
  add_library(${target} UNKNOWN IMPORTED GLOBAL)
  set_target_properties(${target} PROPERTIES IMPORTED_LOCATION "${${prefix}_LIBRARY}"
                                             INTERFACE_INCLUDE_DIRECTORIES "${${prefix}_INCLUDE_DIR}")
endfunction()
