// Complex magnitude: the export for ComplexFloat vectors (complex_magnitude),
// and the magnitude kernels the SIMD objects carry for separate float
// arrays, doubles and 16- and 32-bit integers.
#pragma once

#include "common/args.h"
#include "common/element_types.h"
#include "common/routines.h"
#include "frame/paths.h"

#define ZEL32_MAGNITUDE_ENTRIES(X, context) \
    X(context, Status ZEL32_CALL, complex_magnitude, (const ComplexFloat* src, float* dst, int count))

// Kernels take count >= 1 and check nothing. The scaled integer kernels
// give the magnitude times 2^-scale.
//
// One SSE2 code for every SIMD path:
#define ZEL32_MAGNITUDE_SSE2_KERNELS(X, context)                                               \
    X(context, void, complex_magnitude_kernel, (const ComplexFloat* src, float* dst, int count)) \
    X(context, void, complex_magnitude_int16_scaled_kernel,                                    \
      (const ComplexInt16* src, int16_t* dst, int count, int scale))                           \
    X(context, void, complex_magnitude_int32_scaled_kernel, (const ComplexInt32* src, int32_t* dst, int count, int scale))

// One SSE2 code for the SSE2, SSSE3, SSE4.1 and AVX paths; the SSE3 path
// has no double kernels.
#define ZEL32_MAGNITUDE_DOUBLE_KERNELS(X, context)                                                       \
    X(context, void, complex_magnitude_doubles_kernel, (const ComplexDouble* src, double* dst, int count)) \
    X(context, void, magnitude_from_parts_doubles_kernel, (const double* re, const double* im, double* dst, int count))

// Their own code on the SSE2 and SSE3 paths (vector/elementwise/magnitude_simd.h):
#define ZEL32_MAGNITUDE_KERNELS(X, context)                                                               \
    X(context, void, magnitude_from_parts_kernel, (const float* re, const float* im, float* dst, int count)) \
    X(context, void, complex_magnitude_int16_to_float_kernel, (const ComplexInt16* src, float* dst, int count)) \
    X(context, void, magnitude_from_parts_int16_scaled_kernel,                                            \
      (const int16_t* re, const int16_t* im, int16_t* dst, int count, int scale))

namespace zel32 {

ZEL32_DECLARE_ROUTINES(ZEL32_MAGNITUDE_ENTRIES, generic, sse2)
ZEL32_DECLARE_ROUTINES(ZEL32_MAGNITUDE_SSE2_KERNELS, sse2)
ZEL32_DECLARE_ROUTINES(ZEL32_MAGNITUDE_DOUBLE_KERNELS, sse2)
ZEL32_DECLARE_ROUTINES(ZEL32_MAGNITUDE_KERNELS, sse2, sse3)

ZEL32_FORWARD_ROUTINES(ZEL32_MAGNITUDE_ENTRIES, sse2, sse3, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_MAGNITUDE_SSE2_KERNELS, sse2, sse3, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_MAGNITUDE_DOUBLE_KERNELS, sse2, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_MAGNITUDE_KERNELS, sse3, ssse3, sse41, avx)

}  // namespace zel32
