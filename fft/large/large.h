// The large-order transforms: every order above a path's
// FFT_MEDIUM_MAX_ORDER, from the source to the scaled result in dst.
//
// The whole array is put into bit-reversed order (src == dst in place,
// else a copy that leaves src unchanged); then the split levels of the
// order's chain (fft/record/split_tables.h) run in place in dst: each
// level transforms its rows (the innermost ones by the path's radix passes,
// scaled by the record's factor right after; deeper levels recursively),
// then its columns with the record's split twiddles. The record is built on
// the same path for this order; work holds FftSpec.work_bytes bytes (none
// when that is 0). Nothing is checked.
#pragma once

#include <cstdint>

#include "common/routines.h"
#include "fft/record/record.h"
#include "frame/paths.h"

namespace zel32 {

#define ZEL32_FFT_LARGE_ROUTINES(X, context)                                                                   \
    X(context, void, fft_large_forward,                                                                         \
      (const FftSpec* spec, const ComplexFloat* src, ComplexFloat* dst, int32_t order, float* work))           \
    X(context, void, fft_large_inverse,                                                                         \
      (const FftSpec* spec, const ComplexFloat* src, ComplexFloat* dst, int32_t order, float* work))

ZEL32_DECLARE_ROUTINES(ZEL32_FFT_LARGE_ROUTINES, generic, sse2, sse3, ssse3, sse41)
// Each SIMD path has its own driver (the splits are the path's); the AVX
// slot runs the SSE4.1 one.
ZEL32_FORWARD_ROUTINES(ZEL32_FFT_LARGE_ROUTINES, sse41, avx)

}  // namespace zel32
