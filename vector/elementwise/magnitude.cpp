// Magnitudes on the generic path: the reference.
#define ZEL32_TARGET generic

#include <cmath>

#include "common/x87.h"
#include "vector/elementwise/magnitude.h"
#include "common/target.h"

ZEL32_TARGET_BEGIN

namespace {

// Squares and sum in the x87 unit (its exponent range holds every float's
// square), then the double square root, rounded once more to float.
void complex_magnitude_kernel(const ComplexFloat* src, float* dst, int count) {
    for (int k = 0; k < count; ++k) {
        const long double re = src[k].re, im = src[k].im;
        const double sum = stored_double(static_cast<double>(re * re + im * im));
        dst[k] = static_cast<float>(stored_double(std::sqrt(sum)));
    }
}

}  // namespace

ZEL32_TARGET_END

#include "vector/elementwise/magnitude_entries.h"
