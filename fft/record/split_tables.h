// The tables of the large orders (above a path's FFT_MEDIUM_MAX_ORDER): the
// decomposition of an order into split levels, the room and work buffer
// each path's record needs for it, and the builders that write the tables.
//
// A large transform first puts the whole array into bit-reversed order and
// views a level of M = 2^m points as R = 2^A rows of L = 2^(m-A) points
// (A = FFT_SPLIT_BITS[m]): the rows are transformed first, then the columns
// of R points complete the last A radix-2 stages with twiddles of length M.
// A row still above the innermost limit is split the same way one level
// deeper. Depth 0 is the whole transform; no order needs more than two split
// levels, and the record keeps three slots per table kind.
//
// Tables, written behind the bit-reversal room of the record, each at the
// 32-byte boundary behind the one before:
// - Generic path. FftSpec.twiddles: the triple table of the innermost row
//   order s, or, for an unsplit innermost level of order u, the triple table
//   of order 10 followed by FftSpec.combine_twiddles, the 2^u/4 powers
//   w_(2^u)^k of the radix-2 combining passes. Then, innermost split level
//   first: FftSpec.column_twiddles[d], the triple table of order A for the
//   columns, and FftSpec.split_twiddles[d]: M values in L/4 groups of four
//   adjacent columns; inside group q, R rows of four values, the value of
//   row position r and column 4q + i being w_M^(rev_A(r) (4q + i)): rows in
//   bit-reversed order, as the columns hold them after the row transforms.
// - SIMD paths. FftSpec.twiddles: the TwiddleBlocks4 table of the innermost
//   row order s. Then FftSpec.split_twiddles[d] from the innermost level
//   out, each outer one 8 * 2^m (m of the level below) after the previous
//   one's start: for each group of W = 2^(B-A) adjacent columns (B =
//   FFT_COLUMN_BLOCK_BITS[m]), the twiddles of its column passes as they are
//   consumed, four columns side by side, four real parts then four
//   imaginary parts: radix-4 passes t = 0 .. A/2 - 1 of span S = 4 L 4^t,
//   for each j < 4^t and column quad, the powers p = 1, 2, 3 of w_S^k (k =
//   column + L j); for odd A a last radix-2 pass of span M with w_M^k for j
//   < 2^(A-1). A level's table holds 8M (1 - 2^-A) bytes in 8M of room.
//
// Every twiddle is a copy or a sign-flipped copy of a sine-table entry
// (fft/record/fold.h).
#pragma once

#include <cstdint>

#include "common/routines.h"
#include "fft/record/record.h"
#include "fft/tuning.h"

namespace zel32 {

// Depths a record has table slots for (FftSpec.column_twiddles and
// FftSpec.split_twiddles); the chains use at most two.
constexpr int32_t FFT_SPLIT_DEPTHS = 3;

// The split levels of a large order, outermost first, and its innermost
// transforms.
struct FftSplitLevel {
    int32_t order;       // m: the level is 2^m points
    int32_t split_bits;  // A: 2^A rows of 2^(m-A) points
    int32_t block_bits;  // B (SIMD paths): column groups of 2^B points
};
struct FftLevelChain {
    int32_t levels;  // split levels at depths 0 to levels - 1
    FftSplitLevel level[FFT_SPLIT_DEPTHS];
    // The innermost transforms: rows of this order, transformed by the
    // path's radix passes, or (rows_unsplit, generic path) an unsplit level
    // of this order: 1024-point sub-blocks and radix-2 combining passes.
    int32_t rows_order;
    bool rows_unsplit;
};

// Counts of a path's large-order tables before the terms every record above
// order 5 adds (bit-reversal room, header, sine scratch, alignment slack).
struct FftSplitCounts {
    int64_t spec_bytes;  // room for every table behind the bit-reversal room
    int64_t init_bytes;  // scratch the builders use (generic path only)
    int64_t work_bytes;  // work buffer of the transforms
};

// The room of a triple table of order 10 (24 * 257 bytes of table, rounded
// as a record rounds 8N + 32): the twiddles of an unsplit level's
// 1024-point sub-blocks.
constexpr int64_t FFT_UNSPLIT_TWIDDLE_ROOM = 8224;

// The whole-array bit reversal goes by 64 x 64 tiles of points from the
// path's FFT_TILE_MIN_ORDER on; a transform's work buffer then holds at
// least two such tiles.
constexpr int64_t FFT_TILE_WORK_BYTES = 0x10000;

// Builds the large-order tables of a record whose FftSpec.bitrev_table is
// set: the bit-reversal table of the path's format, then every table above
// from area (32-byte aligned) on, with FftSpec.twiddles, the split-table
// pointers and FftSpec.work_bytes. The generic path's builders use scratch
// (four columns of R points and a pair list of order A); the SIMD paths'
// ignore it. Returns the address behind the last table. Nothing is checked:
// the caller gives an order above the path's medium limit and the room
// fft_split_counts counts.
void* build_split_tables_for(const FftTuning& tuning, FftSpec* spec, int32_t order, const float* sine,
                             int32_t sine_order, void* area, void* scratch);

// Per path: the counts of an order above the path's medium limit (no
// checks), and the builder above.
#define ZEL32_FFT_SPLIT_ROUTINES(X, context)                                                                   \
    X(context, void, fft_split_sizes, (int32_t order, int32_t* spec_bytes, int32_t* init_bytes, int32_t* work_bytes)) \
    X(context, void*, build_split_tables,                                                                      \
      (FftSpec * spec, int32_t order, const float* sine, int32_t sine_order, void* area, void* scratch))

ZEL32_DECLARE_ROUTINES(ZEL32_FFT_SPLIT_ROUTINES, generic, sse2, sse3, ssse3, sse41)
// The AVX slot builds the SSE4.1 path's records.
ZEL32_FORWARD_ROUTINES(ZEL32_FFT_SPLIT_ROUTINES, sse41, avx)

namespace {

// The levels of an order above the path's medium limit: a level of order m
// with A = 0 is an unsplit innermost level; otherwise its rows of order
// m - A are the innermost transforms once they are within the medium limit,
// and are split again above it.
constexpr FftLevelChain fft_level_chain(const FftTuning& tuning, int32_t order) {
    FftLevelChain chain{0, {}, 0, false};
    int32_t m = order;
    while (chain.levels < FFT_SPLIT_DEPTHS) {
        const int32_t a = tuning.FFT_SPLIT_BITS[m];
        if (a == 0) {
            chain.rows_order = m;
            chain.rows_unsplit = true;
            return chain;
        }
        chain.level[chain.levels++] = FftSplitLevel{m, a, tuning.FFT_COLUMN_BLOCK_BITS[m]};
        m -= a;
        if (m <= tuning.FFT_MEDIUM_MAX_ORDER) break;
    }
    chain.rows_order = m;
    return chain;
}

// The counts accumulate from the innermost transforms outward. Generic
// path: the innermost twiddle room, then per split level the column triple
// table and the M split twiddles, four column buffers of R points and a
// pair list of order A in the scratch (each level counts its own, though
// the levels are built one after another in the same scratch), and a work
// buffer of four columns. SIMD paths: the innermost TwiddleBlocks4 room and
// a work buffer of the innermost rows, then per split level 8M of twiddle
// room and a work buffer of one gathered column group; from the tile order
// on at least two tiles.
constexpr FftSplitCounts fft_split_counts(const FftTuning& tuning, int32_t order) {
    const FftLevelChain chain = fft_level_chain(tuning, order);
    const int64_t rows = int64_t(1) << chain.rows_order;
    FftSplitCounts c{0, 0, 0};
    if (tuning.SPLIT_FORMAT == kSplitFourColumnGroups) {
        c.spec_bytes = chain.rows_unsplit ? round_down_32(8 * (rows / 4) + 31) + FFT_UNSPLIT_TWIDDLE_ROOM
                                          : round_down_32(8 * rows + 39);
        for (int32_t d = chain.levels - 1; d >= 0; --d) {
            const int64_t r = int64_t(1) << chain.level[d].split_bits;
            c.spec_bytes += round_down_32(8 * r + 39) + 8 * (int64_t(1) << chain.level[d].order);
            c.init_bytes += round_down_32(r + 35) + 32 * r;
            if (32 * r > c.work_bytes) c.work_bytes = 32 * r;
        }
        return c;
    }
    c.spec_bytes = round_down_32(8 * rows + 39);
    c.work_bytes = round_down_32(8 * rows + 31);
    for (int32_t d = chain.levels - 1; d >= 0; --d) {
        c.spec_bytes += 8 * (int64_t(1) << chain.level[d].order);
        const int64_t group = 8 * (int64_t(1) << chain.level[d].block_bits);
        if (group > c.work_bytes) c.work_bytes = group;
    }
    if (order >= tuning.FFT_TILE_MIN_ORDER && c.work_bytes < FFT_TILE_WORK_BYTES) c.work_bytes = FFT_TILE_WORK_BYTES;
    return c;
}

// Every large order of every path takes at most two split levels and ends
// in rows within the medium limit (or, generic path, an unsplit level); the
// levels of the SIMD paths always split, into column groups of 32 columns or
// more.
constexpr bool chains_are_well_formed() {
    for (int path = 0; path < kPathCount; ++path) {
        const FftTuning& t = kFftTuning[path];
        for (int32_t order = t.FFT_MEDIUM_MAX_ORDER + 1; order <= 30; ++order) {
            const FftLevelChain chain = fft_level_chain(t, order);
            if (chain.levels > 2) return false;
            if (!chain.rows_unsplit && chain.rows_order > t.FFT_MEDIUM_MAX_ORDER) return false;
            if (t.SPLIT_FORMAT == kSplitColumnPasses && chain.rows_unsplit) return false;
            for (int32_t d = 0; d < chain.levels; ++d)
                if (t.SPLIT_FORMAT == kSplitColumnPasses && chain.level[d].block_bits - chain.level[d].split_bits < 5)
                    return false;  // column groups of at least 32 columns
        }
    }
    return true;
}
static_assert(chains_are_well_formed(), "large orders split in at most two levels");

}  // namespace

}  // namespace zel32
