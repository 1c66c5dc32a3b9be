#include <cmath>

#include "vector/magnitude.h"

namespace zel32 {

Status check_magnitude_args(const void* src, const void* dst, int count) {
    if (src == nullptr || dst == nullptr) return STATUS_NULL_POINTER;
    if (count <= 0) return STATUS_BAD_SIZE;
    return STATUS_OK;
}

namespace generic {

namespace {

// The x87 unit keeps more than double precision in its registers; a trip
// through memory rounds to double where the result is defined in double.
inline double stored(double v) {
    volatile double d = v;
    return d;
}

}  // namespace

// Squares and sum in the x87 unit (its exponent range holds every float's
// square), then the double square root, rounded once more to float.
Status ZEL32_CALL complex_magnitude(const ComplexFloat* src, float* dst, int count) {
    if (Status s = check_magnitude_args(src, dst, count)) return s;
    for (int k = 0; k < count; ++k) {
        const long double re = src[k].re, im = src[k].im;
        const double sum = stored(static_cast<double>(re * re + im * im));
        dst[k] = static_cast<float>(stored(std::sqrt(sum)));
    }
    return STATUS_OK;
}

}  // namespace generic

}  // namespace zel32
