// The single-rate direct-form sums of the SIMD paths: output j is the dot
// product of the reversed taps r[k] = h[T-1-k] with the window
// src[j..j+T-1], for j < count, in single precision. It reads
// src[0..count+T-2] and nothing else; src and dst may start at any float
// address and overlap neither each other nor the layout.
//
// Two tap layouts, both built by the single-rate creator:
//   FIR_TAPS_TABLE   the broadcast table: entry i (16 bytes, aligned) holds
//                    h[i] in all four lanes, so entry T-1-k is r[k];
//   FIR_TAPS_COPIES  four copies of (T+6)&~3 floats each, copy c holding c
//                    zeros, then r[0..T-1], then zeros; the first copy
//                    16-byte aligned.
// The SSE2 implementation (also the SSE3 path's) reads the broadcast table
// whatever the kind; the SSSE3 one (also SSE4.1's and the AVX slot's) reads
// both.
#pragma once

#include <cstdint>

#include "common/routines.h"
#include "frame/paths.h"

namespace zel32 {

constexpr int32_t FIR_TAPS_TABLE = 0;
constexpr int32_t FIR_TAPS_COPIES = 1;
// Copy positions one pass of the copies form covers once the taps outgrow
// a single pass (more than 65 taps): 17 groups of four.
constexpr int32_t FIR_COPIES_CHUNK = 68;

}  // namespace zel32

#define ZEL32_FIR_DIRECT_KERNELS(X, context)                                                                   \
    X(context, void, fir_direct_kernel,                                                                        \
      (const float* layout, const float* src, float* dst, int32_t count, int32_t taps, int32_t layout_kind))

namespace zel32 {

ZEL32_DECLARE_ROUTINES(ZEL32_FIR_DIRECT_KERNELS, sse2, ssse3)

// The SSE3 path runs the SSE2 kernel; the SSE4.1 and AVX slots the SSSE3 one.
ZEL32_FORWARD_ROUTINES(ZEL32_FIR_DIRECT_KERNELS, sse2, sse3)
ZEL32_FORWARD_ROUTINES(ZEL32_FIR_DIRECT_KERNELS, ssse3, sse41, avx)

}  // namespace zel32
