#!/usr/bin/env bash
# Kills a process that rewrites the preference store with SIGKILL many times at random moments and checks,
# after every kill, that the store holds a whole old or new value and set nothing aside.
# Usage: bench/store_durability.sh [BUILD_DIR] [KILLS]   (defaults: build/h-audio, 5000)
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$here/build/h-audio}"
kills="${2:-5000}"
exe="$build/tests/test_engine_platform"
if [ ! -x "$exe" ]; then
  echo "store_durability: $exe not found; build it with: cmake --build $build --target test_engine_platform" >&2
  exit 1
fi
echo "store_durability: $kills kills (data folder under ${TMPDIR:-/tmp})"
QV_STORE_KILLS="$kills" "$exe" --gtest_filter='StoreDurability.*' --gtest_brief=1
