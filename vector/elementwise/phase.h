// Phase of complex floats, and the polar form (magnitude and phase), the
// export built on it.
#pragma once

#include "vector/elementwise/magnitude.h"

namespace zel32 {

#define ZEL32_DECLARE_PHASE                                                     \
    Status complex_phase(const ComplexFloat* src, float* phase, int count);     \
    Status ZEL32_CALL cartesian_to_polar(const ComplexFloat* src, float* magnitude, float* phase, int count);

namespace generic { ZEL32_DECLARE_PHASE }

// One SIMD routine serves paths 1 to 5. Kernels take count >= 1.
namespace sse2 {
ZEL32_DECLARE_PHASE
void complex_phase_kernel(const ComplexFloat* src, float* phase, int count);
void phase_from_parts_kernel(const float* re, const float* im, float* phase, int count);
}
#undef ZEL32_DECLARE_PHASE

#define ZEL32_PHASE_FROM_SSE2                                                          \
    using sse2::complex_phase; using sse2::cartesian_to_polar; using sse2::complex_phase_kernel; \
    using sse2::phase_from_parts_kernel;
namespace sse3 { ZEL32_PHASE_FROM_SSE2 }
namespace ssse3 { ZEL32_PHASE_FROM_SSE2 }
namespace sse41 { ZEL32_PHASE_FROM_SSE2 }
namespace avx { ZEL32_PHASE_FROM_SSE2 }
#undef ZEL32_PHASE_FROM_SSE2

}  // namespace zel32
