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

// A per-order value of the large-order decomposition, indexed by the order
// of a level. Orders 7 to 30 hold values; lower orders never reach the
// decomposition and stay 0, and so do 28 to 30, which no record has (their
// entries are kept so that every order the size query can see indexes the
// table).
struct FftOrderTable {
    int32_t by_order[31];
    constexpr int32_t operator[](int32_t order) const { return by_order[order]; }
};

// How the path's large levels are laid out: four-column groups with their
// rows in bit-reversed order, columns transformed by the radix passes with a
// triple table of their own (the generic path), or the twiddles of gathered
// column groups in the order the SIMD column passes consume them.
enum FftSplitFormat : int32_t { kSplitFourColumnGroups = 0, kSplitColumnPasses = 1 };

// FFT_SPLIT_BITS: a large level of order m is 2^A rows of 2^(m-A) points,
// A = FFT_SPLIT_BITS[m]; A = 0 leaves the level unsplit (the generic path's
// orders 11 and 12, and rows of those orders: 1024-point sub-blocks and
// radix-2 combining passes). The values keep a row's transform and its
// column groups inside the caches the path was tuned for.
// FFT_COLUMN_BLOCK_BITS (SIMD paths): the column passes gather 2^B points,
// B = FFT_COLUMN_BLOCK_BITS[m]: 2^(B-A) adjacent columns (32 to 256) of
// every row.
constexpr FftOrderTable kSplitBitsGeneric = {{0, 0, 0, 0, 0, 0, 0,                     // 0-6
                                             0, 0, 0, 0, 0, 0, 5, 6, 7, 8, 8, 8,      // 7-18
                                             10, 10, 10, 10, 8, 8, 10, 10, 10, 10, 10, 10}};
constexpr FftOrderTable kSplitBitsSse2 = {{0, 0, 0, 0, 0, 0, 0,                        // 0-6
                                          0, 0, 0, 0, 0, 0, 0, 0, 0, 4, 4, 4,         // 7-18
                                          5, 6, 6, 8, 8, 8, 8, 8, 8, 8, 8, 8}};
constexpr FftOrderTable kSplitBitsSse3 = {{0, 0, 0, 0, 0, 0, 0,                        // 0-6
                                          0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 4,         // 7-18
                                          4, 4, 5, 8, 8, 8, 8, 8, 8, 8, 8, 8}};
constexpr FftOrderTable kSplitBitsSse41 = {{0, 0, 0, 0, 0, 0, 0,                       // 0-6
                                           0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4,        // 7-18
                                           4, 4, 5, 8, 7, 8, 8, 8, 8, 8, 8, 8}};
constexpr FftOrderTable kColumnBlockBitsNone = {};
constexpr FftOrderTable kColumnBlockBitsSse2 = {{0, 0, 0, 0, 0, 0, 0,                  // 0-6
                                                0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 10, 10, // 7-18
                                                13, 13, 13, 14, 14, 14, 14, 14, 14, 14, 14, 14}};
constexpr FftOrderTable kColumnBlockBitsSse3 = {{0, 0, 0, 0, 0, 0, 0,                  // 0-6
                                                0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 10,  // 7-18
                                                10, 10, 13, 15, 15, 15, 15, 15, 15, 15, 15, 15}};
constexpr FftOrderTable kColumnBlockBitsSse41 = {{0, 0, 0, 0, 0, 0, 0,                 // 0-6
                                                 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 10, // 7-18
                                                 10, 10, 12, 14, 14, 14, 14, 14, 14, 14, 14, 14}};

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

    // The large orders' decomposition (above FFT_MEDIUM_MAX_ORDER).
    FftSplitFormat split_format;
    FftOrderTable FFT_SPLIT_BITS;
    FftOrderTable FFT_COLUMN_BLOCK_BITS;

    // Out of place, the tiled bit reversal of the large orders below this
    // order gathers each tile straight from the source; from it on the
    // source is first copied whole and the tiles are exchanged in place
    // (equal to FFT_TILE_MIN_ORDER: no order gathers). The results agree.
    int32_t copy_first_order;
    // The strided gathers of the large orders (tiles, column groups) fetch
    // the row this many rows ahead while they copy one (0: never).
    int32_t gather_prefetch_rows;
};

constexpr FftTuning kFftTuning[kPathCount] = {
    /* generic */ {5, 5, 10, FFT_MAX_ORDER + 1, kBitrevPairList, kTwiddleTriples, false, 0,
                   0, 0, 0, 0, false,
                   kSplitFourColumnGroups, kSplitBitsGeneric, kColumnBlockBitsNone, FFT_MAX_ORDER + 1, 0},
    /* sse2 */ {5, 14, 15, 17, kBitrevIndexTable, kTwiddleBlocks4, false, 8,
                0, 0x8000, 16384, 0, true,
                kSplitColumnPasses, kSplitBitsSse2, kColumnBlockBitsSse2, 19, 2},
    /* sse3 */ {5, 15, 16, 18, kBitrevIndexTable, kTwiddleBlocks4, true, 8,
                1024, 0x10000, 0, 0, true,
                kSplitColumnPasses, kSplitBitsSse3, kColumnBlockBitsSse3, 18, 2},
    // The SSSE3 path splits as the SSE3 path does, though its medium limit
    // is one order higher: its order-17 entries are never read, and its
    // order-25 rows (order 17) are not split again.
    /* ssse3 */ {5, 16, 17, 19, kBitrevIndexTable, kTwiddleBlocks4, true, 8,
                 2048, 0x8000, 0, 2048, false,
                 kSplitColumnPasses, kSplitBitsSse3, kColumnBlockBitsSse3, 21, 2},
    /* sse41 */ {5, 16, 17, 19, kBitrevIndexTable, kTwiddleBlocks4, true, 8,
                 2048, 0x8000, 0, 2048, false,
                 kSplitColumnPasses, kSplitBitsSse41, kColumnBlockBitsSse41, 21, 2},
    /* avx */ {5, 16, 17, 19, kBitrevIndexTable, kTwiddleBlocks4, true, 8,
               2048, 0x8000, 0, 2048, false,
               kSplitColumnPasses, kSplitBitsSse41, kColumnBlockBitsSse41, 21, 2},
};

}  // namespace zel32
