#!/usr/bin/env bash
# check-install.sh elf|pe BUILD_DIR SOURCE_DIR GENERATOR [CMAKE_ARGS...]
# Installs the built tree to a temporary prefix and checks that every file a
# caller needs is there (on Linux the versioned library, its soname and the
# link for -lzel32), then builds against the installed files only:
#  - examples/ with find_package(zel32), each example run from a folder
#    other than its own;
#  - a caller that links zel32::zel32 and refers to every export;
#  - a caller compiled and linked with `pkg-config --cflags --libs zel32`
#    (on Windows also linked -static with the import library by its path).
# Windows programs run under wine. CMAKE_ARGS go to every configure step:
# toolchain, compilers, build type, flags. ZEL32_CC and ZEL32_CFLAGS (from
# the environment) compile the pkg-config caller.
set -euo pipefail
kind=$1 build=$2 source=$3 generator=$4
shift 4
work=$(mktemp -d "${TMPDIR:-/tmp}/zel32-install.XXXXXX")
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix

cmake --install "$build" --prefix "$prefix" >/dev/null

config=$(cd "$prefix" && find . -path '*/cmake/zel32/zel32Config.cmake' | sed 's|^\./||')
[ -n "$config" ] || { echo "no zel32Config.cmake under the prefix"; exit 1; }
package=$(dirname "$config")
lib=$(dirname "$(dirname "$package")")
want=(include/zel32.h include/zel32_exports.h "$config" "$package/zel32ConfigVersion.cmake"
      "$package/zel32Targets.cmake" "$lib/pkgconfig/zel32.pc")
if [ "$kind" = pe ]; then
  want+=(bin/zel32.dll "$lib/libzel32.dll.a" "$lib/zel32.def")
  run=wine exe=.exe
else
  want+=("$lib/libzel32.so" "$lib/libzel32.so.0" "$lib/libzel32.so.0.1.0")
  run= exe=
fi
for f in "${want[@]}"; do
  if [ ! -f "$prefix/$f" ]; then
    echo "not installed: $f; the prefix holds:"
    (cd "$prefix" && find . -type f)
    exit 1
  fi
done
if [ "$kind" = elf ]; then
  [ "$(readlink "$prefix/$lib/libzel32.so")" = libzel32.so.0 ] &&
    [ "$(readlink "$prefix/$lib/libzel32.so.0")" = libzel32.so.0.1.0 ] ||
    { echo "libzel32.so -> libzel32.so.0 -> libzel32.so.0.1.0 expected:"; ls -l "$prefix/$lib"; exit 1; }
  soname=$(readelf -d "$prefix/$lib/libzel32.so.0.1.0" | sed -n 's/.*Library soname: \[\(.*\)\]/\1/p')
  [ "$soname" = libzel32.so.0 ] || { echo "soname '$soname', expected libzel32.so.0"; exit 1; }
fi

# Runs a program from another folder than its own: the library must be found
# by the program's rpath, beside it (Windows) or on the PATH it is given.
elsewhere=$work/elsewhere
mkdir -p "$elsewhere"
run_elsewhere() {
  echo "== $(basename "$1")"
  (cd "$elsewhere" && $run "$@")
}

# The examples, each checking its own result; warnings are errors here.
cmake --no-warn-unused-cli -S "$source/examples" -B "$work/examples" -G "$generator" -DCMAKE_PREFIX_PATH="$prefix" \
      -DCMAKE_COMPILE_WARNING_AS_ERROR=ON "$@" >/dev/null
cmake --build "$work/examples" >/dev/null
for example in tones lowpass resample vectors; do
  run_elsewhere "$work/examples/example_$example$exe"
done

# A caller that links zel32::zel32 (on Windows through the import library)
# and refers to every export by its declared name.
mkdir -p "$work/linked"
cat >"$work/linked/CMakeLists.txt" <<'CMAKE'
cmake_minimum_required(VERSION 3.20)
project(zel32_linked CXX)
find_package(zel32 0.1 REQUIRED)
add_executable(zel32_linked main.cpp)
target_link_libraries(zel32_linked PRIVATE zel32::zel32)
if(WIN32)
  target_link_options(zel32_linked PRIVATE -static-libgcc -static-libstdc++)
  add_custom_command(TARGET zel32_linked POST_BUILD COMMAND ${CMAKE_COMMAND} -E copy_if_different
                     $<TARGET_FILE:zel32::zel32> $<TARGET_FILE_DIR:zel32_linked>)
endif()
CMAKE
cat >"$work/linked/main.cpp" <<'CPP'
#include <cstdio>
#include "zel32.h"
#define ZEL32_EXPORT(ordinal, name, routine, ret, params, args) reinterpret_cast<const void*>(&name),
static const void* const kExports[] = {
#include "zel32_exports.h"
};
#undef ZEL32_EXPORT
int main() {
    for (const void* e : kExports)
        if (e == nullptr) return 1;
    float v[4] = {1, 2, 3, 4};
    const Status s = i018(0.5f, v, 4);
    std::printf("linked: %d exports, scale_floats_inplace(0.5) -> %d: %g %g %g %g\n",
                int(sizeof kExports / sizeof kExports[0]), int(s), v[0], v[1], v[2], v[3]);
    return s == STATUS_OK && v[3] == 2.0f ? 0 : 1;
}
CPP
cmake --no-warn-unused-cli -S "$work/linked" -B "$work/linked/build" -G "$generator" -DCMAKE_PREFIX_PATH="$prefix" "$@" >/dev/null
cmake --build "$work/linked/build" >/dev/null
run_elsewhere "$work/linked/build/zel32_linked$exe"

# A caller built by hand with pkg-config, as a Makefile would.
if ! command -v pkg-config >/dev/null; then
  if [ "$kind" = pe ]; then
    echo "pkg-config not found: the pkg-config caller is skipped for the Windows tree"
    exit 0
  fi
  echo "pkg-config not found (Debian: apt-get install pkg-config)"
  exit 1
fi
export PKG_CONFIG_PATH=$prefix/$lib/pkgconfig PKG_CONFIG_LIBDIR=$prefix/$lib/pkgconfig
[ "$(pkg-config --modversion zel32)" = 0.1.0 ] || { echo "pkg-config: zel32 $(pkg-config --modversion zel32)"; exit 1; }
mkdir -p "$work/pkgconfig"
cat >"$work/pkgconfig/caller.c" <<'C'
#include <stdio.h>
#include "zel32.h"
int main(void) {
    float v[4] = {1, 2, 3, 4};
    const Status s = zel32_scale_floats_inplace(0.5f, v, 4);
    printf("pkg-config caller: zel32 %s, scale_floats_inplace(0.5): %s: %g %g %g %g\n", ZEL32_VERSION_STRING,
           zel32_status_name(s), v[0], v[1], v[2], v[3]);
    return s == STATUS_OK && v[3] == 2.0f ? 0 : 1;
}
C
cc=${ZEL32_CC:-cc}
read -r -a cflags <<<"${ZEL32_CFLAGS:-}"
read -r -a pc_cflags <<<"$(pkg-config --cflags zel32)"
read -r -a pc_libs <<<"$(pkg-config --libs zel32)"
caller=$work/pkgconfig/caller$exe
if [ "$kind" = pe ]; then
  "$cc" "${cflags[@]}" -Wall -Wextra -Werror "${pc_cflags[@]}" "$work/pkgconfig/caller.c" "${pc_libs[@]}" \
        -o "$caller"
  # The DLL on PATH (wine reads WINEPATH), not beside the program.
  WINEPATH=$(winepath -w "$prefix/bin" 2>/dev/null) run_elsewhere "$caller"
  # -static makes ld look for libzel32.a: the import library is named by its path.
  "$cc" "${cflags[@]}" "${pc_cflags[@]}" "$work/pkgconfig/caller.c" "$prefix/$lib/libzel32.dll.a" -static \
        -o "$work/pkgconfig/caller_static$exe"
  cp "$prefix/bin/zel32.dll" "$work/pkgconfig/"
  run_elsewhere "$work/pkgconfig/caller_static$exe"
else
  libdir=$(pkg-config --variable=libdir zel32)
  "$cc" "${cflags[@]}" -Wall -Wextra -Werror "${pc_cflags[@]}" "$work/pkgconfig/caller.c" "${pc_libs[@]}" \
        -Wl,-rpath,"$libdir" -o "$caller"
  run_elsewhere "$caller"
fi
