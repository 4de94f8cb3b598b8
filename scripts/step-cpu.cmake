# Records the CPU seconds of every step of a build (scripts/step-cpu.sh):
#   cmake -S . -B <dir> … -DCMAKE_PROJECT_INCLUDE=$PWD/scripts/step-cpu.cmake
# writes <dir>/step-cpu.log as the build runs; scripts/simulate-build.py reads it.
set(_step_cpu "${CMAKE_CURRENT_LIST_DIR}/step-cpu.sh" "${CMAKE_BINARY_DIR}/step-cpu.log")
string(JOIN " " _step_cpu ${_step_cpu})
set_property(GLOBAL PROPERTY RULE_LAUNCH_COMPILE "${_step_cpu} <OBJECT>")
set_property(GLOBAL PROPERTY RULE_LAUNCH_LINK "${_step_cpu} <TARGET>")
set_property(GLOBAL PROPERTY RULE_LAUNCH_CUSTOM "${_step_cpu} <OUTPUT>")
