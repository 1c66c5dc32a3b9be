// Byte copy: copy_bytes (by bytes), copy_floats (4-byte elements),
// copy_complex (8-byte elements), all over one kernel per path. The other
// subsystems call copy_bytes_kernel and copy_floats of their own path.
#pragma once

#include "common/args.h"
#include "common/routines.h"
#include "frame/paths.h"

#define ZEL32_COPY_ENTRIES(X, context)                                                            \
    X(context, Status ZEL32_CALL, copy_bytes, (const void* src, void* dst, int len))              \
    X(context, Status ZEL32_CALL, copy_floats, (const float* src, float* dst, int count))         \
    X(context, Status ZEL32_CALL, copy_complex, (const ComplexFloat* src, ComplexFloat* dst, int count))

#define ZEL32_COPY_KERNELS(X, context) X(context, void*, copy_bytes_kernel, (const void* src, void* dst, size_t len))

namespace zel32 {

// Observation point for tests: when set, a SIMD kernel that takes its
// non-temporal branch calls it once with the length it streams. The library
// only reads it; it stays null in use.
extern void (*g_copy_stream_probe)(size_t len);

ZEL32_DECLARE_ROUTINES(ZEL32_COPY_ENTRIES, generic, sse2, sse3, ssse3)
ZEL32_DECLARE_ROUTINES(ZEL32_COPY_KERNELS, generic, sse2, sse3, ssse3)

// The SSE4.1 and AVX slots run the SSSE3 code.
ZEL32_FORWARD_ROUTINES(ZEL32_COPY_ENTRIES, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_COPY_KERNELS, ssse3, sse41, avx)

}  // namespace zel32
