// Scaled addition in place on the generic path: the reference.
#define ZEL32_TARGET generic

#include "vector/arithmetic/add_scaled.h"

#include "common/element_access.h"
#include "common/target.h"

ZEL32_TARGET_BEGIN

namespace {

// The product of two floats is exact at 53 or 64 bits; the sum is formed at
// the caller's precision control and rounded to float only on the store, so
// the result can be one bit closer than the two roundings of the SIMD paths.
// Index order, each element stored before the next is loaded, so partially
// overlapping arrays read the values already written.
void add_scaled_at_any_address(const float* src, float value, float* srcdst, int count) {
    const long double v = x87_operand(value);
    for (int i = 0; i < count; ++i) {
        const long double x = load_element(srcdst + i);
        store_element(srcdst + i, static_cast<float>(x + load_element(src + i) * v));
    }
}

}  // namespace

ZEL32_TARGET_END

#include "vector/arithmetic/add_scaled_entries.h"
