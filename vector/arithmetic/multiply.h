// Element-wise float multiplication in place: multiply_floats_inplace.
#pragma once

#include "frame/paths.h"

namespace zel32 {

#define ZEL32_DECLARE_MULTIPLY                                                             \
    Status ZEL32_CALL multiply_floats_inplace(const float* src, float* srcdst, int count); \
    void multiply_floats_inplace_kernel(const float* src, float* srcdst, int count);

namespace generic { Status ZEL32_CALL multiply_floats_inplace(const float* src, float* srcdst, int count); }
namespace sse2 { ZEL32_DECLARE_MULTIPLY }
namespace sse3 { using sse2::multiply_floats_inplace; using sse2::multiply_floats_inplace_kernel; }
namespace ssse3 { ZEL32_DECLARE_MULTIPLY }
#undef ZEL32_DECLARE_MULTIPLY

// Paths 4 and 5 run the SSSE3 code.
namespace sse41 { using ssse3::multiply_floats_inplace; using ssse3::multiply_floats_inplace_kernel; }
namespace avx { using ssse3::multiply_floats_inplace; using ssse3::multiply_floats_inplace_kernel; }

}  // namespace zel32
