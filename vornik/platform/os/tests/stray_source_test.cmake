# The check of the OS layer's source lists (../sources.cmake), run on a copy of the layer: it
# passes as the layer is, and stops at a second back-end dropped beside a face's own or beside
# the shared files. Run by CTest as `cmake -DOS_DIR=... -DWORK_DIR=... -P` this file.
file(REMOVE_RECURSE ${WORK_DIR})
file(COPY ${OS_DIR}/ DESTINATION ${WORK_DIR} FILES_MATCHING PATTERN "*.cpp" PATTERN "*.cmake")

function(run_check expect_failure what)
  execute_process(COMMAND ${CMAKE_COMMAND} -P ${WORK_DIR}/sources.cmake
                  RESULT_VARIABLE status ERROR_VARIABLE errors OUTPUT_QUIET)
  string(REPLACE "\n" " " errors "${errors}")
  if(expect_failure AND (status EQUAL 0 OR NOT errors MATCHES "${what}"))
    message(FATAL_ERROR "a stray ${what} passed the check (status ${status}: ${errors})")
  elseif(NOT expect_failure AND NOT status EQUAL 0)
    message(FATAL_ERROR "the check refused ${what}: ${errors}")
  endif()
endfunction()

run_check(FALSE "the layer as it is")
foreach(stray desktop/null_sound.cpp sound/null_sound.cpp web/null_page_window.cpp
              window/other_window.cpp files/png_image.cpp)
  file(WRITE ${WORK_DIR}/${stray} "// stray\n")
  run_check(TRUE ${stray})
  file(REMOVE ${WORK_DIR}/${stray})
endforeach()
# A face's tests are no back-end.
file(WRITE ${WORK_DIR}/desktop/tests/another_test.cpp "// a test\n")
run_check(FALSE "a new test beside a face's tests")
file(REMOVE_RECURSE ${WORK_DIR})
