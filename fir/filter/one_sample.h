// One real sample through a single-rate FirState, one output back: the
// SIMD paths' streaming form of the direct filter. Nothing in the library
// calls it and no export reaches it; it checks no argument.
//
// fir_one_sample(state, x, out): the history is a doubled circular line.
// With p = state->delay_offset and T = state->tap_count, x is stored at
// delay[p] and delay[p + T], p advances (wrapping to 0 at T), and the window
// delay[p .. p + T - 1] (oldest first, x last) is one contiguous run, so
//   *out = sum over k < T of taps[k] * window[k]   (taps reversed).
// Between calls delay[p .. p + T - 1] holds the last T inputs, oldest
// first: the form a block call (which reads its line from delay + p and
// leaves p at 0) continues from, and the form it leaves behind, so block
// and one-sample calls alternate on one state as one filter.
//
// Sums in single precision: below 12 taps one running sum in tap order;
// from 12 on four lane sums, lane j taking products 8g + j and 8g + 4 + j
// (added to each other first) of each whole group of eight, then a tail of
// four into lanes 0..3, two into lanes 0..1, one into lane 0, and the result
// (s0 + s2) + (s1 + s3). The window is always read with unaligned loads, so
// every product lands in the same lane wherever the window starts: the
// result does not depend on the window's alignment, for any T.
//
// The caller guarantees a single-rate state, T >= 1, 0 <= p < T, a delay
// area of at least 2T floats and 16-byte aligned taps. Only the window and
// the first T taps are read.
#pragma once

#include "common/routines.h"
#include "fir/state/state.h"
#include "frame/paths.h"

namespace zel32 {

// Below this many taps the one-sample sum runs in a single lane.
constexpr int32_t FIR_ONE_SAMPLE_LANES_MIN_TAPS = 12;

}  // namespace zel32

#define ZEL32_FIR_ONE_SAMPLE_KERNELS(X, context) \
    X(context, void, fir_one_sample, (FirState * state, float x, float* out))

namespace zel32 {

// SSE and SSE2 instructions only: one object serves every SIMD slot; the
// generic path has none.
ZEL32_DECLARE_ROUTINES(ZEL32_FIR_ONE_SAMPLE_KERNELS, sse2)
ZEL32_FORWARD_ROUTINES(ZEL32_FIR_ONE_SAMPLE_KERNELS, sse2, sse3, ssse3, sse41, avx)

}  // namespace zel32
