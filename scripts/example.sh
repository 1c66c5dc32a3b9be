#!/usr/bin/env bash
# Builds the shipped library and a small host program that loads it, then
# runs the host: natively, and with "windows" as the DLL under wine.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
target=${1:-native}
if [ "$target" = windows ]; then
  bash "$root/scripts/install-deps.sh" windows
  cmake -S "$root" -B "$root/build/windows" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake" >/dev/null
  cmake --build "$root/build/windows" -j "$(nproc)" --target zel32_example
  cd "$root/build/windows/bin" && WINEDEBUG=-all wine zel32_example.exe
else
  bash "$root/scripts/install-deps.sh"
  cmake -S "$root" -B "$root/build/native" >/dev/null
  cmake --build "$root/build/native" -j "$(nproc)" --target zel32_example
  cd "$root/build/native/bin" && ./zel32_example
fi
