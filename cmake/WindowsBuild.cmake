# The Windows build (cmake/mingw-w64.cmake): quilgen.exe and quillet.exe.
# QUILGEN.COM, the emulated PC, the DOSBox suites and the web page belong to the
# host build.
set(QUILLET_BUILD_DOS OFF CACHE BOOL "" FORCE)
set(QUILLET_BUILD_PCSIM OFF CACHE BOOL "" FORCE)
set(QUILLET_BUILD_DOSBOX_TESTS OFF CACHE BOOL "" FORCE)
set(QUILLET_BUILD_WEB_TESTS OFF CACHE BOOL "" FORCE)

# CLI11 is header-only: its folder alone, copied from the host's, so that no other
# host header can stand in for a Windows one.
find_path(QUILLET_HOST_CLI11_DIR CLI/CLI.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH)
if(QUILLET_HOST_CLI11_DIR)
  file(COPY "${QUILLET_HOST_CLI11_DIR}/CLI" DESTINATION "${CMAKE_BINARY_DIR}/host-headers")
  set(CLI11_INCLUDE_DIR "${CMAKE_BINARY_DIR}/host-headers" CACHE PATH "" FORCE)
endif()

# utf8proc, for quillet's text preparation, from Debian's source package, as for
# the web page: Debian has no Windows build of it.  Fetched and checked once into
# the build folder unless UTF8PROC_SOURCE_DIR names an unpacked source already.
if(NOT UTF8PROC_SOURCE_DIR)
  execute_process(
    COMMAND "${PROJECT_SOURCE_DIR}/scripts/fetch-debian-source.sh" utf8proc
            "${CMAKE_BINARY_DIR}/sources/utf8proc"
    OUTPUT_VARIABLE fetched OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(UTF8PROC_SOURCE_DIR "${fetched}" CACHE PATH "utf8proc's unpacked source" FORCE)
endif()
# The library target of web/utf8proc stands where text_preparation looks for it.
set(UTF8PROC_INCLUDE_DIR "${UTF8PROC_SOURCE_DIR}" CACHE PATH "" FORCE)
set(UTF8PROC_LIBRARY utf8proc CACHE STRING "" FORCE)

# liblz4, for quillet make --viewer extended, the same way (cmake/lz4).
if(NOT LZ4_SOURCE_DIR)
  execute_process(
    COMMAND "${PROJECT_SOURCE_DIR}/scripts/fetch-debian-source.sh" lz4
            "${CMAKE_BINARY_DIR}/sources/lz4"
    OUTPUT_VARIABLE fetched OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(LZ4_SOURCE_DIR "${fetched}" CACHE PATH "liblz4's unpacked source" FORCE)
endif()

# The tests run the programs under wine64, which Debian keeps outside PATH, in a
# wine prefix of the build tree, without wine's debug output and without its
# offers to install .NET and a browser engine.
find_program(QUILLET_WINE64 wine64 PATHS /usr/lib/wine NO_CMAKE_FIND_ROOT_PATH)
find_program(QUILLET_WINESERVER NAMES wineserver64 wineserver PATHS /usr/lib/wine
             NO_CMAKE_FIND_ROOT_PATH)
set(QUILLET_WINE_ENVIRONMENT
    "WINEPREFIX=${CMAKE_BINARY_DIR}/wine-prefix" "WINEDEBUG=-all"
    "WINEDLLOVERRIDES=mscoree,mshtml=" "WINESERVER=${QUILLET_WINESERVER}")
if(QUILLET_WINE64 AND QUILLET_WINESERVER)
  set(CMAKE_CROSSCOMPILING_EMULATOR /usr/bin/env ${QUILLET_WINE_ENVIRONMENT} ${QUILLET_WINE64})
endif()
