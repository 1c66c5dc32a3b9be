// The large-order complex transforms of the SIMD paths: every order above a
// path's FFT_MEDIUM_MAX_ORDER, from the source to the scaled result.
//
// A transform bit-reverses the whole array into dst (4 x 4 blocks below
// FFT_TILE_MIN_ORDER, 64 x 64 tiles from it on), transforms the rows of its
// split levels with the radix passes, leaving them in the blocked layout
// (each innermost row scaled when the record asks for it), and completes
// each level's columns group by group: gathered into the work buffer, the
// span passes, scattered back; the outermost scatter writes interleaved
// ComplexFloat again.
//
// src and dst are the same array or apart; src is only read. work is
// 16-byte aligned and holds spec->work_bytes bytes. Nothing is checked: the
// entries pass an order the path serves and a record the path built.
#pragma once

#include "common/routines.h"
#include "fft/record/record.h"
#include "frame/paths.h"

#define ZEL32_FFT_LARGE_SIMD_ROUTINES(X, context)                                                              \
    X(context, void, fft_large_forward,                                                                       \
      (const FftSpec* spec, const ComplexFloat* src, ComplexFloat* dst, int order, void* work))               \
    X(context, void, fft_large_inverse,                                                                       \
      (const FftSpec* spec, const ComplexFloat* src, ComplexFloat* dst, int order, void* work))

namespace zel32 {

// Each SIMD path has its own: the split of every level is the path's. The
// AVX slot runs the SSE4.1 path's.
ZEL32_DECLARE_ROUTINES(ZEL32_FFT_LARGE_SIMD_ROUTINES, sse2, sse3, ssse3, sse41)
ZEL32_FORWARD_ROUTINES(ZEL32_FFT_LARGE_SIMD_ROUTINES, sse41, avx)

}  // namespace zel32
