#!/usr/bin/env bash
# Installs what is needed, then builds and runs the whole test suite: a normal build, a build with
# AddressSanitizer and UndefinedBehaviorSanitizer, and the fuzz targets (clang, bounded runs).
# Extra arguments are handed to the ctest calls of the normal and sanitizer builds (for example
# -L hardware or -R tst_hardwareobjectmanager); the fuzz build always runs all its targets.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/scripts/env.sh"

bash "$here/scripts/install-deps.sh" || exit 1

status=0
run_suite() {
  local dir=$1; shift
  if ! ctest --test-dir "$here/$dir" --output-on-failure --no-tests=ignore -j "$CANTORA_JOBS" "$@"; then
    echo "== tests failed in $dir" >&2
    status=1
  fi
}

echo "== normal build"
cantora_configure build -DCMAKE_BUILD_TYPE=RelWithDebInfo && cantora_build build || exit 1
run_suite build "$@"

echo "== sanitizer build"
cantora_configure build-asan -DCMAKE_BUILD_TYPE=Debug -DCANTORA_SANITIZE=ON -DCANTORA_BENCH=OFF \
  && cantora_build build-asan || exit 1
run_suite build-asan "$@"

echo "== fuzz build"
CC=clang CXX=clang++ cantora_configure build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCANTORA_FUZZ=ON \
  && cantora_build build-fuzz --target cantora_fuzzers || exit 1
run_suite build-fuzz -L fuzz

[ $status -eq 0 ] && echo "== all tests passed"
exit $status
