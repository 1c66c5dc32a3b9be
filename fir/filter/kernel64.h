// The 64-tap kernels of the two filters whose source carries its own
// history, on the SSSE3 path (which the SSE4.1 path and the AVX slot run):
// copies points at four copies of FIR_KERNEL64_COPY floats, copy c holding
// c zeros, the 64 taps in the order they are applied, then 4 - c zeros, the
// first copy 16-byte aligned.
//
//   fir_history_64_kernel: dst[j] = sum of copy0[i] src[j+i], i < 64, for
//     j < count; reads src[0..count+62].
//   fir_polyphase_64_kernel: n = 10 * count input samples;
//     dst[m] = sum of copy0[i] src[10m+i], i < 64, for m < count; reads
//     src[0..10(count-1)+63].
//
// Single precision; the four-lane products of one output are summed in a
// fixed order and the lanes combined as (l0 + l2) + (l1 + l3). Neither
// reads a sample beyond the last one its outputs need: the last block of a
// shifted window, whose lanes past that sample meet only zeros of the copy,
// is loaded as the floats that exist.
#pragma once

#include <cstdint>

#include "common/routines.h"
#include "frame/paths.h"

namespace zel32 {

constexpr int32_t FIR_KERNEL64_TAPS = 64;
constexpr int32_t FIR_KERNEL64_DOWN_FACTOR = 10;
// (64 + 6) rounded down to a multiple of 4: every copy starts 16-byte
// aligned and holds the 64 taps after its shift.
constexpr int32_t FIR_KERNEL64_COPY = 68;

}  // namespace zel32

#define ZEL32_FIR_KERNEL64(X, context)                                                                   \
    X(context, void, fir_history_64_kernel, (const float* copies, const float* src, float* dst, int32_t count)) \
    X(context, void, fir_polyphase_64_kernel, (const float* copies, const float* src, float* dst, int32_t n))

namespace zel32 {

ZEL32_DECLARE_ROUTINES(ZEL32_FIR_KERNEL64, ssse3)
ZEL32_FORWARD_ROUTINES(ZEL32_FIR_KERNEL64, ssse3, sse41, avx)

}  // namespace zel32
