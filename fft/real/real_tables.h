// The recombination tables of the real FFT: per bin k of the real length N
// (theta_k = 2 pi k / N), the forward table holds B_k = 0.5 cos theta_k and
// A_k = 0.5 - 0.5 sin theta_k, the inverse table C_k = cos theta_k and S_k =
// -sin theta_k, as floats.
//
// Every value comes from the record's quarter-wave sine table of sine order
// L (fft/record/tables.h), read with the stride 2^(L - n): sin theta_k is
// sine[s k], cos theta_k is sine[s (N/4 - k)]. B is exact (a halving), A is
// 0.5 - 0.5 sin rounded once to float (the difference is exact in double),
// C is copied; so every path's tables hold the same values.
//
// Layouts (both N/2 floats, 2N bytes):
// - pairs (generic pass): (B_k, A_k) or (C_k, S_k) for k = 0 to N/4 - 1;
//   pair 0 is written and never read. S is the sign-flipped sine, so S_0
//   is -0.0.
// - groups of four bins (SIMD passes): N/16 groups of 8 floats; group m
//   covers bins 4m + 1 to 4m + 4 in the lane order 4m + 2, 4m + 1, 4m + 4,
//   4m + 3: four cosine terms (B or C), then four sine terms (A or S). The
//   last group ends with bin N/4, whose results the passes discard. S is
//   0 - sin, so no -0.0 occurs.
//
// Each builder trusts its arguments (N of at least 16 for the groups) and
// returns the first multiple of 32 at or after dest + 2N bytes: where the
// inverse table follows the forward one.
#pragma once

#include <cstdint>

#include "fft/real/real_tuning.h"

namespace zel32 {

void* build_real_forward_pairs(int32_t order, const float* sine, int32_t sine_order, float* dest);
void* build_real_inverse_pairs(int32_t order, const float* sine, int32_t sine_order, float* dest);
void* build_real_forward_groups(int32_t order, const float* sine, int32_t sine_order, float* dest);
void* build_real_inverse_groups(int32_t order, const float* sine, int32_t sine_order, float* dest);

// The tables in the layout a path's row names.
void* build_real_forward_table_for(const RealFftTuning& tuning, int32_t order, const float* sine,
                                   int32_t sine_order, float* dest);
void* build_real_inverse_table_for(const RealFftTuning& tuning, int32_t order, const float* sine,
                                   int32_t sine_order, float* dest);

}  // namespace zel32
