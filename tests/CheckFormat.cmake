# Fails when a C++ source of the project differs from what .clang-format makes of it.
# cmake -DCLANG_FORMAT=clang-format -DSOURCE_DIR=<root> -P CheckFormat.cmake
set(sources)
foreach(folder common generator pcsim harness tests bench)
  file(GLOB_RECURSE found "${SOURCE_DIR}/${folder}/*.cpp" "${SOURCE_DIR}/${folder}/*.hpp")
  list(APPEND sources ${found})
endforeach()
execute_process(COMMAND "${CLANG_FORMAT}" --dry-run -Werror ${sources}
                RESULT_VARIABLE result ERROR_VARIABLE complaints)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Not formatted as .clang-format says; run clang-format -i on:\n${complaints}")
endif()
