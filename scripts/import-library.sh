#!/usr/bin/env bash
# import-library.sh NM DLLTOOL DEF DLL IMPORT_LIBRARY OBJECTS...
# The import library of the 32-bit DLL. The DLL exports plain names (i001),
# but a caller's compiler refers to a stdcall function by its decorated name
# (_i001@4), which an import library made from the plain .def does not hold.
# The decorated names are read from the objects that define the exports and
# joined with the .def's ordinals; dlltool --kill-at then binds each
# decorated name to the plain export of the same ordinal.
set -euo pipefail
nm=$1 dlltool=$2 def=$3 dll=$4 lib=$5
shift 5
work=$(mktemp -d "${TMPDIR:-/tmp}/zel32-implib.XXXXXX")
trap 'rm -rf "$work"' EXIT

"$nm" --defined-only "$@" 2>/dev/null | sed -n 's/^[0-9a-f]* T _\(i[0-9]*@[0-9]*\)$/\1/p' | sort -u >"$work/decorated"
{
  echo "LIBRARY $(basename "$dll")"
  echo "EXPORTS"
  sed -n 's/^\(i[0-9]*\) @\([0-9]*\)$/\1 \2/p' "$def" | while read -r name ordinal; do
    decorated=$(grep -x "$name@[0-9]*" "$work/decorated" || true)
    if [ -z "$decorated" ]; then
      echo "import-library.sh: no stdcall definition of $name in the objects" >&2
      exit 1
    fi
    echo "$decorated @$ordinal"
  done
} >"$work/stdcall.def"
"$dlltool" --kill-at --def "$work/stdcall.def" --dllname "$(basename "$dll")" --output-lib "$lib"
