// Per-path constants of the float and complex window functions, one row a
// processor path. A path's files take their row as kTuning before they
// include the shared body; tests read the same rows for their boundary
// counts. Internal linkage (constexpr, not inline): each object keeps its
// own copy.
#pragma once

#include <cstddef>

#include "frame/paths.h"

namespace zel32 {

// Above this many symmetric pairs (len of 1026 or more) a block kernel runs
// one scalar loop at working precision started from the double B. The
// blocks start the sequence from B rounded to float, which for Hamming
// (0.46) shifts the weights by an amount that grows with the length: about
// 1.4e-6 at this limit.
constexpr size_t WINDOW_BLOCK_MAX_PAIRS = 512;

struct WindowTuning {
    // Hann and Hamming through the two-lane kernels, whose sequence lives in
    // double lanes (true), or through the float block kernels (false).
    // Blackman always runs its block kernel.
    bool two_lane_cosine_sums;
    // The block kernels' limit for blocks of four pairs.
    size_t block_max_pairs;
};

constexpr WindowTuning kWindowTuning[kPathCount] = {
    /* generic */ {false, 0},
    /* sse2 */ {true, WINDOW_BLOCK_MAX_PAIRS},
    /* sse3 */ {false, WINDOW_BLOCK_MAX_PAIRS},
    /* ssse3 */ {true, WINDOW_BLOCK_MAX_PAIRS},
    /* sse41 */ {true, WINDOW_BLOCK_MAX_PAIRS},
    /* avx */ {true, WINDOW_BLOCK_MAX_PAIRS},
};

}  // namespace zel32
