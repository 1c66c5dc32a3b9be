// Element-wise float addition: two vectors into a third (add_floats), one
// vector into another (add_floats_inplace), a constant into a vector
// (add_constant_inplace) and complex vectors as their floats
// (add_complex_inplace).
#pragma once

#include "frame/paths.h"
#include "common/args.h"

namespace zel32 {

// a, b, dst, then the count.
Status check_add_floats_args(const float* a, const float* b, const float* dst, int count);
// The count first, then whatever add_floats of the path answers for the
// 2 * count floats.
Status add_complex_as_floats(Status(ZEL32_CALL* add_floats)(const float*, float*, int), const ComplexFloat* src,
                             ComplexFloat* srcdst, int count);

#define ZEL32_DECLARE_ADD_FLOATS                                                         \
    Status ZEL32_CALL add_floats(const float* a, const float* b, float* dst, int count); \
    Status ZEL32_CALL add_constant_inplace(float value, float* srcdst, int count);
#define ZEL32_DECLARE_ADD_INPLACE                                                      \
    Status ZEL32_CALL add_floats_inplace(const float* src, float* srcdst, int count); \
    Status ZEL32_CALL add_complex_inplace(const ComplexFloat* src, ComplexFloat* srcdst, int count);
#define ZEL32_DECLARE_ADD_FLOATS_KERNELS                                           \
    void add_floats_kernel(const float* a, const float* b, float* dst, int count); \
    void add_constant_kernel(float value, float* srcdst, int count);
#define ZEL32_DECLARE_ADD_INPLACE_KERNEL void add_floats_inplace_kernel(const float* src, float* srcdst, int count);

namespace generic { ZEL32_DECLARE_ADD_FLOATS ZEL32_DECLARE_ADD_INPLACE }
namespace sse2 {
ZEL32_DECLARE_ADD_FLOATS ZEL32_DECLARE_ADD_INPLACE
ZEL32_DECLARE_ADD_FLOATS_KERNELS ZEL32_DECLARE_ADD_INPLACE_KERNEL
}
// Path 2 streams add_floats later and prefetches for add_constant later; it
// adds in place as path 1 does.
namespace sse3 {
ZEL32_DECLARE_ADD_FLOATS ZEL32_DECLARE_ADD_FLOATS_KERNELS
using sse2::add_floats_inplace; using sse2::add_floats_inplace_kernel; using sse2::add_complex_inplace;
}
namespace ssse3 {
using sse3::add_floats; using sse3::add_floats_kernel; using sse3::add_constant_inplace; using sse3::add_constant_kernel;
ZEL32_DECLARE_ADD_INPLACE ZEL32_DECLARE_ADD_INPLACE_KERNEL
}
#undef ZEL32_DECLARE_ADD_FLOATS
#undef ZEL32_DECLARE_ADD_INPLACE
#undef ZEL32_DECLARE_ADD_FLOATS_KERNELS
#undef ZEL32_DECLARE_ADD_INPLACE_KERNEL

// Paths 4 and 5 run the SSSE3 code.
namespace sse41 {
using ssse3::add_floats; using ssse3::add_floats_kernel; using ssse3::add_constant_inplace; using ssse3::add_constant_kernel;
using ssse3::add_floats_inplace; using ssse3::add_floats_inplace_kernel; using ssse3::add_complex_inplace;
}
namespace avx {
using ssse3::add_floats; using ssse3::add_floats_kernel; using ssse3::add_constant_inplace; using ssse3::add_constant_kernel;
using ssse3::add_floats_inplace; using ssse3::add_floats_inplace_kernel; using ssse3::add_complex_inplace;
}

}  // namespace zel32
