// Per-path constants of the tone generator and the double-precision design
// windows, one row a processor path. A path's files take their row as
// kTuning before they include a shared body; tests read the same rows for
// their boundary counts. Internal linkage (constexpr, not inline), so no
// symbol is shared across the paths' objects.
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
