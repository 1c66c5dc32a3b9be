#!/usr/bin/env bash
# check-install.sh elf|pe BUILD_DIR SOURCE_DIR GENERATOR [CMAKE_ARGS...]
# Installs the built tree to a temporary prefix and checks that every file a
# caller needs is there, then configures and builds examples/ against the
# installed package (find_package(zel32)) and runs the host it built, and
# does the same for a small caller that links zel32::zel32 (under wine for
# the Windows DLL). CMAKE_ARGS go to both configure steps: toolchain,
# compilers, build type, flags.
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
      "$package/zel32Targets.cmake")
if [ "$kind" = pe ]; then
  want+=(bin/zel32.dll "$lib/libzel32.dll.a" "$lib/zel32.def")
  host=zel32_example.exe run=wine
else
  want+=("$lib/libzel32.so")
  host=zel32_example run=
fi
for f in "${want[@]}"; do
  if [ ! -f "$prefix/$f" ]; then
    echo "not installed: $f; the prefix holds:"
    (cd "$prefix" && find . -type f)
    exit 1
  fi
done

# The example host: the package's headers, the library loaded at run time.
cmake -S "$source/examples" -B "$work/example" -G "$generator" -DCMAKE_PREFIX_PATH="$prefix" "$@" >/dev/null
cmake --build "$work/example" >/dev/null
(cd "$work/example" && $run "./$host")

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
cmake -S "$work/linked" -B "$work/linked/build" -G "$generator" -DCMAKE_PREFIX_PATH="$prefix" "$@" >/dev/null
cmake --build "$work/linked/build" >/dev/null
linked=zel32_linked
[ "$kind" = pe ] && linked=zel32_linked.exe
(cd "$work/linked/build" && $run "./$linked")
