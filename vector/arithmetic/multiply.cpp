// In-place multiplication on the generic path: the reference.
#define ZEL32_TARGET generic

#include "vector/arithmetic/multiply.h"

#include "common/element_access.h"
#include "common/target.h"

ZEL32_TARGET_BEGIN

namespace {

// The product of two floats is exact at 53 or 64 bits, so the one rounding
// on the store gives the single-precision product.
void multiply_floats_inplace_kernel(const float* src, float* srcdst, int count) {
    for (int i = 0; i < count; ++i) {
        const long double x = load_wide(srcdst + i);
        store_element(srcdst + i, static_cast<float>(x * load_element(src + i)));
    }
}

}  // namespace

ZEL32_TARGET_END

#include "vector/arithmetic/multiply_entries.h"
