# Runs the layer check on the tree SOURCE and fails unless the check fails
# naming FAULT.
execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE=${SOURCE} -P ${CMAKE_CURRENT_LIST_DIR}/CheckLayers.cmake
  RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(status EQUAL 0)
  message(FATAL_ERROR "The layer check passed ${SOURCE}, which holds the fault \"${FAULT}\"")
endif()
string(FIND "${output}" "${FAULT}" at)
if(at LESS 0)
  message(FATAL_ERROR "The layer check failed on ${SOURCE} without naming \"${FAULT}\":\n${output}")
endif()
