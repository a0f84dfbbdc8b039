# Runs one fmhost script and compares its standard output with the expected text; on a difference
# the test fails and shows a unified diff (expected first).
foreach(var FMHOST MODULE SCRIPT EXPECTED WORK_DIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_script.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
if(DEFINED DATA_DIR AND EXISTS ${DATA_DIR})
  file(COPY ${DATA_DIR} DESTINATION ${WORK_DIR})
endif()

set(actual ${WORK_DIR}/actual.txt)
execute_process(
  COMMAND ${FMHOST} --module ${MODULE} ${SCRIPT}
  WORKING_DIRECTORY ${WORK_DIR}
  OUTPUT_FILE ${actual}
  ERROR_VARIABLE errors
  RESULT_VARIABLE exit_code)

if(NOT EXISTS ${EXPECTED})
  file(READ ${actual} output)
  message(FATAL_ERROR "no ${EXPECTED}; fmhost wrote:\n${output}${errors}")
endif()

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${EXPECTED} ${actual} RESULT_VARIABLE different)
if(different)
  execute_process(COMMAND diff -u ${EXPECTED} ${actual})
endif()
if(NOT exit_code STREQUAL "0")
  message(FATAL_ERROR "fmhost exited with ${exit_code}:\n${errors}")
endif()
if(different)
  message(FATAL_ERROR "the output of ${SCRIPT} differs from ${EXPECTED} (diff above)")
endif()
if(NOT errors STREQUAL "")
  message(FATAL_ERROR "fmhost wrote to standard error:\n${errors}")
endif()
