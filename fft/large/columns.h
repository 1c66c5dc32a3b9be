// Building blocks of the large-order transforms on the SIMD paths: strided
// gather and scatter between the big array and a contiguous block, the
// twiddled span passes that complete a split level's column transforms on a
// gathered block. The body is columns_simd.h, compiled with the path's
// large drivers (fft/large/large_simd.h).
//
// Strided side: row r of the data starts r * stride points (ComplexFloat
// units; floats for the split forms) after the first. Contiguous side (the
// block): rows * cols points, row after row, 16-byte aligned. cols is a
// positive multiple of 8 points (one step moves 64 bytes), rows >= 1, and
// the stride is even, so every row has the alignment of the first.
//
// Span passes work in the blocked layout (groups of 4 points: 4 real parts,
// then 4 imaginary parts) on f groups of 4a points (radix-4) or 2a points
// (radix-2), a a multiple of 4. Their twiddles, for 4 consecutive
// positions: re and im of w^k, w^2k, w^3k (radix-4, 24 floats) or of w^k
// (radix-2, 8 floats), four lanes each; every group reuses the same a
// positions' twiddles. src, dst and twiddles are 16-byte aligned; src may be
// dst.
//
// Nothing is checked: the drivers pass valid sizes and tables.
#pragma once

#include <cstdint>

#include "common/routines.h"
#include "frame/paths.h"

#define ZEL32_FFT_COLUMN_ROUTINES(X, context)                                                                \
    X(context, void, gather_strided_rows, (const float* src, float* dst, int stride, int rows, int cols))     \
    X(context, void, scatter_strided_rows,                                                                    \
      (float* dst, const float* src, int stride, int rows, int cols, int mode))                               \
    X(context, void, fft_span_radix4_forward, (const float* src, float* dst, int a, int f, const float* twiddles)) \
    X(context, void, fft_span_radix4_inverse, (const float* src, float* dst, int a, int f, const float* twiddles)) \
    X(context, void, fft_span_radix2_forward, (const float* src, float* dst, int a, int f, const float* twiddles)) \
    X(context, void, fft_span_radix2_inverse, (const float* src, float* dst, int a, int f, const float* twiddles)) \
    X(context, void, gather_split_strided_rows,                                                               \
      (const float* re, const float* im, float* dst, int stride, int rows, int cols))                         \
    X(context, void, scatter_split_strided_rows,                                                              \
      (float* re, float* im, const float* src, int stride, int rows, int cols))

namespace zel32 {

// The scatter's modes: the block leaves in the blocked layout (any other
// value), or as interleaved ComplexFloat.
constexpr int kScatterPlain = 0;
constexpr int kScatterInterleave = 1;

// Each SIMD path keeps its own copy: the large drivers of a path call only
// their path's blocks. The AVX slot runs the SSE4.1 path's.
ZEL32_DECLARE_ROUTINES(ZEL32_FFT_COLUMN_ROUTINES, sse2, sse3, ssse3, sse41)
ZEL32_FORWARD_ROUTINES(ZEL32_FFT_COLUMN_ROUTINES, sse41, avx)

}  // namespace zel32
