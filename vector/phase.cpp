#include <cmath>

#include "vector/phase.h"

namespace zel32 {

namespace generic {

namespace {

// The library's atan2 may hand back more than double precision in an x87
// register; a trip through memory rounds it to double before the float.
inline double stored(double v) {
    volatile double d = v;
    return d;
}

}  // namespace

Status complex_phase(const ComplexFloat* src, float* phase, int count) {
    if (Status s = check_magnitude_args(src, phase, count)) return s;
    for (int k = 0; k < count; ++k) {
        phase[k] = static_cast<float>(stored(std::atan2(double(src[k].im), double(src[k].re))));
    }
    return STATUS_OK;
}

#include "vector/polar_entry.h"

}  // namespace generic

}  // namespace zel32
