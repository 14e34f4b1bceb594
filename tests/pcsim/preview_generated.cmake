# Generates a file from a short text with quilgen and previews it with pcsim, as a
# user does: the first page must show the text's first lines.
# cmake -DQUILGEN=... -DPCSIM=... -DWORK_DIR=... -P preview_generated.cmake
file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
file(WRITE "${WORK_DIR}/preview.txt" "First line of the text\r\nSecond line\r\n")
execute_process(COMMAND "${QUILGEN}" preview.txt WORKING_DIRECTORY "${WORK_DIR}"
                RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
if(NOT status EQUAL 0 OR NOT EXISTS "${WORK_DIR}/PREVIEW.com")
  message(FATAL_ERROR "quilgen did not write PREVIEW.com (exit status ${status})")
endif()
execute_process(COMMAND "${PCSIM}" --keys PgDn "${WORK_DIR}/PREVIEW.com"
                RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pcsim ended with exit status ${status}:\n${out}${err}")
endif()
if(NOT out MATCHES "\\+-+\\+\n\\|First line of the text +\\|\n\\|Second line +\\|\n")
  message(FATAL_ERROR "the first page does not show the text:\n${out}")
endif()
