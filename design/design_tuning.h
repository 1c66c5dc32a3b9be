// Per-path constants of the tone generator and the double-precision design
// windows, one row a processor path. A path's file takes its row before it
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

#include "frame/paths.h"

namespace zel32 {

struct DesignTuning {
    // Samples per block of the fast tone form (HINT_FAST): each block is
    // re-anchored with fresh cosines, so rounding error never builds up over
    // more than one block. 0: the path has no fast form.
    int tone_block;
    // Elements per end up to which the double Blackman kernels run their
    // vector loop; longer windows run the step recurrence in x87 registers.
    int blackman_vector_max_half;
};

constexpr DesignTuning kDesignTuning[kPathCount] = {
    /* generic */ {0, 0},
    /* sse2 */ {2048, 512},
    /* sse3 */ {2048, 512},
    /* ssse3 */ {2048, 512},
    /* sse41 */ {2048, 512},
    /* avx */ {2048, 512},
};

}  // namespace zel32
