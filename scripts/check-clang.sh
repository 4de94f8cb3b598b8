#!/usr/bin/env bash
# The client's sources through clang (the macOS build's compiler), syntax only:
# a configure-only clang build in build/clang gives the compile commands, the
# moc step of every target writes the files the sources include, and then
# `clang++ -fsyntax-only` reads every translation unit under src/ in parallel.
# Nothing is compiled to objects, so the folder stays small (about 65 MB).
#
#   scripts/check-clang.sh            all of src/
#   scripts/check-clang.sh PATTERN…   only the files whose path contains a pattern
#
# Environment: CLANG_CXX (default clang++-14, else clang++), JOBS, CLANG_DIR.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
DIR=${CLANG_DIR:-build/clang}
JOBS=${JOBS:-$(nproc)}
CXX=${CLANG_CXX:-}
if [ -z "$CXX" ]; then
  if command -v clang++-14 >/dev/null; then CXX=clang++-14; else CXX=clang++; fi
fi
if ! command -v "$CXX" >/dev/null; then
  echo "check-clang: $CXX not found (scripts/install-deps.sh installs clang-14)" >&2
  exit 1
fi
CC=${CXX/clang++/clang}
start=$(date +%s)

# The client only (no tests, no benchmarks), without a compiler cache: the
# commands are run here, not by the build. Without precompiled headers: each
# source is read with only what it includes itself, so that one that forgot
# an include fails here; each source is its own unit.
CC="$CC" CXX="$CXX" cmake -S . -B "$DIR" -G Ninja -DORVANE_BUILD_TESTS=OFF -DORVANE_BUILD_BENCH=OFF \
  -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DCMAKE_CXX_COMPILER_LAUNCHER= -DCMAKE_DISABLE_PRECOMPILE_HEADERS=ON \
  -DORVANE_UNITY_SOURCES=OFF \
  >"$DIR.configure.log" 2>&1 || {
  cat "$DIR.configure.log" >&2
  exit 1
}
rm -f "$DIR.configure.log"

# moc for every target (the same step the build's <target>_autogen runs),
# without building what the targets link. The QML cache targets' sources are
# made by the build itself and are not the client's sources: left out.
find "$ROOT/$DIR" -path '*/CMakeFiles/*_autogen.dir/AutogenInfo.json' ! -path '*_qmlcache_autogen.dir/*' -print0 |
  xargs -0 -r -P "$JOBS" -I{} cmake -E cmake_autogen {} ""

python3 - "$ROOT" "$DIR/compile_commands.json" "$JOBS" "$@" <<'EOF'
import concurrent.futures, json, os, shlex, subprocess, sys

root, commands, jobs, patterns = sys.argv[1], sys.argv[2], int(sys.argv[3]), sys.argv[4:]
src = os.path.join(root, "src") + os.sep
units = []
for entry in json.load(open(commands)):
    path = entry["file"]
    if not path.startswith(src) or (patterns and not any(p in path for p in patterns)):
        continue
    args = shlex.split(entry["command"])
    out, i = [], 0
    while i < len(args):
        a = args[i]
        if a == "-o":
            i += 2
            continue
        if a in ("-c",) or a.startswith("-MF") or a in ("-MD", "-MMD"):
            i += 2 if a == "-MF" else 1
            continue
        if a == "-MT" or a == "-MQ":
            i += 2
            continue
        out.append(a)
        i += 1
    units.append((path, entry["directory"], out + ["-fsyntax-only", "-fno-color-diagnostics"]))

def check(unit):
    path, cwd, args = unit
    run = subprocess.run(args, cwd=cwd, capture_output=True, text=True)
    return path, run.returncode, run.stderr

failed = 0
with concurrent.futures.ThreadPoolExecutor(max_workers=jobs) as pool:
    for path, rc, err in pool.map(check, units):
        if rc != 0:
            failed += 1
            sys.stderr.write(f"check-clang: {os.path.relpath(path, root)}\n{err}")
print(f"check-clang: {len(units)} files, {failed} with errors")
sys.exit(1 if failed else 0)
EOF
echo "check-clang: $(($(date +%s) - start)) s"
