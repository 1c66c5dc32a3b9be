#!/usr/bin/env bash
# check-headers.sh CXX SOURCE_DIR [JOBS]
# Every library header, per-path bodies included, compiles on its own: a
# file that includes nothing but it passes -fsyntax-only (a per-path body
# alone sees the SSE2 path, common/target.h). Prints the ones that do not.
set -euo pipefail
cxx=$1 root=$2 jobs=${3:-$(nproc)}
cd "$root"
# include/zel32_exports.h is a list, read only with ZEL32_EXPORT defined
# (include/zel32.h, which is checked, reads it).
mapfile -t headers < <({ git ls-files -- common frame vector fft fir design exports include 2>/dev/null | grep -E '\.h$' ||
                         find common frame vector fft fir design exports include -name '*.h' 2>/dev/null; } |
                       grep -v -x 'include/zel32_exports.h')
[ ${#headers[@]} -gt 0 ] || { echo "no headers found under $root"; exit 1; }
check_one() {
  printf '#include "%s"\n' "$3" |
    "$1" -std=c++17 -fsyntax-only -Wall -Wextra -Wshadow -Wno-psabi -Werror -DZEL32_BUILDING -I"$2" -I"$2/include" -x c++ - \
      >/dev/null 2>&1 || { echo "does not compile alone: $3"; return 1; }
}
export -f check_one
printf '%s\n' "${headers[@]}" | xargs -P "$jobs" -I{} bash -c 'check_one "$@"' _ "$cxx" "$root" {} && status=0 || status=1
echo "${#headers[@]} headers checked"
exit $status
