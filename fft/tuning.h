// Per-path constants of the complex FFT, one row a processor path: the
// order limits of the routes, the table formats the path's records carry and
// what its transforms need of a work buffer. A path's bodies take their row
// as kTuning (fft/fft_target.h); tests read the same rows for their
// boundary orders. Each row is built by name from the row it shares most
// with.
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
    FftBitrevFormat BITREV_FORMAT;
    FftTwiddleFormat TWIDDLE_FORMAT;
    // Odd orders with TwiddleBlocks4: radix-4 passes of spans 16 to N/2 and
    // a last radix-2 pass of span N (true), or radix-4 passes of spans 32 to
    // N after an 8-point first stage (false: the SSE2 path). Even orders run
    // radix-4 passes of spans 16 to N on every SIMD path.
    bool ODD_RADIX2_LAST;
    // Work buffer of the medium routes, in bytes per point (0: none).
    int32_t MEDIUM_WORK_BYTES_PER_POINT;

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
    int32_t SIXTEEN_POINT_STAGE_MIN_POINTS;
    // The fused first stage loads 32 bytes at each quarter from this many
    // points on, when the source is 16-byte aligned (0: never).
    int32_t FOUR_STREAM_MIN_POINTS;
    // The fused first stage takes its second stream's start from the table
    // (t[4j + 2]) rather than adding N/8 to the first (the same value).
    bool SECOND_STREAM_FROM_TABLE;

    // The large orders' decomposition (above FFT_MEDIUM_MAX_ORDER).
    FftSplitFormat SPLIT_FORMAT;
    FftOrderTable FFT_SPLIT_BITS;
    FftOrderTable FFT_COLUMN_BLOCK_BITS;

    // Out of place, the tiled bit reversal of the large orders below this
    // order gathers each tile straight from the source; from it on the
    // source is first copied whole and the tiles are exchanged in place
    // (equal to FFT_TILE_MIN_ORDER: no order gathers). The results agree.
    int32_t COPY_FIRST_ORDER;
    // The strided gathers of the large orders (tiles, column groups) fetch
    // the row this many rows ahead while they copy one (0: never).
    int32_t GATHER_PREFETCH_ROWS;
};

namespace {

// The generic path: straight-line kernels to order 5, then bit reversal by
// the pair list and the radix passes over triple tables up to order 10, no
// work buffer, no tiling, and the large orders in four-column groups.
constexpr FftTuning fft_generic_row() {
    FftTuning t{};
    t.FFT_SMALL_MAX_ORDER = 5;
    t.FFT_FUSED_MAX_ORDER = 5;
    t.FFT_MEDIUM_MAX_ORDER = 10;
    t.FFT_TILE_MIN_ORDER = FFT_MAX_ORDER + 1;
    t.BITREV_FORMAT = kBitrevPairList;
    t.TWIDDLE_FORMAT = kTwiddleTriples;
    t.ODD_RADIX2_LAST = false;
    t.MEDIUM_WORK_BYTES_PER_POINT = 0;
    t.FFT_PASS_BLOCK_POINTS = 0;
    t.BITREV_SCATTER_MAX_POINTS = 0;
    t.SIXTEEN_POINT_STAGE_MIN_POINTS = 0;
    t.FOUR_STREAM_MIN_POINTS = 0;
    t.SECOND_STREAM_FROM_TABLE = false;
    t.SPLIT_FORMAT = kSplitFourColumnGroups;
    t.FFT_SPLIT_BITS = kSplitBitsGeneric;
    t.FFT_COLUMN_BLOCK_BITS = kColumnBlockBitsNone;
    t.COPY_FIRST_ORDER = FFT_MAX_ORDER + 1;
    t.GATHER_PREFETCH_ROWS = 0;
    return t;
}

// The SIMD paths: fused medium kernels, index tables and twiddle blocks,
// an 8N-byte work buffer, tiled bit reversal and column passes for the
// large orders.
constexpr FftTuning fft_sse2_row() {
    FftTuning t = fft_generic_row();
    t.FFT_FUSED_MAX_ORDER = 14;
    t.FFT_MEDIUM_MAX_ORDER = 15;
    t.FFT_TILE_MIN_ORDER = 17;
    t.BITREV_FORMAT = kBitrevIndexTable;
    t.TWIDDLE_FORMAT = kTwiddleBlocks4;
    t.MEDIUM_WORK_BYTES_PER_POINT = 8;
    t.BITREV_SCATTER_MAX_POINTS = 0x8000;
    t.SIXTEEN_POINT_STAGE_MIN_POINTS = 16384;
    t.SECOND_STREAM_FROM_TABLE = true;
    t.SPLIT_FORMAT = kSplitColumnPasses;
    t.FFT_SPLIT_BITS = kSplitBitsSse2;
    t.FFT_COLUMN_BLOCK_BITS = kColumnBlockBitsSse2;
    t.COPY_FIRST_ORDER = 19;
    t.GATHER_PREFETCH_ROWS = 2;
    return t;
}

constexpr FftTuning fft_sse3_row() {
    FftTuning t = fft_sse2_row();
    t.FFT_FUSED_MAX_ORDER = 15;
    t.FFT_MEDIUM_MAX_ORDER = 16;
    t.FFT_TILE_MIN_ORDER = 18;
    t.ODD_RADIX2_LAST = true;
    t.FFT_PASS_BLOCK_POINTS = 1024;
    t.BITREV_SCATTER_MAX_POINTS = 0x10000;
    t.SIXTEEN_POINT_STAGE_MIN_POINTS = 0;
    t.FFT_SPLIT_BITS = kSplitBitsSse3;
    t.FFT_COLUMN_BLOCK_BITS = kColumnBlockBitsSse3;
    t.COPY_FIRST_ORDER = 18;
    return t;
}

// The SSSE3 path splits as the SSE3 path does, though its medium limit is
// one order higher: its order-17 entries are never read, and its order-25
// rows (order 17) are not split again.
constexpr FftTuning fft_ssse3_row() {
    FftTuning t = fft_sse3_row();
    t.FFT_FUSED_MAX_ORDER = 16;
    t.FFT_MEDIUM_MAX_ORDER = 17;
    t.FFT_TILE_MIN_ORDER = 19;
    t.FFT_PASS_BLOCK_POINTS = 2048;
    t.BITREV_SCATTER_MAX_POINTS = 0x8000;
    t.FOUR_STREAM_MIN_POINTS = 2048;
    t.SECOND_STREAM_FROM_TABLE = false;
    t.COPY_FIRST_ORDER = 21;
    return t;
}

// The SSE4.1 path runs the SSSE3 kernels and splits the large orders its
// own way; the AVX slot runs the SSE4.1 path.
constexpr FftTuning fft_sse41_row() {
    FftTuning t = fft_ssse3_row();
    t.FFT_SPLIT_BITS = kSplitBitsSse41;
    t.FFT_COLUMN_BLOCK_BITS = kColumnBlockBitsSse41;
    return t;
}

}  // namespace

constexpr FftTuning kFftTuning[kPathCount] = {fft_generic_row(), fft_sse2_row(),  fft_sse3_row(),
                                              fft_ssse3_row(),   fft_sse41_row(), fft_sse41_row()};

}  // namespace zel32
