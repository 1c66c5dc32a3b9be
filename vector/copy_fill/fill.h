// Byte fill and clear, float and double zeroing, and 32-bit fill.
// Only set_bytes is exported; the rest serve the other subsystems on their
// own path. The SIMD objects also carry fills of 2-, 8- and 16-byte elements.
//
// Unlike the other operations, the fills are not forwarded from one path to
// a later one: each of the five SIMD slots carries its own copy of the one
// body (fill_simd.h) in its own object, and its table entry and the fills
// its subsystems call are that copy. Forwarding the AVX slot to the SSE4.1
// path would give the same results, but not a copy of its own. Nothing is
// built for AVX, so the AVX slot's copy (fill_avx_slot_sse41.cpp) is
// compiled with the SSE4.1 flags, under the avx namespace.
#pragma once

#include "common/args.h"
#include "common/routines.h"
#include "frame/paths.h"

#define ZEL32_FILL_ENTRIES(X, context)                                              \
    X(context, Status ZEL32_CALL, set_bytes, (int value, void* dst, int len))       \
    X(context, Status, zero_floats, (float* data, int count))                       \
    X(context, Status, zero_doubles, (double* data, int count))                     \
    X(context, Status, fill_int32, (int32_t value, int32_t* data, int count))

#define ZEL32_FILL_KERNELS(X, context)                                              \
    X(context, void*, set_bytes_kernel, (uint8_t value, void* dst, size_t len))     \
    X(context, void*, clear_bytes, (void* dst, size_t len))                         \
    X(context, void*, fill_int32_kernel, (int32_t value, int32_t* dst, int count))

// The fills of other element widths, which no export calls.
#define ZEL32_FILL_WIDE_KERNELS(X, context)                                         \
    X(context, void*, fill_int16_kernel, (int16_t value, void* dst, int count))     \
    X(context, void*, fill_int64_kernel, (int64_t value, void* dst, int count))     \
    X(context, void*, fill_int128_kernel, (const void* value16, void* dst, int count))

namespace zel32 {

ZEL32_DECLARE_ROUTINES(ZEL32_FILL_ENTRIES, generic, sse2, sse3, ssse3, sse41, avx)
ZEL32_DECLARE_ROUTINES(ZEL32_FILL_KERNELS, generic, sse2, sse3, ssse3, sse41, avx)
ZEL32_DECLARE_ROUTINES(ZEL32_FILL_WIDE_KERNELS, sse2, sse3, ssse3, sse41, avx)

}  // namespace zel32
