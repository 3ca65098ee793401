# Runs the layer check on a tree and compares what it says with the tree's
# expected-output: its lines, in order, and nothing else; it must fail
# exactly when it names faults.
#   cmake -DCHECK=LayerCheck.cmake -DROOT=tree -P LayerCheckTest.cmake
execute_process(COMMAND ${CMAKE_COMMAND} -DROOT=${ROOT} -P ${CHECK}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
string(REGEX MATCHALL "LayerCheck: [^\n]*" said "${output}")
file(STRINGS "${ROOT}/expected-output" expected)
if(NOT said STREQUAL expected)
  string(REPLACE ";" "\n" said "${said}")
  string(REPLACE ";" "\n" expected "${expected}")
  message(FATAL_ERROR "The check said:\n${said}\nexpected:\n${expected}\nits whole output:\n${output}")
endif()
if(expected MATCHES "faults found: [0-9]+$" AND result EQUAL 0)
  message(FATAL_ERROR "The check named faults but passed")
elseif(NOT expected MATCHES "faults found: [0-9]+$" AND NOT result EQUAL 0)
  message(FATAL_ERROR "The check failed:\n${output}")
endif()
