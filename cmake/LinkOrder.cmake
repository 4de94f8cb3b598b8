# The client's code in the order it first runs.
#
# The kernel maps a program's file pages 64 KiB at a time around each page it
# touches. The code the client runs on its way to the sign-in page is about
# 1 MiB, but scattered through its 36 MiB of code it kept some 13 MiB
# resident. Compiled with a section per function and per datum, and linked
# with GNU ld's own script plus the recorded order at the head of .text and
# .rodata (src/app/link-order/, written by bench/link_order/record.py), the
# code that runs lies side by side. A function the record does not name keeps
# its place; one it names that no longer exists is simply not matched.
#
# orvane_link_in_recorded_order(<executable>) does this where the linker is GNU
# ld and the libraries are static; elsewhere it does nothing.

set(ORVANE_LINK_ORDER_DIR ${PROJECT_SOURCE_DIR}/src/app/link-order)

function(orvane_recorded_order_possible out)
  set(${out} OFF PARENT_SCOPE)
  if(ORVANE_SHARED_LIBS OR APPLE OR NOT CMAKE_SYSTEM_NAME STREQUAL "Linux")
    return()
  endif()
  if(NOT EXISTS ${ORVANE_LINK_ORDER_DIR}/text.ld OR NOT EXISTS ${ORVANE_LINK_ORDER_DIR}/rodata.ld)
    return()
  endif()
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -Wl,--version OUTPUT_VARIABLE version ERROR_QUIET)
  if(version MATCHES "GNU ld")
    set(${out} ON PARENT_SCOPE)
  endif()
endfunction()

orvane_recorded_order_possible(ORVANE_LINK_IN_RECORDED_ORDER)
if(ORVANE_LINK_IN_RECORDED_ORDER)
  add_compile_options(-ffunction-sections -fdata-sections)
endif()

function(orvane_link_in_recorded_order target)
  if(NOT ORVANE_LINK_IN_RECORDED_ORDER)
    return()
  endif()
  # GNU ld's built-in script for how the client is linked (PIE, packed
  # relocations), printed by a trial link.
  set(probe ${CMAKE_CURRENT_BINARY_DIR}/link-order-probe.cpp)
  file(WRITE ${probe} "int main() { return 0; }\n")
  get_directory_property(link_options LINK_OPTIONS)
  set(flags)
  foreach(o ${link_options})
    string(REPLACE "LINKER:" "-Wl," o "${o}")
    list(APPEND flags ${o})
  endforeach()
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} ${flags} -Wl,--verbose ${probe} -o ${probe}.out
                  OUTPUT_VARIABLE verbose ERROR_QUIET RESULT_VARIABLE rc)
  string(REGEX MATCH "\n=+\n(.*)\n=+\n" script "${verbose}")
  set(script "${CMAKE_MATCH_1}")
  string(REGEX MATCH "\n  \\.text[ ]+:\n  {\n" text_head "${script}")
  string(REGEX MATCH "\n  \\.rodata[ ]+: {" rodata_head "${script}")
  if(NOT rc EQUAL 0 OR NOT text_head OR NOT rodata_head)
    message(WARNING "GNU ld's script has no .text or .rodata where expected: the client is linked in plain order")
    return()
  endif()
  string(REPLACE "${text_head}" "${text_head}    INCLUDE \"${ORVANE_LINK_ORDER_DIR}/text.ld\"\n" script "${script}")
  string(REPLACE "${rodata_head}" "${rodata_head} INCLUDE \"${ORVANE_LINK_ORDER_DIR}/rodata.ld\"" script
                 "${script}")
  set(out ${CMAKE_CURRENT_BINARY_DIR}/${target}-recorded-order.ld)
  file(WRITE ${out} "${script}")
  target_link_options(${target} PRIVATE LINKER:-T,${out})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${out} ${ORVANE_LINK_ORDER_DIR}/text.ld
                                                              ${ORVANE_LINK_ORDER_DIR}/rodata.ld)
endfunction()
