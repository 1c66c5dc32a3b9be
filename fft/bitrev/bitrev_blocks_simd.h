// Bit-reversal permutations in 4 x 4 blocks by a BitrevIndexTable, for
// elements of 4, 8 and 16 bytes, on one SIMD path (common/target.h names
// it), over the loads and stores of fft/radix/blocked_butterflies_simd.h.
//
// With Q = N/4, index x = q Q + 4i + r (quarter q, middle part i, low part
// r) moves to rev2(r) Q + 4 rev(i) + rev2(q): block i (rows q, columns r)
// lands transposed, both indices reversed, on block rev(i), whose
// first-quarter start table[i] / 2 gives directly. Destination row r of a
// block holds the source elements of column rev2(r) from rows 0, 2, 1, 3.
//
// A Rows type reads a block (load(start, row_bytes), rows row_bytes apart)
// and writes one transposed (store), with kBytes the element size; the
// walks below are the same for every size. Elements are only moved through
// 16-byte registers, never computed with, so every bit pattern survives.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/address.h"
#include "common/target.h"
#include "fft/radix/blocked_butterflies_simd.h"

ZEL32_TARGET_BEGIN

namespace {

// 8-byte elements, two to a register: lo[q] holds elements 0-1 of row q,
// hi[q] elements 2-3; a block is transposed by exchanging 64-bit halves.
struct PairBlock {
    __m128 lo[4], hi[4];
};

// How a transposed row is written: aligned or unaligned 16-byte stores, or
// (8-byte elements) one 8-byte store per element.
enum class RowStore { aligned, unaligned, singles };

template <RowStore kStore>
inline void store_row_part(unsigned char* p, __m128 v) {
    float* f = reinterpret_cast<float*>(p);
    if (kStore == RowStore::aligned) {
        _mm_store_ps(f, v);
    } else if (kStore == RowStore::unaligned) {
        _mm_storeu_ps(f, v);
    } else {
        store_point(f, v);
        store_point(f + 2, _mm_movehl_ps(v, v));
    }
}

template <bool kAligned>
inline __m128 load_row_part(const unsigned char* p) {
    return load_pair<kAligned>(reinterpret_cast<const float*>(p));
}

template <bool kAligned, RowStore kStore>
struct PairRows {
    using Block = PairBlock;
    static constexpr size_t kBytes = 8;
    static Block load(const unsigned char* start, size_t row) {
        Block b;
        for (size_t q = 0; q < 4; ++q) {
            b.lo[q] = load_row_part<kAligned>(start + row * q);
            b.hi[q] = load_row_part<kAligned>(start + row * q + 16);
        }
        return b;
    }
    static void store(unsigned char* p, size_t row, const Block& b) {
        store_row_part<kStore>(p, _mm_movelh_ps(b.lo[0], b.lo[2]));
        store_row_part<kStore>(p + 16, _mm_movelh_ps(b.lo[1], b.lo[3]));
        store_row_part<kStore>(p + row, _mm_movelh_ps(b.hi[0], b.hi[2]));
        store_row_part<kStore>(p + row + 16, _mm_movelh_ps(b.hi[1], b.hi[3]));
        store_row_part<kStore>(p + 2 * row, _mm_movehl_ps(b.lo[2], b.lo[0]));
        store_row_part<kStore>(p + 2 * row + 16, _mm_movehl_ps(b.lo[3], b.lo[1]));
        store_row_part<kStore>(p + 3 * row, _mm_movehl_ps(b.hi[2], b.hi[0]));
        store_row_part<kStore>(p + 3 * row + 16, _mm_movehl_ps(b.hi[3], b.hi[1]));
    }
};

// 4-byte elements: a block row is one register, transposed by interleaving
// rows 0 with 2 and 1 with 3, then exchanging 64-bit halves.
template <bool kAligned>
struct WordRows {
    struct Block {
        __m128 row[4];
    };
    static constexpr size_t kBytes = 4;
    static Block load(const unsigned char* start, size_t row) {
        Block b;
        for (size_t q = 0; q < 4; ++q) b.row[q] = load_row_part<kAligned>(start + row * q);
        return b;
    }
    static void store(unsigned char* p, size_t row, const Block& b) {
        constexpr RowStore kStore = kAligned ? RowStore::aligned : RowStore::unaligned;
        const __m128 lo02 = _mm_unpacklo_ps(b.row[0], b.row[2]), lo13 = _mm_unpacklo_ps(b.row[1], b.row[3]);
        const __m128 hi02 = _mm_unpackhi_ps(b.row[0], b.row[2]), hi13 = _mm_unpackhi_ps(b.row[1], b.row[3]);
        store_row_part<kStore>(p, _mm_movelh_ps(lo02, lo13));
        store_row_part<kStore>(p + row, _mm_movelh_ps(hi02, hi13));
        store_row_part<kStore>(p + 2 * row, _mm_movehl_ps(lo13, lo02));
        store_row_part<kStore>(p + 3 * row, _mm_movehl_ps(hi13, hi02));
    }
};

// 16-byte elements, one to a register: a block row is 64 bytes, and the
// block waits in a 16-byte aligned local area until it is written.
template <bool kAligned>
struct WideRows {
    struct Block {
        __m128 at[4][4];  // row, column
    };
    static constexpr size_t kBytes = 16;
    static Block load(const unsigned char* start, size_t row) {
        Block b;
        for (size_t q = 0; q < 4; ++q)
            for (size_t c = 0; c < 4; ++c) b.at[q][c] = load_row_part<kAligned>(start + row * q + 16 * c);
        return b;
    }
    static void store(unsigned char* p, size_t row, const Block& b) {
        constexpr RowStore kStore = kAligned ? RowStore::aligned : RowStore::unaligned;
        static constexpr size_t kRev2[4] = {0, 2, 1, 3};
        for (size_t r = 0; r < 4; ++r)
            for (size_t c = 0; c < 4; ++c) store_row_part<kStore>(p + row * r + 16 * c, b.at[kRev2[c]][kRev2[r]]);
    }
};

// In place, from the last block down; a pair is exchanged when the walk
// reaches its lower block, both blocks read before either is written.
template <typename Rows>
void bitrev_blocks_inplace(unsigned char* data, size_t n, const int32_t* table) {
    const size_t row = n / 4 * Rows::kBytes;
    for (size_t i = n / 16; i-- > 0;) {
        const size_t partner = static_cast<size_t>(table[i]) / 2;
        if (partner < 4 * i) continue;
        unsigned char* here = data + 4 * i * Rows::kBytes;
        const typename Rows::Block block = Rows::load(here, row);
        if (partner == 4 * i) {
            Rows::store(here, row, block);
        } else {
            unsigned char* there = data + partner * Rows::kBytes;
            const typename Rows::Block other = Rows::load(there, row);
            Rows::store(there, row, block);
            Rows::store(here, row, other);
        }
    }
}

// The four rows of the next gathered block, while this one moves.
inline void prefetch_rows(const unsigned char* start, size_t row) {
    for (size_t q = 0; q < 4; ++q) _mm_prefetch(reinterpret_cast<const char*>(start + row * q), _MM_HINT_T0);
}

// Which way the gather walk visits the destination blocks.
enum class GatherWalk { upward, downward };

// Copies up to scatter_max points read the source sequentially downward and
// scatter the writes; longer ones gather their reads through the table and
// write each quarter sequentially. Either writes every element once, so the
// results agree.
template <typename Rows, GatherWalk kWalk>
void bitrev_blocks_copy(const unsigned char* src, unsigned char* dst, size_t n, const int32_t* table,
                        size_t scatter_max) {
    const size_t row = n / 4 * Rows::kBytes;
    const size_t blocks = n / 16;
    if (n > scatter_max) {
        for (size_t step = 0; step < blocks; ++step) {
            const size_t j = kWalk == GatherWalk::upward ? step : blocks - 1 - step;
            // The table's closing entry lets the last upward step look ahead
            // too.
            const size_t next = kWalk == GatherWalk::upward ? j + 1 : (j > 0 ? j - 1 : 0);
            prefetch_rows(src + static_cast<size_t>(table[next]) / 2 * Rows::kBytes, row);
            const size_t from = static_cast<size_t>(table[j]) / 2;
            Rows::store(dst + 4 * j * Rows::kBytes, row, Rows::load(src + from * Rows::kBytes, row));
        }
    } else {
        for (size_t i = blocks; i-- > 0;) {
            const size_t to = static_cast<size_t>(table[i]) / 2;
            Rows::store(dst + to * Rows::kBytes, row, Rows::load(src + 4 * i * Rows::kBytes, row));
        }
    }
}

}  // namespace

ZEL32_TARGET_END
