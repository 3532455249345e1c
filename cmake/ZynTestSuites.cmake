# zyn_add_suite_tests(<target> <name> [SHARD_TESTS n] [TIMEOUT s] [EACH_TEST suite...]): one
# CTest entry for each GoogleTest suite of a test program, named <name>/<Suite>, so that CTest
# spreads a program's work over the processors. A suite of more than SHARD_TESTS tests
# (default 30) is split into shards of about that many (<name>/<Suite>/<i>), each running its
# part with GoogleTest's own sharding; a suite named after EACH_TEST, whose few tests each take
# long, gets a shard for each test. The suites are listed by running the program after each link; until it has been
# built, one entry stands for the whole program and fails, saying so.
#
# Run as a script (cmake -P) by the link step, it writes the entries' file:
#   -D PROGRAM=... -D NAME=... -D OUT=... -D SHARD_TESTS=... -D TIMEOUT=... -D EACH_TEST=a,b
if(CMAKE_SCRIPT_MODE_FILE)
  cmake_minimum_required(VERSION 3.25)
  execute_process(COMMAND "${PROGRAM}" --gtest_list_tests
                  OUTPUT_VARIABLE listing RESULT_VARIABLE status ERROR_VARIABLE errors)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${PROGRAM} --gtest_list_tests failed (${status}): ${errors}")
  endif()
  string(REPLACE ";" "\\;" listing "${listing}")
  string(REPLACE "\n" ";" lines "${listing}")
  set(suites "")
  set(suite "")
  foreach(line IN LISTS lines)
    if(line MATCHES "^([^ #][^ ]*)\\.")
      set(suite "${CMAKE_MATCH_1}")
      if(NOT suite MATCHES "^DISABLED_")
        list(APPEND suites "${suite}")
        set(count_${suite} 0)
      endif()
    elseif(line MATCHES "^  ([^ ]+)" AND NOT suite STREQUAL "" AND NOT CMAKE_MATCH_1 MATCHES "^DISABLED_")
      math(EXPR count_${suite} "${count_${suite}} + 1")
    endif()
  endforeach()
  string(REPLACE "," ";" each_test "${EACH_TEST}")
  set(text "# Written by cmake/ZynTestSuites.cmake from ${PROGRAM} --gtest_list_tests.\n")
  foreach(suite IN LISTS suites)
    set(count ${count_${suite}})
    if(count EQUAL 0)
      continue()
    endif()
    set(per_shard ${SHARD_TESTS})
    if(suite IN_LIST each_test)
      set(per_shard 1)
    endif()
    math(EXPR shards "(${count} + ${per_shard} - 1) / ${per_shard}")
    if(shards LESS_EQUAL 1)
      string(APPEND text "add_test([=[${NAME}/${suite}]=] [=[${PROGRAM}]=] --gtest_brief=1 [=[--gtest_filter=${suite}.*]=])\n"
                         "set_tests_properties([=[${NAME}/${suite}]=] PROPERTIES TIMEOUT ${TIMEOUT})\n")
    else()
      math(EXPR last "${shards} - 1")
      foreach(i RANGE ${last})
        set(entry "${NAME}/${suite}/${i}")
        string(APPEND text "add_test([=[${entry}]=] [=[${PROGRAM}]=] --gtest_brief=1 [=[--gtest_filter=${suite}.*]=])\n"
                           "set_tests_properties([=[${entry}]=] PROPERTIES TIMEOUT ${TIMEOUT} "
                           "ENVIRONMENT \"GTEST_TOTAL_SHARDS=${shards};GTEST_SHARD_INDEX=${i}\")\n")
      endforeach()
    endif()
  endforeach()
  file(WRITE "${OUT}.new" "${text}")
  file(RENAME "${OUT}.new" "${OUT}")
  return()
endif()

function(zyn_add_suite_tests target name)
  cmake_parse_arguments(arg "" "SHARD_TESTS;TIMEOUT" "EACH_TEST" ${ARGN})
  if(NOT arg_SHARD_TESTS)
    set(arg_SHARD_TESTS 30)
  endif()
  if(NOT arg_TIMEOUT)
    set(arg_TIMEOUT 900)
  endif()
  string(REPLACE "/" "_" file_name "${name}")
  string(REPLACE ";" "," each_test "${arg_EACH_TEST}")
  set(entries "${CMAKE_CURRENT_BINARY_DIR}/${file_name}_suites.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D PROGRAM=$<TARGET_FILE:${target}> -D NAME=${name} -D OUT=${entries}
            -D SHARD_TESTS=${arg_SHARD_TESTS} -D TIMEOUT=${arg_TIMEOUT} -D EACH_TEST=${each_test}
            -P ${PROJECT_SOURCE_DIR}/cmake/ZynTestSuites.cmake
    COMMENT "Listing the test suites of ${target}"
    VERBATIM)
  set(include_file "${CMAKE_CURRENT_BINARY_DIR}/${file_name}_include.cmake")
  file(WRITE "${include_file}"
    "if(EXISTS [=[${entries}]=])\n"
    "  include([=[${entries}]=])\n"
    "else()\n"
    "  add_test([=[${name}/NOT_BUILT]=] [=[${name}/NOT_BUILT]=])\n"
    "endif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${include_file}")
endfunction()
