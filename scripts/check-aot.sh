#!/usr/bin/env bash
# Every binding of a feature page compiles to C++ (qmlcachegen's ahead-of-time
# compiler): typed access end to end, nothing left to the interpreter. Runs the
# build's own qmlcachegen commands for the QML files of the feature modules
# (src/features/ and the example feature; not the widgets that live beside a
# feature's pages, which follow the kit's rules) with the compiler's log on, and fails
# on any binding or function it could not compile.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${1:-build/test}
ninja_file="$BUILD/build.ninja"
[ -f "$ninja_file" ] || { echo "check-aot: no $ninja_file" >&2; exit 1; }
mapfile -t commands < <(grep -E '^  COMMAND = .*qmlcachegen --bare --resource-path' "$ninja_file" |
  grep -E ' /[^ ]*/(src/features|tests/example_feature)/[^ ]*\.qml$' | grep -vE '/presentation/([^/ ]+/)?widgets/' |
  sed 's/^  COMMAND = //')
if [ ${#commands[@]} -eq 0 ]; then
  echo "check-aot: no feature pages"
  exit 0
fi
failed=0
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
for cmd in "${commands[@]}"; do
  # Write to a scratch file, never over the build's own output.
  cmd=$(printf '%s' "$cmd" | sed -E "s# -o [^ ]+# -o $out/aot.cpp#")
  log=$(QT_LOGGING_RULES="qt.qml.compiler.aot=true" bash -c "$cmd" 2>&1 || true)
  if grep -q "Compilation failed" <<<"$log"; then
    grep "Compilation failed" <<<"$log" | sed -E 's/^qt.qml.compiler.aot: Compilation failed: "(.*)"$/\1/' >&2
    failed=1
  fi
done
if [ $failed -ne 0 ]; then
  echo "check-aot: bindings above are not compiled ahead of time" >&2
  exit 1
fi
echo "check-aot: ${#commands[@]} feature QML files compile ahead of time"
