// Per-path constants of the complex FFT, one row a processor path: the
// order limits of the routes, the table formats the path's records carry and
// what its transforms need of a work buffer. A path's files take their row
// as kTuning inside an anonymous namespace (a reference at namespace scope
// has external linkage, so two files of one path that both named their row
// sse2::kTuning would clash); tests read the same rows for their boundary
// orders.
// The table has internal linkage (constexpr, not inline): each object keeps
// its own copy, so no symbol is shared across the paths' objects.
//
// Routes by order n on a path: n <= FFT_SMALL_MAX_ORDER, one straight-line
// kernel; n <= FFT_FUSED_MAX_ORDER, the fused medium kernel; n <=
// FFT_MEDIUM_MAX_ORDER, bit reversal followed by the radix passes; above
// it, the large-order driver.
#pragma once

#include <cstdint>

#include "frame/paths.h"

namespace zel32 {

// Orders of every record: N = 2^order points, at most 2^27.
constexpr int32_t FFT_MAX_ORDER = 27;

// Bit-reversal table of the medium orders: the pair list the generic
// permutation walks, or the index table of the SIMD permutations.
enum FftBitrevFormat : int32_t { kBitrevPairList = 0, kBitrevIndexTable = 1 };

// Twiddle table of the medium orders: the generic radix passes read one
// entry of three twiddles per butterfly; the SIMD passes read blocks of four
// twiddles laid out lane by lane.
enum FftTwiddleFormat : int32_t { kTwiddleTriples = 0, kTwiddleBlocks4 = 1 };

struct FftTuning {
    // Largest order run by one straight-line kernel (1 to 32 points).
    int32_t FFT_SMALL_MAX_ORDER;
    // Largest order run by the fused medium kernel; equal to
    // FFT_SMALL_MAX_ORDER where a path has none.
    int32_t FFT_FUSED_MAX_ORDER;
    // Largest order whose record holds one bit-reversal and one twiddle
    // table; larger orders take the large-order driver and its split tables.
    int32_t FFT_MEDIUM_MAX_ORDER;
    // Smallest order whose whole-array bit reversal goes by 64 x 64 tiles;
    // above FFT_MAX_ORDER where a path never tiles.
    int32_t FFT_TILE_MIN_ORDER;
    // Largest order whose routes are built on this path: create answers
    // STATUS_BAD_ORDER above it, and so do the transforms for a record of a
    // larger order. Rises to FFT_MAX_ORDER as the routes arrive.
    int32_t route_max_order;
    FftBitrevFormat bitrev_format;
    FftTwiddleFormat twiddle_format;
    // Odd orders with TwiddleBlocks4: radix-4 passes of spans 16 to N/2 and
    // a last radix-2 pass of span N (true), or radix-4 passes of spans 32 to
    // N after an 8-point first stage (false: the SSE2 path). Even orders run
    // radix-4 passes of spans 16 to N on every SIMD path.
    bool odd_radix2_last;
    // Work buffer of the medium routes, in bytes per point (0: none).
    int32_t medium_work_bytes_per_point;

    // The schedule of the SIMD medium routes; it changes the order of the
    // butterflies and the memory traffic, never an operand or a result.
    // Blocks of this many points take the passes of spans 16 to 1024 before
    // the next block is touched, when the transform is longer (0: no
    // blocking): 8 or 16 KiB that stay in the level-1 data cache.
    int32_t FFT_PASS_BLOCK_POINTS;
    // Bit-reversal copies up to this many points read sequentially and
    // scatter their writes; longer ones gather their reads and write
    // sequentially.
    int32_t BITREV_SCATTER_MAX_POINTS;
    // The fused first stage of even orders loads single points and combines
    // four groups at once from this many points on (0: never).
    int32_t sixteen_point_stage_min_points;
    // The fused first stage loads 32 bytes at each quarter from this many
    // points on, when the source is 16-byte aligned (0: never).
    int32_t four_stream_min_points;
    // The fused first stage takes its second stream's start from the table
    // (t[4j + 2]) rather than adding N/8 to the first (the same value).
    bool second_stream_from_table;

    // Out of place, the tiled bit reversal of the large orders below this
    // order gathers each tile straight from the source; from it on the
    // source is first copied whole and the tiles are exchanged in place
    // (equal to FFT_TILE_MIN_ORDER: no order gathers). The results agree.
    int32_t copy_first_order;
};

constexpr FftTuning kFftTuning[kPathCount] = {
    /* generic */ {5, 5, 10, FFT_MAX_ORDER + 1, 10, kBitrevPairList, kTwiddleTriples, false, 0,
                   0, 0, 0, 0, false, FFT_MAX_ORDER + 1},
    /* sse2 */ {5, 14, 15, 17, 15, kBitrevIndexTable, kTwiddleBlocks4, false, 8,
                0, 0x8000, 16384, 0, true, 19},
    /* sse3 */ {5, 15, 16, 18, 16, kBitrevIndexTable, kTwiddleBlocks4, true, 8,
                1024, 0x10000, 0, 0, true, 18},
    /* ssse3 */ {5, 16, 17, 19, 17, kBitrevIndexTable, kTwiddleBlocks4, true, 8,
                 2048, 0x8000, 0, 2048, false, 21},
    /* sse41 */ {5, 16, 17, 19, 17, kBitrevIndexTable, kTwiddleBlocks4, true, 8,
                 2048, 0x8000, 0, 2048, false, 21},
    /* avx */ {5, 16, 17, 19, 17, kBitrevIndexTable, kTwiddleBlocks4, true, 8,
               2048, 0x8000, 0, 2048, false, 21},
};

}  // namespace zel32
