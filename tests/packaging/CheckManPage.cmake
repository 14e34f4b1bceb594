# Fails when groff has anything to say about a manual page: groff reports its
# warnings on standard error but still exits with 0.
# cmake -DGROFF=groff -DPAGE=<page> -P CheckManPage.cmake
execute_process(COMMAND "${GROFF}" -man -ww -z "${PAGE}"
                RESULT_VARIABLE result ERROR_VARIABLE complaints)
if(NOT result EQUAL 0 OR NOT complaints STREQUAL "")
  message(FATAL_ERROR "groff -man -ww -z ${PAGE}:\n${complaints}")
endif()
