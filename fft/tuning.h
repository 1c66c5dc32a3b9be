// Per-path constants of the complex FFT, one row a processor path. A path's
// files take their row as kTuning before they include a shared body; tests
// read the same rows for their boundary orders and counts.
#pragma once

#include <cstdint>

#include "frame/paths.h"

namespace zel32 {

struct FftTuning {
    // Highest order of the fused medium transform; the next order runs bit
    // reversal and radix passes.
    int32_t fused_max_order;
    // Blocks of this many points take the first stage and the passes of
    // span 16 to 1024 before the next block is touched, when the transform
    // is longer (0: no blocking). Blocks of 8 or 16 KiB stay in the level-1
    // cache of the processors each path serves.
    int32_t pass_block_points;
    // Bit-reversal copies up to this many points read sequentially and
    // scatter their writes; longer ones gather their reads and write
    // sequentially.
    int32_t bitrev_scatter_max_points;
    // Odd orders start with 8-point butterflies (W8 constants) and run
    // radix-4 passes of spans 32, 128, ..., N: no radix-2 pass.
    bool eight_point_odd_stage;
    // The fused first stage of even orders loads single points and combines
    // four groups at once from this many points on (0: never).
    int32_t sixteen_point_stage_min_points;
    // The fused first stage loads 32 bytes at each quarter from this many
    // points on, when the source is 16-byte aligned (0: never).
    int32_t four_stream_min_points;
    // The second stream's start comes from the table (t[4j + 2]) rather than
    // from adding N/8.
    bool second_stream_from_table;
};

constexpr FftTuning kFftTuning[kPathCount] = {
    /* generic */ {0, 0, 0, false, 0, 0, false},
    /* sse2 */ {14, 0, 0x8000, true, 16384, 0, true},
    /* sse3 */ {15, 1024, 0x10000, false, 0, 0, true},
    /* ssse3 */ {16, 2048, 0x8000, false, 0, 2048, false},
    /* sse41 */ {16, 2048, 0x8000, false, 0, 2048, false},
    /* avx */ {16, 2048, 0x8000, false, 0, 2048, false},
};

}  // namespace zel32
