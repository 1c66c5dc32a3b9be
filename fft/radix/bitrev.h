// Bit-reversal permutations of complex elements on the generic path: the
// element at index x moves to rev_n(x), n = log2(points), walking a pair
// list table (pairs 4k, 4r with k < r = rev_(n-2)(k), a 0, the
// self-reversed 4k, a final 0) instead of reversing indices.
//
// Elements are moved as two 32-bit words, never read as floats, so every
// bit pattern survives. points is a power of two; nothing is checked. The
// copy form needs src and dst apart and leaves src unchanged.
#pragma once

#include <cstdint>

#include "common/routines.h"
#include "frame/paths.h"

namespace zel32 {

#define ZEL32_BITREV_ROUTINES(X, context)                                                        \
    X(context, void, bitrev_complex_inplace, (ComplexFloat* data, int points, const int32_t* table)) \
    X(context, void, bitrev_complex_copy,                                                         \
      (const ComplexFloat* src, ComplexFloat* dst, int points, const int32_t* table))

ZEL32_DECLARE_ROUTINES(ZEL32_BITREV_ROUTINES, generic)

}  // namespace zel32
