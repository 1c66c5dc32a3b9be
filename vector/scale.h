// Scaling by a constant, in place: floats, complex elements, doubles.
// The transforms call scale_floats_inplace of their own path for 1/N.
#pragma once

#include "frame/paths.h"
#include "vector/args.h"

namespace zel32 {

// Two macros hold the scaling signatures once and are expanded inside each path's namespace, so a
// changed signature reaches generic, sse2, sse3 and ssse3 together. Entries return a Status, while
// kernels return void and so have no way to report a bad pointer or count. sse41 and avx expand
// neither macro: a routine added to one is visible there only after a matching using line is added
// to both.
#define ZEL32_DECLARE_SCALE                                                                   \
    Status ZEL32_CALL scale_floats_inplace(float value, float* srcdst, int count);            \
    Status ZEL32_CALL scale_complex_inplace(float re, float im, ComplexFloat* srcdst, int count); \
    Status ZEL32_CALL scale_doubles_inplace(double value, double* srcdst, int count);

// Expanded for the SIMD namespaces only; generic declares entries alone, so code that names a
// path's kernels cannot be pointed at generic.
#define ZEL32_DECLARE_SCALE_KERNELS                                              \
    void scale_floats_kernel(float value, float* srcdst, int count);             \
    void scale_complex_kernel(float re, float im, ComplexFloat* srcdst, int count); \
    void scale_doubles_kernel(double value, double* srcdst, int count);

namespace generic { ZEL32_DECLARE_SCALE }
namespace sse2 { ZEL32_DECLARE_SCALE ZEL32_DECLARE_SCALE_KERNELS }
namespace sse3 { ZEL32_DECLARE_SCALE ZEL32_DECLARE_SCALE_KERNELS }
namespace ssse3 { ZEL32_DECLARE_SCALE ZEL32_DECLARE_SCALE_KERNELS }
#undef ZEL32_DECLARE_SCALE
#undef ZEL32_DECLARE_SCALE_KERNELS

// Paths 4 and 5 run the SSSE3 entries and kernels.
namespace sse41 {
using ssse3::scale_floats_inplace; using ssse3::scale_complex_inplace; using ssse3::scale_doubles_inplace;
using ssse3::scale_floats_kernel; using ssse3::scale_complex_kernel; using ssse3::scale_doubles_kernel;
}
namespace avx {
using ssse3::scale_floats_inplace; using ssse3::scale_complex_inplace; using ssse3::scale_doubles_inplace;
using ssse3::scale_floats_kernel; using ssse3::scale_complex_kernel; using ssse3::scale_doubles_kernel;
}

}  // namespace zel32
