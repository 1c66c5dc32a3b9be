#!/usr/bin/env bash
# Builds the shipped library and the examples (examples/), then runs each
# example, which checks its own result: natively, and with "windows" against
# the DLL under wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:-native}
examples=(tones lowpass resample vectors)
if [ "$target" = windows ]; then
  bash "$root/scripts/install-deps.sh" windows
  build=$root/build/windows run=wine exe=.exe
  export WINEDEBUG=-all
  cmake -S "$root" -B "$build" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
else
  bash "$root/scripts/install-deps.sh"
  build=$root/build/native run= exe=
  cmake -S "$root" -B "$build" >/dev/null
fi
cmake --build "$build" -j "$(nproc)" --target "${examples[@]/#/example_}"
for example in "${examples[@]}"; do
  echo "== $example"
  $run "$build/bin/example_$example$exe"
done
