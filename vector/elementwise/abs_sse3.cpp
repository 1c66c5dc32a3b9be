// Absolute values on the SSE3 path, and its in-place double kernel.
#include <pmmintrin.h>

#include <cstring>
#include <type_traits>

#include "vector/elementwise/abs.h"

namespace zel32::sse3 {

#include "common/lane_helpers.h"
#include "vector/elementwise/abs_simd.h"
#include "vector/elementwise/abs_float_simd.h"
#include "vector/elementwise/abs_entries.h"

// Only the high word of each double holds its sign.
void abs_doubles_inplace_kernel(double* srcdst, int count) {
    if (count <= 0) return;
    using Word = uint32_t __attribute__((may_alias));
    Word* high = reinterpret_cast<Word*>(srcdst) + 1;
    const size_t n = size_t(count);
    size_t k = 0;
    for (; n - k >= 8; k += 8) {
        for (size_t i = 0; i < 8; ++i) high[2 * (k + i)] &= 0x7FFFFFFFu;
    }
    for (; k < n; ++k) high[2 * k] &= 0x7FFFFFFFu;
}

}  // namespace zel32::sse3
