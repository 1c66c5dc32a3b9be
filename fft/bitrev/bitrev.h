// Bit-reversal permutations of complex elements: the element at index x
// moves to rev_n(x), n = log2(points). The generic path walks a
// BitrevPairList (pairs 4k, 4r with k < r = rev_(n-2)(k), a 0, the
// self-reversed 4k, a final 0), the SIMD paths a BitrevIndexTable in 4 x 4
// blocks (fft/bitrev/bitrev_complex_simd.h). bitrev_tile_inplace is the
// SIMD paths' permutation of one 64 x 64 tile of the large orders, over
// the tile's pair list.
//
// Elements are only moved, never read as floats, so every bit pattern
// survives. points is a power of two; nothing is checked. The copy form
// needs src and dst apart and leaves src unchanged.
#pragma once

#include <cstdint>

#include "common/routines.h"
#include "frame/paths.h"

namespace zel32 {

#define ZEL32_BITREV_ROUTINES(X, context)                                                        \
    X(context, void, bitrev_complex_inplace, (ComplexFloat* data, int points, const int32_t* table)) \
    X(context, void, bitrev_complex_copy,                                                         \
      (const ComplexFloat* src, ComplexFloat* dst, int points, const int32_t* table))

#define ZEL32_BITREV_TILE_ROUTINES(X, context) \
    X(context, void, bitrev_tile_inplace, (ComplexFloat * data, int n, const int32_t* table))

ZEL32_DECLARE_ROUTINES(ZEL32_BITREV_ROUTINES, generic, sse2, sse3, ssse3)
// The SSE4.1 and AVX slots run the SSSE3 code: the later instruction sets
// add nothing these permutations use.
ZEL32_FORWARD_ROUTINES(ZEL32_BITREV_ROUTINES, ssse3, sse41, avx)

// Each SIMD path keeps its own tile permutation beside its large drivers;
// the AVX slot runs the SSE4.1 one.
ZEL32_DECLARE_ROUTINES(ZEL32_BITREV_TILE_ROUTINES, sse2, sse3, ssse3, sse41)
ZEL32_FORWARD_ROUTINES(ZEL32_BITREV_TILE_ROUTINES, sse41, avx)

}  // namespace zel32
