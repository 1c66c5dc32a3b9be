#!/usr/bin/env bash
# Installs what the builds need on a Debian machine (as root), skipping what
# is already there.
set -euo pipefail
need=()
want_native=(g++ cmake make pkg-config googletest libgtest-dev libbenchmark-dev libfftw3-dev libliquid-dev binutils)
want_windows=(g++-mingw-w64-i686-posix wine)
want=("${want_native[@]}")
[ "${1:-}" = windows ] && want+=("${want_windows[@]}")
for p in "${want[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || need+=("$p")
done
if [ "${1:-}" = windows ]; then
  if ! dpkg --print-foreign-architectures | grep -qx i386; then
    dpkg --add-architecture i386
    need+=(wine32:i386)
  fi
  dpkg -s wine32:i386 >/dev/null 2>&1 || need+=(wine32:i386)
fi
if [ ${#need[@]} -gt 0 ]; then
  echo "installing: ${need[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -q
  apt-get install -y -q --no-install-recommends "${need[@]}"
fi
