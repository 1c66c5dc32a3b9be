// Per-path constants of the window functions, the tone generator and the
// double-precision design windows, one row a processor path, each built by
// name from the row it differs from. A body takes its path's row as kTuning
// from design/design_target.h; tests read the same rows for their boundary
// counts. A slot that runs another path's code holds that path's values.
// The table has internal linkage (constexpr, not inline), so no symbol is
// shared across the paths' objects.
//
// The one difference between the paths that is not a number here: the
// SSE3 path builds its Hamming and Hann double windows from x87 kernels,
// the other SIMD paths from vector lanes
// (design/double_window/double_window_cosine.h).
#pragma once

#include <cstddef>

#include "frame/paths.h"

namespace zel32 {

// Above this many symmetric pairs (len of 1026 or more) a float window block
// kernel runs one scalar loop at working precision started from the double
// B. The blocks start the sequence from B rounded to float, which for
// Hamming (0.46) shifts the weights by an amount that grows with the length:
// about 1.4e-6 at this limit.
constexpr size_t WINDOW_BLOCK_MAX_PAIRS = 512;

struct DesignTuning {
    // Float and complex Hann and Hamming windows through the two-lane
    // kernels, whose sequence lives in double lanes (true), or through the
    // float block kernels (false). Blackman always runs its block kernel.
    bool WINDOW_TWO_LANE_COSINE_SUMS;
    // The float window block kernels' limit for blocks of four pairs.
    size_t WINDOW_BLOCK_MAX_PAIRS;
    // Samples per block of the fast tone form (HINT_FAST): each block is
    // re-anchored with fresh cosines, so rounding error never builds up over
    // more than one block. 0: the path has no fast form.
    int TONE_BLOCK;
    // Elements per end up to which the double Blackman kernels run their
    // vector loop; longer windows run the step recurrence in x87 registers.
    int BLACKMAN_VECTOR_MAX_HALF;
};

namespace {

// The generic path computes every weight and sample itself: no kernels,
// no fast tone form.
constexpr DesignTuning generic_row() {
    DesignTuning t{};
    return t;
}

constexpr DesignTuning sse2_row() {
    DesignTuning t = generic_row();
    t.WINDOW_TWO_LANE_COSINE_SUMS = true;
    t.WINDOW_BLOCK_MAX_PAIRS = WINDOW_BLOCK_MAX_PAIRS;
    t.TONE_BLOCK = 2048;
    t.BLACKMAN_VECTOR_MAX_HALF = 512;
    return t;
}

// Hann and Hamming through the block kernels.
constexpr DesignTuning sse3_row() {
    DesignTuning t = sse2_row();
    t.WINDOW_TWO_LANE_COSINE_SUMS = false;
    return t;
}

// The SSE2 code built for SSSE3; the SSE4.1 and AVX slots run it.
constexpr DesignTuning ssse3_row() { return sse2_row(); }

}  // namespace

constexpr DesignTuning kDesignTuning[kPathCount] = {
    /* generic */ generic_row(),
    /* sse2 */ sse2_row(),
    /* sse3 */ sse3_row(),
    /* ssse3 */ ssse3_row(),
    /* sse41 */ ssse3_row(),
    /* avx */ ssse3_row(),
};

}  // namespace zel32
