#!/usr/bin/env bash
# Every C++ file is formatted as .clang-format says (make format fixes it).
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t files < <(git ls-files -co --exclude-standard -- '*.cpp' '*.h' | grep -vE '^build/')
clang-format --dry-run -Werror "${files[@]}"
echo "format: ${#files[@]} files clean"
