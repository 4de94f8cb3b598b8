#!/usr/bin/env bash
# Every binding and function of every QML file compiles to C++ (qmlcachegen's
# ahead-of-time compiler): typed access end to end, nothing left to the
# interpreter. Runs the build's own qmlcachegen commands for every QML file
# under src/ and the example feature, widgets and the kit included, with the
# compiler's log on, and fails on any binding or function it could not compile.
#
# It also fails on a member read of a value-type argument in what did compile
# (scripts/aot-value-arguments.py): Qt 6.4 reads it from the wrong memory.
#
# What Qt 6.4 cannot compile at all is listed in scripts/aot-allowed/<area>.txt,
# one line each:
#   <path under src/ or tests/>:<binding or function name>  <reason>
# e.g.
#   features/tasks/presentation/plaza/TaskPlazaPage.qml:onWheel  wheel events are untyped in 6.4
# A failure not listed there fails the check; a listed one that now compiles
# is reported so that its line can go.
#
#   scripts/check-aot.sh [BUILD] [--list]   --list prints every failure (listed or not) and exits 0
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=build/test
LIST=0
for arg in "$@"; do
  case "$arg" in
    --list) LIST=1 ;;
    *) BUILD=$arg ;;
  esac
done
ninja_file="$BUILD/build.ninja"
[ -f "$ninja_file" ] || { echo "check-aot: no $ninja_file" >&2; exit 1; }
mapfile -t commands < <(grep -E '^  COMMAND = .*qmlcachegen --bare --resource-path' "$ninja_file" |
  grep -E ' /[^ ]*/(src|tests/example_feature)/[^ ]*\.qml$' |
  sed 's/^  COMMAND = //')
if [ ${#commands[@]} -eq 0 ]; then
  echo "check-aot: no QML files"
  exit 0
fi
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
# "<relative path>:<name>" of every allowed failure.
allowed="$out/allowed"
cat scripts/aot-allowed/*.txt 2>/dev/null | sed -E 's/[[:space:]]+.*$//' | grep -vE '^(#|$)' | sort -u >"$allowed" || true
failures="$out/failures"
: >"$failures"
root="$PWD"
# One qmlcachegen run per file, as many at once as there are cores; each
# writes its own scratch output and its own list of failures.
check_one() {
  local i=$1 cmd file rel log
  cmd=$(sed -n "${i}p" "$out/commands")
  file=$(printf '%s' "$cmd" | grep -oE '[^ ]+\.qml$')
  rel=${file#"$root"/}
  rel=${rel#src/}
  # Write to a scratch file, never over the build's own output.
  cmd=$(printf '%s' "$cmd" | sed -E "s# -o [^ ]+# -o $out/aot-$i.cpp#")
  log=$(QT_LOGGING_RULES="qt.qml.compiler.aot=true" bash -c "$cmd" 2>&1 || true)
  # What compiled may still read a member of a value-type argument from the
  # wrong memory (Qt 6.4): never allowed.
  if [ -f "$out/aot-$i.cpp" ]; then
    python3 "$root/scripts/aot-value-arguments.py" "$out/aot-$i.cpp" "$rel:value-argument" >"$out/values-$i" || true
  fi
  rm -f "$out/aot-$i.cpp"
  # The log names each binding or function before it tries it:
  #   qt.qml.compiler.aot: Compiling binding for property "text"   (or: Compiling function "open")
  #   qt.qml.compiler.aot: Compilation failed: "<file>:<line>:<col>: <why>"
  awk -v rel="$rel" '
    /qt.qml.compiler.aot: Compiling / {
      if (match($0, /"[^"]*"/)) name = substr($0, RSTART + 1, RLENGTH - 2)
    }
    /qt.qml.compiler.aot: Compilation failed: / {
      msg = $0
      sub(/^qt.qml.compiler.aot: Compilation failed: "/, "", msg)
      sub(/"$/, "", msg)
      printf "%s:%s\t%s\n", rel, (name == "" ? "?" : name), msg
    }' <<<"$log" >"$out/failures-$i"
  cat "$out/values-$i" >>"$out/failures-$i" 2>/dev/null || true
}
export -f check_one
export out root
printf '%s\n' "${commands[@]}" >"$out/commands"
seq 1 ${#commands[@]} | xargs -P "$(nproc)" -I{} bash -c 'check_one {}'
for i in $(seq 1 ${#commands[@]}); do
  cat "$out/failures-$i" >>"$failures"
done
if [ $LIST -eq 1 ]; then
  cat "$failures"
  echo "check-aot: $(wc -l <"$failures") failures in ${#commands[@]} QML files"
  exit 0
fi
new=0
while IFS=$'\t' read -r key msg; do
  if ! grep -qxF "$key" "$allowed"; then
    echo "$msg" >&2
    new=$((new + 1))
  fi
done <"$failures"
cut -f1 "$failures" | sort -u >"$out/seen"
stale=$(comm -23 "$allowed" "$out/seen" || true)
if [ -n "$stale" ]; then
  echo "check-aot: these allowed entries now compile; remove them from scripts/aot-allowed/:" >&2
  printf '  %s\n' $stale >&2
fi
if [ $new -ne 0 ]; then
  echo "check-aot: $new bindings or functions above are not compiled ahead of time (and not in scripts/aot-allowed/)" >&2
  exit 1
fi
echo "check-aot: ${#commands[@]} QML files compile ahead of time ($(wc -l <"$allowed") allowed exceptions)"
