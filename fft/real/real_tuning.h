// Per-path constants of the real FFT, one row a processor path, beside the
// complex rows of fft/tuning.h whose limits the real transforms apply to
// their half-length order c = n - 1. A path's bodies take their row as
// kRealTuning (fft/real/real_target.h); tests read the same rows for their
// boundary orders.
//
// Routes by real order n on a path: n <= REAL_FFT_SMALL_MAX_ORDER, one
// straight-line real kernel; above it the complex transform of order n - 1
// over the real data read as complex points, then the recombination.
#pragma once

#include <cstdint>

#include "fft/tuning.h"
#include "frame/paths.h"

namespace zel32 {

// Recombination tables: the generic pass reads one (cosine, sine) pair per
// bin; the SIMD passes read groups of four bins, four cosine terms then
// four sine terms, in the lane order of their steps.
enum RealRecombineLayout : int32_t { kRecombinePairs = 0, kRecombineGroups4 = 1 };

struct RealFftTuning {
    // Largest order run by one straight-line real kernel; its record is the
    // header alone. The SIMD paths send order 5 through the 16-point
    // complex kernel and the recombination instead.
    int32_t REAL_FFT_SMALL_MAX_ORDER;
    RealRecombineLayout RECOMBINE_LAYOUT;
};

namespace {

// The generic path: straight-line real kernels to order 5, recombination by
// (cosine, sine) pairs.
constexpr RealFftTuning real_fft_generic_row() {
    RealFftTuning t{};
    t.REAL_FFT_SMALL_MAX_ORDER = 5;
    t.RECOMBINE_LAYOUT = kRecombinePairs;
    return t;
}

// Every SIMD path: straight-line real kernels to order 4, recombination by
// groups of four bins.
constexpr RealFftTuning real_fft_simd_row() {
    RealFftTuning t = real_fft_generic_row();
    t.REAL_FFT_SMALL_MAX_ORDER = 4;
    t.RECOMBINE_LAYOUT = kRecombineGroups4;
    return t;
}

}  // namespace

constexpr RealFftTuning kRealFftTuning[kPathCount] = {real_fft_generic_row(), real_fft_simd_row(), real_fft_simd_row(),
                                                      real_fft_simd_row(),    real_fft_simd_row(), real_fft_simd_row()};

}  // namespace zel32
