#!/usr/bin/env bash
# Writes the hash of every export's results on every processor path of this
# machine, one line per export and path and then the total, from a build
# tree: natively, or under wine when the tree holds the Windows build. The
# same tree before and after a change gives the same file when the change
# leaves every result as it was. The program is brought up to date first;
# further arguments go to it (--any-nan: NaN payloads not compared).
# Usage: scripts/hash-exports.sh BUILD_DIR OUT_FILE [--any-nan]
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 BUILD_DIR OUT_FILE [--any-nan]" >&2
  exit 2
fi
build=$1
out=$2
shift 2

cmake --build "$build" --target zel32_export_hash -j 8 >/dev/null
if [ -f "$build/bin/zel32_export_hash.exe" ]; then
  export WINEDEBUG=-all
  export WINEPREFIX=${WINEPREFIX:-$HOME/.wine-zel32}
  [ -d "$WINEPREFIX" ] || wineboot --init >/dev/null 2>&1 || true
  run=(wine "$build/bin/zel32_export_hash.exe")
else
  run=("$build/bin/zel32_export_hash")
fi

# The lines go to OUT_FILE only when the whole run succeeded.
tmp=$(mktemp)
trap 'rm -f "$tmp"' EXIT
"${run[@]}" "$@" | tr -d '\r' >"$tmp"
mv "$tmp" "$out"
trap - EXIT
