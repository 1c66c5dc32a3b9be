// Bit-reversal permutations of 4-, 8- and 16-byte elements on the SIMD
// paths: the element at index x moves to rev_n(x), n = log2(N), and is
// moved whole, never interpreted. Nothing in the library calls them; they
// read the tables the transforms read:
// - *_pairs_* and *_tile_inplace: the BitrevPairList of order n; any power
//   of two N (in place below 4 and copies below 8 elements do not read it);
// - *_index_*: the BitrevIndexTable of order n, moving 4 x 4 blocks; N of at
//   least 8 (N = 8 does not read it).
// In-place forms take (data, N, table); copies take (src, dst, N, table),
// leave src unchanged and need the two arrays apart. Any alignment; nothing
// is checked.
#pragma once

#include <cstdint>

#include "common/routines.h"
#include "fft/tuning.h"
#include "frame/paths.h"

#define ZEL32_BITREV_ELEMENT_ROUTINES(X, context)                                                  \
    X(context, void, bitrev32_pairs_inplace, (void* data, int n, const int32_t* table))            \
    X(context, void, bitrev64_pairs_inplace, (void* data, int n, const int32_t* table))            \
    X(context, void, bitrev32_pairs_copy, (const void* src, void* dst, int n, const int32_t* table)) \
    X(context, void, bitrev64_pairs_copy, (const void* src, void* dst, int n, const int32_t* table)) \
    X(context, void, bitrev32_index_inplace, (void* data, int n, const int32_t* table))            \
    X(context, void, bitrev32_index_copy, (const void* src, void* dst, int n, const int32_t* table)) \
    X(context, void, bitrev64_index_inplace, (void* data, int n, const int32_t* table))            \
    X(context, void, bitrev128_index_inplace, (void* data, int n, const int32_t* table))           \
    X(context, void, bitrev64_index_copy, (const void* src, void* dst, int n, const int32_t* table)) \
    X(context, void, bitrev128_index_copy, (const void* src, void* dst, int n, const int32_t* table)) \
    X(context, void, bitrev128_tile_inplace, (void* data, int n, const int32_t* table))            \
    X(context, void, bitrev32_tile_inplace, (void* data, int n, const int32_t* table))             \
    X(context, void, bitrev64_tile_inplace, (void* data, int n, const int32_t* table))

namespace zel32 {

// Block copies up to this many points scatter their writes, longer ones
// gather their reads: the limit of the complex copy for 8- and 16-byte
// elements, and the same bytes, twice the points, for 4-byte elements.
constexpr int32_t bitrev_index_scatter_max(const FftTuning& tuning, int element_bytes) {
    return element_bytes == 4 ? 2 * tuning.BITREV_SCATTER_MAX_POINTS : tuning.BITREV_SCATTER_MAX_POINTS;
}

ZEL32_DECLARE_ROUTINES(ZEL32_BITREV_ELEMENT_ROUTINES, sse2, sse3, ssse3)

// The SSE4.1 and AVX slots run the SSSE3 code: the later instruction sets
// add nothing a permutation uses.
ZEL32_FORWARD_ROUTINES(ZEL32_BITREV_ELEMENT_ROUTINES, ssse3, sse41, avx)

}  // namespace zel32
