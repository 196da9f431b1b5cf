#!/usr/bin/env bash
# Installs what is needed, builds the benchmarks (optimised, no sanitizer) and runs every one of
# them. Each prints its figures as ratios against a reference measured in the same run.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$here/scripts/env.sh"

bash "$here/scripts/install-deps.sh"
cantora_configure build-bench -DCMAKE_BUILD_TYPE=Release -DCANTORA_TESTS=OFF -DCANTORA_BENCH=ON
cantora_build build-bench --target cantora_benches
root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
export CANTORA_ROOT="$root" QT_QPA_PLATFORM=offscreen
found=0
for b in $(find "$here/build-bench/bench" -type f -executable -name 'bench_*' | sort); do
  found=1
  echo "== $(basename "$b")"
  "$b" "$@"
done
[ $found -eq 1 ] || echo "no benchmarks built yet"
