// The large-order drivers of the SIMD paths (fft/large/large.h), one body
// for every path (common/target.h names it), over the column blocks of
// columns_simd.h and the path's permutations, radix passes, copy_bytes and
// scale_floats_inplace. The row (split of each level, tile order,
// copy-first order, medium limit) is all that differs between the paths.
//
// Level of order m (fft/record/split_tables.h): A = split bits, B = column
// block bits, s = m - A; R = 2^A rows of L = 2^s points, row r at r * L;
// the columns go in groups of W = 2^(B - A) adjacent columns, R * W points
// gathered at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/target.h"
#include "fft/bitrev/bitrev.h"
#include "fft/fft_target.h"
#include "fft/large/columns.h"
#include "fft/large/columns_simd.h"
#include "fft/large/large.h"
#include "fft/radix/blocked.h"
#include "fft/record/split_tables.h"
#include "fft/record/tables.h"
#include "vector/arithmetic/scale.h"
#include "vector/copy_fill/copy.h"

ZEL32_TARGET_BEGIN

namespace {

// The whole-array bit reversal from FFT_TILE_MIN_ORDER on: the array is 64
// rows of N/64 points; tile k is the 64 x 64 block of columns 64k to 64k +
// 63. Bit reversal sends tile k to tile rev(k) (the table's entry k holds
// its top-left point) and reverses the 12 bits of each tile's 4096 points
// taken row by row; the tile's pair list follows the N/4096 tile entries.
constexpr int kTileSide = 1 << FFT_BITREV_TILE_BITS;
constexpr int kTilePoints = kTileSide * kTileSide;

struct TileWalk {
    size_t tiles;          // N / 4096
    int stride;            // N / 64 points between a tile's rows
    const int32_t* pairs;  // the in-tile pair list
};

inline TileWalk tile_walk(size_t n, const int32_t* table) {
    return {n / kTilePoints, static_cast<int>(n / kTileSide), table + n / kTilePoints};
}

// A tile into the buffer, permuted there; the buffer back to a tile.
inline void tile_in(const ComplexFloat* from, float* tile, const TileWalk& walk) {
    gather_strided_rows(reinterpret_cast<const float*>(from), tile, walk.stride, kTileSide, kTileSide);
    bitrev_tile_inplace(reinterpret_cast<ComplexFloat*>(tile), kTilePoints, walk.pairs);
}
inline void tile_out(const float* tile, ComplexFloat* to, const TileWalk& walk) {
    scatter_strided_rows(reinterpret_cast<float*>(to), tile, walk.stride, kTileSide, kTileSide, kScatterPlain);
}

// In place: a pair of tiles is exchanged when the walk reaches the lower of
// the two, both read before either is written (the buffers at work and
// work + 32 KiB); a self-paired tile goes out and back.
void tiles_inplace(ComplexFloat* data, size_t n, const int32_t* table, float* work) {
    const TileWalk walk = tile_walk(n, table);
    float* const first = work;
    float* const second = work + 2 * kTilePoints;
    for (size_t k = 0; k < walk.tiles; ++k) {
        const size_t here = kTileSide * k, there = static_cast<size_t>(table[k]);
        if (here > there) continue;
        tile_in(data + here, first, walk);
        if (here != there) {
            tile_in(data + there, second, walk);
            tile_out(first, data + there, walk);
            tile_out(second, data + here, walk);
        } else {
            tile_out(first, data + here, walk);
        }
    }
}

// Out of place: each destination tile in turn from its partner in src,
// which is only read.
void tiles_gathered(const ComplexFloat* src, ComplexFloat* dst, size_t n, const int32_t* table, float* work) {
    const TileWalk walk = tile_walk(n, table);
    for (size_t k = 0; k < walk.tiles; ++k) {
        tile_in(src + static_cast<size_t>(table[k]), work, walk);
        tile_out(work, dst + kTileSide * k, walk);
    }
}

// The byte count of the whole array fits the copy's int32 count, and so do
// every row's and stride's point counts below.
static_assert(8 * (int64_t(1) << FFT_MAX_ORDER) <= INT32_MAX, "the array's bytes fit an int32");

// The whole array into bit-reversed order in dst. Out of place, below the
// tile order and from the copy-first order on, src is copied whole first
// and dst permuted in place; between the two, the tiles come from src.
void large_bit_reversal(const ComplexFloat* src, ComplexFloat* dst, int order, const int32_t* table, float* work) {
    const size_t n = size_t(1) << order;
    const bool gathered = order >= kTuning.FFT_TILE_MIN_ORDER && order < kTuning.COPY_FIRST_ORDER;
    if (src != dst) {
        if (gathered) return tiles_gathered(src, dst, n, table, work);
        copy_bytes(src, dst, static_cast<int>(8 * n));
    }
    if (order < kTuning.FFT_TILE_MIN_ORDER) bitrev_complex_inplace(dst, static_cast<int>(n), table);
    else tiles_inplace(dst, n, table, work);
}

// The column stages of one group, in the gathered block: a radix-4 pass
// per pair of stages (rows 4^t apart, a = W 4^t, f = R / 4^(t+1)), then a
// radix-2 pass of the last stage when A is odd. tw walks forward through the
// level's table; every pass reads its twiddles in order.
template <bool kInverse>
const float* column_passes(float* block, int split, size_t width, const float* tw) {
    size_t a = width;
    int groups = 1 << split;
    for (int t = 0; t < split / 2; ++t, a *= 4) {
        groups /= 4;
        if (kInverse) fft_span_radix4_inverse(block, block, static_cast<int>(a), groups, tw);
        else fft_span_radix4_forward(block, block, static_cast<int>(a), groups, tw);
        tw += 6 * a;
    }
    if (split & 1) {
        if (kInverse) fft_span_radix2_inverse(block, block, static_cast<int>(a), 1, tw);
        else fft_span_radix2_forward(block, block, static_cast<int>(a), 1, tw);
        tw += 2 * a;
    }
    return tw;
}

// One split level (chain.level[kDepth]) in place in data: its rows, each an
// innermost transform (radix passes, blocked result, scaled) or the next
// split level, then its column groups. The chain is the one the record's
// tables were built from; no order has more than two split levels.
constexpr int kSplitSlots = int(sizeof(FftLevelChain::level) / sizeof(FftSplitLevel));

template <bool kInverse, int kDepth>
void fft_large_level(const FftSpec* spec, const FftLevelChain& chain, ComplexFloat* data, float* work) {
    const FftSplitLevel& level = chain.level[kDepth];
    const int split = level.split_bits;
    const size_t rows = size_t(1) << split, length = size_t(1) << (level.order - split);
    const size_t width = size_t(1) << (level.block_bits - split);
    const bool scaled = (kInverse ? spec->scale_inverse : spec->scale_forward) != 0;
    for (size_t r = 0; r < rows; ++r) {
        ComplexFloat* row = data + r * length;
        if constexpr (kDepth + 1 < kSplitSlots) {
            if (kDepth + 1 < chain.levels) {
                fft_large_level<kInverse, kDepth + 1>(spec, chain, row, work);
                continue;
            }
        }
        if (kInverse) fft_radix_passes_inverse(row, static_cast<int>(length), spec->twiddles, work, 0);
        else fft_radix_passes_forward(row, static_cast<int>(length), spec->twiddles, work, 0);
        if (scaled) scale_floats_inplace(spec->scale_factor, reinterpret_cast<float*>(row), static_cast<int>(2 * length));
    }
    // The outermost level leaves interleaved points; inner ones stay blocked
    // for the columns of the level above.
    const int mode = kDepth == 0 ? kScatterInterleave : kScatterPlain;
    const float* tw = spec->split_twiddles[kDepth];
    float* const columns = reinterpret_cast<float*>(data);
    for (size_t c0 = 0; c0 < length; c0 += width) {
        gather_strided_rows(columns + 2 * c0, work, static_cast<int>(length), static_cast<int>(rows),
                            static_cast<int>(width));
        tw = column_passes<kInverse>(work, split, width, tw);
        scatter_strided_rows(columns + 2 * c0, work, static_cast<int>(length), static_cast<int>(rows),
                             static_cast<int>(width), mode);
    }
}

template <bool kInverse>
void large_transform_of(const FftSpec* spec, const ComplexFloat* src, ComplexFloat* dst, int32_t order, float* work) {
    large_bit_reversal(src, dst, order, spec->bitrev_table, work);
    fft_large_level<kInverse, 0>(spec, fft_level_chain(kTuning, order), dst, work);
}

}  // namespace

void fft_large_forward(const FftSpec* spec, const ComplexFloat* src, ComplexFloat* dst, int32_t order, float* work) {
    large_transform_of<false>(spec, src, dst, order, work);
}

void fft_large_inverse(const FftSpec* spec, const ComplexFloat* src, ComplexFloat* dst, int32_t order, float* work) {
    large_transform_of<true>(spec, src, dst, order, work);
}

ZEL32_TARGET_END
