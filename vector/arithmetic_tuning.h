// Per-path constants of the arithmetic and statistics operations, one row a
// processor path. A path's files take their row as kTuning before they
// include a shared body; tests read the same rows for their boundary counts.
// The table has internal linkage (constexpr, not inline): each object keeps
// its own copy, so no symbol is shared across the paths' objects.
#pragma once

#include <cstddef>

#include "frame/paths.h"

namespace zel32 {

struct ArithmeticTuning {
    // Bytes covered by the scaling block loop above which it spares the
    // cache (prefetching, then streaming stores). SSE2-class processors have
    // smaller caches, so they start at half the size of the later paths.
    size_t scale_sparing_bytes;
};

constexpr ArithmeticTuning kArithmeticTuning[kPathCount] = {
    /* generic */ {0},
    /* sse2 */ {0x80000},
    /* sse3 */ {0x100000},
    /* ssse3 */ {0x100000},
    /* sse41 */ {0x100000},
    /* avx */ {0x100000},
};

}  // namespace zel32
