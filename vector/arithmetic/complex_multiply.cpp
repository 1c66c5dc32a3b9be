// Complex multiplication on the generic path: the reference.
#define ZEL32_TARGET generic

#include "vector/arithmetic/complex_multiply.h"

#include "common/element_access.h"
#include "common/target.h"

ZEL32_TARGET_BEGIN

namespace {

// Source (a, b), destination (c, d): both products are exact at 53 or 64
// bits, so each part is one x87 sum or difference at the caller's precision
// control, rounded to float on the store. Index order.
void multiply_complex_inplace_kernel(const ComplexFloat* src, ComplexFloat* srcdst, int count) {
    const float* in = reinterpret_cast<const float*>(src);
    float* io = reinterpret_cast<float*>(srcdst);
    for (size_t i = 0; i < 2 * size_t(count); i += 2) {
        const long double a = load_wide(in + i), b = load_wide(in + i + 1);
        const long double c = load_wide(io + i), d = load_wide(io + i + 1);
        store_element(io + i, static_cast<float>(c * a - d * b));
        store_element(io + i + 1, static_cast<float>(c * b + d * a));
    }
}

}  // namespace

ZEL32_TARGET_END

#include "vector/arithmetic/complex_multiply_entries.h"
