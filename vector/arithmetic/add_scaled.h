// Accumulation of a scaled vector in place: add_scaled_inplace,
// srcdst[k] := srcdst[k] + src[k] * value.
#pragma once

#include "frame/paths.h"

namespace zel32 {

#define ZEL32_DECLARE_ADD_SCALED \
    Status ZEL32_CALL add_scaled_inplace(const float* src, float value, float* srcdst, int count);
// For src and srcdst both multiples of 4 bytes.
#define ZEL32_DECLARE_ADD_SCALED_KERNEL \
    void add_scaled_kernel(const float* src, float value, float* srcdst, int count);

namespace generic { ZEL32_DECLARE_ADD_SCALED }
namespace sse2 { ZEL32_DECLARE_ADD_SCALED ZEL32_DECLARE_ADD_SCALED_KERNEL }
// Path 2 blocks its own loop by 8 floats and runs the path-1 kernel.
namespace sse3 { ZEL32_DECLARE_ADD_SCALED using sse2::add_scaled_kernel; }
namespace ssse3 { ZEL32_DECLARE_ADD_SCALED ZEL32_DECLARE_ADD_SCALED_KERNEL }
#undef ZEL32_DECLARE_ADD_SCALED
#undef ZEL32_DECLARE_ADD_SCALED_KERNEL

// Paths 4 and 5 run the SSSE3 code.
namespace sse41 { using ssse3::add_scaled_inplace; using ssse3::add_scaled_kernel; }
namespace avx { using ssse3::add_scaled_inplace; using ssse3::add_scaled_kernel; }

}  // namespace zel32
