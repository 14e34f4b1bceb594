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
