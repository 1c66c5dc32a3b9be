// The processor path a per-path body is compiled for.
//
// A per-path file names its path and includes the operation's entries (or
// body), which include what they use:
//
//   // vector/convert/int_to_float_sse2.cpp
//   #define ZEL32_TARGET sse2
//   #include "vector/convert/int_to_float_entries.h"
//
// ZEL32_TARGET is the path's namespace: generic, sse2, sse3, ssse3, sse41,
// or avx (the AVX slot's own objects, SSE4.1 code). This header includes
// the path's intrinsics header, defines kPath in the path's namespace, and
// ZEL32_TARGET_BEGIN / ZEL32_TARGET_END open and close that namespace. A
// body parsed on its own (an IDE, ctags, the header check) sees the SSE2
// path. The file's flags (its name's suffix, cmake/paths.cmake) must offer
// the path's instructions: the checks below fail the build where they do
// not.
#pragma once

#include "frame/paths.h"

#if !defined(ZEL32_TARGET)
#define ZEL32_TARGET sse2
#endif

#define ZEL32_TARGET_ID_generic 0
#define ZEL32_TARGET_ID_sse2 1
#define ZEL32_TARGET_ID_sse3 2
#define ZEL32_TARGET_ID_ssse3 3
#define ZEL32_TARGET_ID_sse41 4
#define ZEL32_TARGET_ID_avx 5
#define ZEL32_TARGET_ID_OF(target) ZEL32_TARGET_ID_OF_(target)
#define ZEL32_TARGET_ID_OF_(target) ZEL32_TARGET_ID_##target
// The path index of the target, usable in #if.
#define ZEL32_TARGET_ID ZEL32_TARGET_ID_OF(ZEL32_TARGET)
// 1 on the SIMD paths, 0 on the generic one.
#define ZEL32_TARGET_SIMD (ZEL32_TARGET_ID != 0)

#if ZEL32_TARGET_ID == 0
// The generic path: x87 and integer code only.
#elif ZEL32_TARGET_ID == 1
#include <emmintrin.h>
#elif ZEL32_TARGET_ID == 2
#include <pmmintrin.h>
#elif ZEL32_TARGET_ID == 3
#include <tmmintrin.h>
#elif ZEL32_TARGET_ID == 4 || ZEL32_TARGET_ID == 5
#include <smmintrin.h>
#else
#error "ZEL32_TARGET names no processor path"
#endif

#if (ZEL32_TARGET_ID >= 1 && !defined(__SSE2__)) || (ZEL32_TARGET_ID >= 2 && !defined(__SSE3__)) || \
    (ZEL32_TARGET_ID >= 3 && !defined(__SSSE3__)) || (ZEL32_TARGET_ID >= 4 && !defined(__SSE4_1__))
#error "this file's compile flags lack its path's instructions (name it name_<path>.cpp)"
#endif
#if ZEL32_TARGET_ID == 0 && defined(__i386__) && defined(__SSE__)
#error "generic code must build without SSE (a file named name_<path>.cpp is built for that path)"
#endif

#define ZEL32_TARGET_BEGIN   \
    namespace zel32 {        \
    namespace ZEL32_TARGET {
#define ZEL32_TARGET_END \
    }                    \
    }

ZEL32_TARGET_BEGIN
// Internal linkage, like everything a body defines outside its entries.
constexpr ProcessorPath kPath = static_cast<ProcessorPath>(ZEL32_TARGET_ID);
ZEL32_TARGET_END
