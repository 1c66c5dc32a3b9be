#include <cmath>

#include "vector/elementwise/phase.h"

namespace zel32 {

namespace generic {

// The library's atan2 may hand back more than double precision in an x87
// register: it is rounded to double before the float.
Status complex_phase(const ComplexFloat* src, float* phase, int count) {
    if (Status s = check_vector_pair_args(src, phase, count)) return s;
    for (int k = 0; k < count; ++k) {
        phase[k] = static_cast<float>(stored_double(std::atan2(double(src[k].im), double(src[k].re))));
    }
    return STATUS_OK;
}

#include "vector/elementwise/polar_entry.h"

}  // namespace generic

}  // namespace zel32
