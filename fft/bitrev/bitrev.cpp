// Bit-reversal permutations of the generic path: the pair-list walk of
// fft/bitrev/bitrev_pair_walk.h with each element moved as two 32-bit words.
#define ZEL32_TARGET generic

#include "fft/bitrev/bitrev.h"

#include <cstddef>
#include <cstdint>

#include "common/address.h"
#include "common/target.h"
#include "fft/bitrev/bitrev_pair_walk.h"

ZEL32_TARGET_BEGIN

namespace {
using ElementMove = WordMove<2>;
}  // namespace

void bitrev_complex_inplace(ComplexFloat* data, int points, const int32_t* table) {
    pair_list_inplace<ElementMove>(bytes_of(data), static_cast<size_t>(points), table, SwapPairs<ElementMove>{});
}

void bitrev_complex_copy(const ComplexFloat* src, ComplexFloat* dst, int points, const int32_t* table) {
    pair_list_copy<ElementMove>(bytes_of(src), bytes_of(dst), static_cast<size_t>(points), table);
}

ZEL32_TARGET_END
