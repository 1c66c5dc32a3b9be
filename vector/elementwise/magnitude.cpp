#include <cmath>

#include "vector/elementwise/magnitude.h"

namespace zel32 {

namespace generic {

// Squares and sum in the x87 unit (its exponent range holds every float's
// square), then the double square root, rounded once more to float.
Status ZEL32_CALL complex_magnitude(const ComplexFloat* src, float* dst, int count) {
    if (Status s = check_vector_pair_args(src, dst, count)) return s;
    for (int k = 0; k < count; ++k) {
        const long double re = src[k].re, im = src[k].im;
        const double sum = stored_double(static_cast<double>(re * re + im * im));
        dst[k] = static_cast<float>(stored_double(std::sqrt(sum)));
    }
    return STATUS_OK;
}

}  // namespace generic

}  // namespace zel32
