// Per-path constants of the window functions, the tone generator and the
// double-precision design windows, one row a processor path. A path's file takes its row before it
// includes a shared body,
//   static constexpr const DesignTuning& kTuning = kDesignTuning[PATH_SSE2];
// (static: a reference at namespace scope would otherwise have external
// linkage, and the tone and window files of one path would define the same
// symbol); tests read the same rows for their boundary counts. A slot that
// runs another path's code holds that path's values. The table has internal
// linkage (constexpr, not inline), so no symbol is shared across the paths'
// objects.
//
// The one difference between the paths that is not a number here: the
// SSE3 path builds its Hamming and Hann double windows from x87 kernels
// (design/double_window/double_window_x87.h), the other SIMD paths from
// vector lanes (design/double_window/double_window_lanes.h).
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
    bool window_two_lane_cosine_sums;
    // The float window block kernels' limit for blocks of four pairs.
    size_t window_block_max_pairs;
    // Samples per block of the fast tone form (HINT_FAST): each block is
    // re-anchored with fresh cosines, so rounding error never builds up over
    // more than one block. 0: the path has no fast form.
    int tone_block;
    // Elements per end up to which the double Blackman kernels run their
    // vector loop; longer windows run the step recurrence in x87 registers.
    int blackman_vector_max_half;
};

constexpr DesignTuning kDesignTuning[kPathCount] = {
    /* generic */ {false, 0, 0, 0},
    /* sse2 */ {true, WINDOW_BLOCK_MAX_PAIRS, 2048, 512},
    /* sse3 */ {false, WINDOW_BLOCK_MAX_PAIRS, 2048, 512},
    /* ssse3 */ {true, WINDOW_BLOCK_MAX_PAIRS, 2048, 512},
    /* sse41 */ {true, WINDOW_BLOCK_MAX_PAIRS, 2048, 512},
    /* avx */ {true, WINDOW_BLOCK_MAX_PAIRS, 2048, 512},
};

}  // namespace zel32
