#!/usr/bin/env bash
# Builds both targets and runs every test: native (plain, then under
# AddressSanitizer and UndefinedBehaviorSanitizer) and the Windows DLL under
# wine. Usage: scripts/test-all.sh [--quick]   (--quick skips the long sweeps)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
jobs=$(nproc)
long=ON
[ "${1:-}" = --quick ] && long=OFF

bash "$root/scripts/install-deps.sh" windows

export WINEDEBUG=-all
export WINEPREFIX=${WINEPREFIX:-$HOME/.wine-zel32}
# One wine prefix made up front, so the parallel tests do not race to make it.
[ -d "$WINEPREFIX" ] || wineboot --init >/dev/null 2>&1 || true

build() {  # dir, cmake args...
  local dir=$1
  shift
  cmake -S "$root" -B "$dir" -DZEL32_LONG_TESTS=$long "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

build "$root/build/native"
# The long sweeps run in the plain trees; under the sanitizers they would only repeat them slowly.
build "$root/build/sanitize" -DZEL32_SANITIZE=ON -DZEL32_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZEL32_LONG_TESTS=OFF
build "$root/build/windows" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/mingw-i686.cmake"

status=0
for dir in native sanitize windows; do
  echo "=== tests: $dir"
  ctest --test-dir "$root/build/$dir" -j "$jobs" --output-on-failure || status=1
done
exit $status
