#!/usr/bin/env bash
# step-cpu.sh LOG OUTPUT COMMAND…: runs COMMAND and appends "OUTPUT user sys
# wall" (seconds of COMMAND and its children) to LOG. step-cpu.cmake makes it
# the launcher of every compile, link and custom step, so that a build on a
# loaded machine still yields each step's own CPU cost (simulate-build.py).
log=$1 output=$2
shift 2
case $output in /*) ;; *) output=$PWD/$output ;; esac
exec /usr/bin/time -a -o "$log" -f "$output %U %S %e" "$@"
