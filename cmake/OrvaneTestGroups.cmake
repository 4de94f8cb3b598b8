# Run by CTest when it starts (see orvane_register_tests in OrvaneTargets.cmake):
# lists the cases of one GoogleTest executable and writes a CTest file that
# runs them in groups, a few cases of one suite per process.
#
# Starting a sanitized test executable costs one to three seconds before its
# first case runs (the loader relocating a few hundred megabytes of
# instrumented code and data) and about as much again at exit (the leak
# checker): with one process per case most of a test run went to that.
# Cases of one suite share their fixture's code and are written to run one
# after the other in one process, as GoogleTest runs them by default; groups
# stay small so that the run still spreads over every core and a failing
# group names few cases.
#
# Variables: EXECUTABLE, WORKING_DIR, OUTPUT, TIMEOUT, ENVIRONMENT (a ;-list,
# passed with | for ;), GROUP_SIZE, DISCOVERY_TIMEOUT, ALONE (a regular
# expression: suites whose cases each get a process of their own, as
# "Suite.Case").
cmake_minimum_required(VERSION 3.25)

execute_process(
  COMMAND "${EXECUTABLE}" --gtest_list_tests
  WORKING_DIRECTORY "${WORKING_DIR}"
  TIMEOUT ${DISCOVERY_TIMEOUT}
  OUTPUT_VARIABLE listing
  RESULT_VARIABLE result)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "Listing the cases of ${EXECUTABLE} failed (${result}):\n${listing}")
endif()

string(REPLACE "|" ";" environment "${ENVIRONMENT}")
set(script "")
set(suite "")
set(cases "")

function(bracket out value)
  set(eq "=")
  while(value MATCHES "\\]${eq}\\]")
    string(APPEND eq "=")
  endwhile()
  set(${out} "[${eq}[${value}]${eq}]" PARENT_SCOPE)
endfunction()

# Appends one CTest entry for the cases of `suite` held in `cases`.
macro(flush_suite)
  if(suite AND cases)
    set(size ${GROUP_SIZE})
    if(ALONE AND suite MATCHES "${ALONE}")
      set(size 1)
    endif()
    list(LENGTH cases count)
    set(chunk 0)
    set(index 0)
    while(index LESS count)
      math(EXPR chunk "${chunk} + 1")
      math(EXPR last "${index} + ${size} - 1")
      if(last GREATER_EQUAL count)
        math(EXPR last "${count} - 1")
      endif()
      set(filter "")
      foreach(i RANGE ${index} ${last})
        list(GET cases ${i} c)
        if(filter)
          string(APPEND filter ":")
        endif()
        string(APPEND filter "${suite}.${c}")
      endforeach()
      if(size EQUAL 1)
        set(name "${filter}")
      elseif(count GREATER size)
        set(name "${suite}#${chunk}")
      else()
        set(name "${suite}")
      endif()
      bracket(qname "${name}")
      bracket(qexe "${EXECUTABLE}")
      bracket(qfilter "--gtest_filter=${filter}")
      bracket(qdir "${WORKING_DIR}")
      bracket(qenv "${environment}")
      string(APPEND script "add_test(${qname} ${qexe} ${qfilter} --gtest_also_run_disabled_tests)\n")
      string(APPEND script "set_tests_properties(${qname} PROPERTIES WORKING_DIRECTORY ${qdir} TIMEOUT ${TIMEOUT} ENVIRONMENT ${qenv})\n")
      # An entry of one case reports that case's GTEST_SKIP as skipped, not passed.
      if(index EQUAL last)
        string(APPEND script "set_tests_properties(${qname} PROPERTIES SKIP_REGULAR_EXPRESSION [==[\\[  SKIPPED \\]]==])\n")
      endif()
      math(EXPR index "${last} + 1")
    endwhile()
  endif()
  set(cases "")
endmacro()

string(REPLACE ";" "\\;" listing "${listing}")
string(REPLACE "\n" ";" lines "${listing}")
foreach(line IN LISTS lines)
  if(line STREQUAL "" OR line MATCHES "gtest_main\\.cc")
    continue()
  endif()
  if(NOT line MATCHES "^  ")
    flush_suite()
    # "Suite." or "Suite/0.  # TypeParam = …"
    string(REGEX REPLACE "\\.( *#.*)?$" "" suite "${line}")
  else()
    string(STRIP "${line}" c)
    string(REGEX REPLACE " +#.*" "" c "${c}")
    if(suite MATCHES "^DISABLED_" OR c MATCHES "^DISABLED_")
      continue()
    endif()
    list(APPEND cases "${c}")
  endif()
endforeach()
flush_suite()

file(WRITE "${OUTPUT}" "${script}")
