#!/usr/bin/env bash
# Runs every benchmark program and prints, per operation, path, placement and
# size, the median ratio of our time to the reference's (below 1: faster).
# Usage: scripts/bench.sh [filter-regex]   e.g. scripts/bench.sh 'copy_bytes/ssse3'
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
bash "$root/scripts/install-deps.sh"
cmake -S "$root" -B "$root/build/native" >/dev/null
cmake --build "$root/build/native" -j "$(nproc)" >/dev/null
filter=${1:-.}
for prog in "$root"/build/native/bin/*_bench; do
  "$prog" --benchmark_filter="$filter" --benchmark_counters_tabular=true
done
