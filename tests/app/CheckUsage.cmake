# --help prints the usage on standard output and succeeds; an unknown option prints it on standard error
# and exits 2, with nothing on standard output.
function(run expect_rc expect_out expect_err)
  execute_process(COMMAND "${CLIENT}" ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err
                  TIMEOUT 30)
  if(NOT rc STREQUAL "${expect_rc}")
    message(FATAL_ERROR "${ARGN}: exit code ${rc}, wanted ${expect_rc}")
  endif()
  foreach(stream out err)
    if(expect_${stream})
      if(NOT "${${stream}}" MATCHES "^usage: vandrelis-client \\[--help\\] \\[--server HOST:PORT\\]")
        message(FATAL_ERROR "${ARGN}: no usage on std${stream}: '${${stream}}'")
      endif()
    elseif(NOT "${${stream}}" STREQUAL "")
      message(FATAL_ERROR "${ARGN}: std${stream} should be empty: '${${stream}}'")
    endif()
  endforeach()
endfunction()

run(0 TRUE FALSE --help)
run(0 TRUE FALSE --fast --help)
run(2 FALSE TRUE --no-such-option)
run(2 FALSE TRUE --server)
