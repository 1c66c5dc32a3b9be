#!/usr/bin/env bash
# check-exports.sh elf|pe LIBRARY EXPORT_LIST
# The library exports exactly the names in the list (with their ordinals on
# Windows) and nothing else, and each row of the list has its comment.
set -euo pipefail
kind=$1 lib=$2 list=$3
# Every row has its comment right above it: a /* ... */ block that says what
# the export computes and, for an export that returns a Status, its statuses.
bare=$(awk '
  /^\/\*/ { inside = 1; text = "" }
  inside { text = text " " $0; if ($0 ~ /\*\//) { inside = 0; comment = text; ended = NR }; next }
  /^ZEL32_EXPORT\(/ {
    split($0, field, ",")
    if (ended != NR - 1) print FILENAME ":" NR ": no comment: " $0
    else if (field[4] ~ /Status/ && comment !~ /STATUS_/) print FILENAME ":" NR ": no statuses: " $0
  }' "$list")
if [ -n "$bare" ]; then
  echo "export rows without their comment directly above them:"
  echo "$bare"
  exit 1
fi
want=$(sed -n 's/^ZEL32_EXPORT(\([0-9]*\), *\([a-z0-9_]*\),.*/\1 \2/p' "$list" | sort -k2)
if [ "$kind" = elf ]; then
  got=$(nm -D --defined-only "$lib" | awk '$2 ~ /^[TtWiDdBbRrVv]$/ {print $3}' | sort)
  want=$(echo "$want" | awk '{print $2}' | sort)
else
  objdump=$(command -v i686-w64-mingw32-objdump || command -v objdump)
  # The name pointer table lists "[index] name"; ordinal = index + base.
  table=$("$objdump" -p "$lib")
  base=$(echo "$table" | sed -n 's/^Ordinal Base[^0-9]*\([0-9]*\).*/\1/p' | head -1)
  got=$(echo "$table" | sed -n '/\[Ordinal\/Name Pointer\] Table/,/^$/p' |
        sed -n 's/^\s*\[\s*\([0-9]*\)\] \(.*\)$/\1 \2/p' |
        awk -v base="$base" '{print $1 + base, $2}' | sort -k2)
fi
if [ "$got" != "$want" ]; then
  echo "export table differs from the list"
  diff <(echo "$want") <(echo "$got") || true
  exit 1
fi
echo "exports match: $(echo "$got" | wc -l) names"
