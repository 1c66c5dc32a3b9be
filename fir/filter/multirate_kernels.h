// The group kernels of the multirate filters on the SIMD paths: each call
// computes n outputs (a multiple of 4) as n/4 groups of four, in single
// precision, and returns the position where the next part of the call
// continues. Positions index x: a kernel reads x[position + ...] only at
// samples its outputs need (or that meet a zero tap), so a caller passes the
// array it reads together with positions measured from it.
//
//   fir_padded_bank_kernel: group k of a cycle adds table entry k to the
//     running position g, then sums E inputs from there against E quads of
//     its bank block (lane j of quad e for output j); after the last group
//     of a cycle (table_end is table entry U) the running position advances
//     by entry U. The bank must be 16-byte aligned.
//   fir_indexed_decimate_kernel: lane j of a group sums L inputs from
//     g + j*step against the one tap list bank[0..L-1]; the group then
//     moves g on by 4*step. The bank must be 16-byte aligned.
//   fir_indexed_resample_kernel: lane j of group k reads L inputs from
//     base + table[4k+j] against its own list bank[(4k+j)L ..], at any
//     alignment; after the last group of a cycle (table_end is table entry
//     4U) base advances by entry 4U.
//
// n = 0 returns the position unchanged. One SSE2 object serves every SIMD
// path.
#pragma once

#include <cstdint>

#include "common/routines.h"
#include "frame/paths.h"

#define ZEL32_FIR_MULTIRATE_KERNELS(X, context)                                                                  \
    X(context, int32_t, fir_padded_bank_kernel,                                                                  \
      (const float* bank, const float* x, float* out, int32_t n, const int32_t* table, const int32_t* table_end, \
       int32_t g, int32_t taps_per_group))                                                                       \
    X(context, int32_t, fir_indexed_decimate_kernel,                                                             \
      (const float* bank, const float* x, float* out, int32_t n, int32_t g, int32_t delay_length, int32_t step)) \
    X(context, int32_t, fir_indexed_resample_kernel,                                                             \
      (const float* bank, const float* x, float* out, int32_t n, const int32_t* table, const int32_t* table_end, \
       int32_t base, int32_t delay_length))

namespace zel32 {

ZEL32_DECLARE_ROUTINES(ZEL32_FIR_MULTIRATE_KERNELS, sse2)
ZEL32_FORWARD_ROUTINES(ZEL32_FIR_MULTIRATE_KERNELS, sse2, sse3, ssse3, sse41, avx)

}  // namespace zel32
