// Complex FFT entry points: create, free and size a record, and run the
// forward and inverse transforms of N = 2^order points with it.
//
// The transforms take their route from the record's order and the path
// (fft/tuning.h): one straight-line kernel up to order 5, the path's medium
// route (fused kernel, or bit reversal and radix passes) up to its medium
// limit, the large-order driver above it. Each path's create builds the
// tables of its own routes, so a record is used on the path that made it.
#pragma once

#include "common/routines.h"
#include "fft/record/record.h"
#include "frame/paths.h"

#define ZEL32_FFT_ENTRIES(X, context)                                                                \
    X(context, Status ZEL32_CALL, fft_create_spec, (FftSpec** out, int order, int flag, AlgorithmHint hint)) \
    X(context, Status ZEL32_CALL, fft_forward,                                                       \
      (const ComplexFloat* src, ComplexFloat* dst, const FftSpec* spec, void* buffer))               \
    X(context, Status, fft_inverse, (const ComplexFloat* src, ComplexFloat* dst, const FftSpec* spec, void* buffer)) \
    X(context, Status ZEL32_CALL, fft_inverse_inplace, (ComplexFloat* data, const FftSpec* spec, void* buffer))

// Freeing and the work-size query read only the header: one routine for
// every path.
#define ZEL32_FFT_SHARED_ENTRIES(X, context)                          \
    X(context, Status ZEL32_CALL, fft_free_spec, (FftSpec* spec))     \
    X(context, Status ZEL32_CALL, fft_get_buffer_size, (const FftSpec* spec, int* bytes))

namespace zel32 {

ZEL32_DECLARE_ROUTINES(ZEL32_FFT_ENTRIES, generic, sse2, sse3, ssse3, sse41)
// The SSE4.1 entries run the SSSE3 kernels on records of their own (the
// large orders split differently); the AVX slot runs the SSE4.1 entries.
ZEL32_FORWARD_ROUTINES(ZEL32_FFT_ENTRIES, sse41, avx)

ZEL32_DECLARE_ROUTINES(ZEL32_FFT_SHARED_ENTRIES, generic)
ZEL32_FORWARD_ROUTINES(ZEL32_FFT_SHARED_ENTRIES, generic, sse2, sse3, ssse3, sse41, avx)

}  // namespace zel32
