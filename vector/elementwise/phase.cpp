// Phases on the generic path: the reference.
#define ZEL32_TARGET generic

#include <cmath>

#include "common/x87.h"
#include "vector/elementwise/phase.h"
#include "common/target.h"

ZEL32_TARGET_BEGIN

namespace {

// The library's atan2 may hand back more than double precision in an x87
// register: it is rounded to double before the float.
void complex_phase_kernel(const ComplexFloat* src, float* phase, int count) {
    for (int k = 0; k < count; ++k) {
        phase[k] = static_cast<float>(stored_double(std::atan2(double(src[k].im), double(src[k].re))));
    }
}

}  // namespace

ZEL32_TARGET_END

#include "vector/elementwise/phase_entries.h"
