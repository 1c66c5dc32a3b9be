// Complex magnitude: the export for ComplexFloat vectors, and the magnitude
// kernels the SIMD objects carry for separate float arrays, doubles and
// 16- and 32-bit integers.
#pragma once

#include "common/element_types.h"
#include "vector/elementwise/elementwise.h"

namespace zel32 {

struct ComplexInt16 {
    int16_t re;
    int16_t im;
};
struct ComplexInt32 {
    int32_t re;
    int32_t im;
};

namespace generic {
Status ZEL32_CALL complex_magnitude(const ComplexFloat* src, float* dst, int count);
}

// Kernels take count >= 1 and check nothing. The scaled integer kernels
// give the magnitude times 2^-scale.
#define ZEL32_DECLARE_MAGNITUDE_BY_PATH                                                              \
    void magnitude_from_parts_kernel(const float* re, const float* im, float* dst, int count);      \
    void complex_magnitude_int16_to_float_kernel(const ComplexInt16* src, float* dst, int count);   \
    void magnitude_from_parts_int16_scaled_kernel(const int16_t* re, const int16_t* im, int16_t* dst, \
                                                  int count, int scale);

// One routine serves paths 1 to 5 for these.
namespace sse2 {
Status ZEL32_CALL complex_magnitude(const ComplexFloat* src, float* dst, int count);
void complex_magnitude_kernel(const ComplexFloat* src, float* dst, int count);
void complex_magnitude_doubles_kernel(const ComplexDouble* src, double* dst, int count);
void magnitude_from_parts_doubles_kernel(const double* re, const double* im, double* dst, int count);
void complex_magnitude_int16_scaled_kernel(const ComplexInt16* src, int16_t* dst, int count, int scale);
void complex_magnitude_int32_scaled_kernel(const ComplexInt32* src, int32_t* dst, int count, int scale);
ZEL32_DECLARE_MAGNITUDE_BY_PATH
}

// Path 2 has no double kernels.
namespace sse3 {
using sse2::complex_magnitude; using sse2::complex_magnitude_kernel;
using sse2::complex_magnitude_int16_scaled_kernel; using sse2::complex_magnitude_int32_scaled_kernel;
ZEL32_DECLARE_MAGNITUDE_BY_PATH
}
#undef ZEL32_DECLARE_MAGNITUDE_BY_PATH

// Paths 3 to 5 run the SSE3 kernels and the SSE2 double kernels.
#define ZEL32_MAGNITUDE_FROM_SSE3                                                              \
    using sse3::complex_magnitude; using sse3::complex_magnitude_kernel;                      \
    using sse3::magnitude_from_parts_kernel; using sse3::complex_magnitude_int16_to_float_kernel; \
    using sse3::complex_magnitude_int16_scaled_kernel; using sse3::magnitude_from_parts_int16_scaled_kernel; \
    using sse3::complex_magnitude_int32_scaled_kernel;                                        \
    using sse2::complex_magnitude_doubles_kernel; using sse2::magnitude_from_parts_doubles_kernel;
namespace ssse3 { ZEL32_MAGNITUDE_FROM_SSE3 }
namespace sse41 { ZEL32_MAGNITUDE_FROM_SSE3 }
namespace avx { ZEL32_MAGNITUDE_FROM_SSE3 }
#undef ZEL32_MAGNITUDE_FROM_SSE3

}  // namespace zel32
