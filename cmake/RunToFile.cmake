# cmake -DPROGRAM=... -DARGS="a|b" -DOUTPUT=file -P RunToFile.cmake
# Runs PROGRAM and keeps its standard output in OUTPUT; fails the build when it fails.
string(REPLACE "|" ";" ARGS "${ARGS}")
# No standard input: a command that read it while asked for --help would hang the build.
execute_process(COMMAND ${PROGRAM} ${ARGS} INPUT_FILE /dev/null OUTPUT_FILE ${OUTPUT}.tmp RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  file(REMOVE ${OUTPUT}.tmp)
  message(FATAL_ERROR "${PROGRAM} ${ARGS} failed: ${result}")
endif()
file(RENAME ${OUTPUT}.tmp ${OUTPUT})
