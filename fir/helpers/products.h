// Multiplying one packed real spectrum into another, element by element:
// FFT overlap-save applies the spectrum of the taps to each transformed
// frame with multiply_packed_spectra.
//
// A packed spectrum of n floats: element 0 is real; for even n element 1 is
// real too and (n-2)/2 complex bins follow from element 2; for odd n
// (n-1)/2 complex bins follow from element 1. Products are not conjugated:
// (ar, ai)(br, bi) = (ar br - ai bi, ar bi + ai br).
//
// The SIMD paths multiply the complex bins with multiply_complex_kernel;
// beside it they carry an out-of-place form, and from SSE3 on an in-place
// and an out-of-place double-precision form, which nothing in the library
// calls. The kernels check nothing and do nothing for n <= 0. In-place: a
// may be b but must not overlap it otherwise; out-of-place: out may be a or
// b but must not overlap them otherwise. Every SIMD path gives the same
// results: each product rounded, then their difference or sum.
#pragma once

#include <cstdint>

#include "common/element_types.h"
#include "common/routines.h"
#include "frame/paths.h"

#define ZEL32_FIR_SPECTRA_ENTRIES(X, context) \
    X(context, Status, multiply_packed_spectra, (const float* H, float* X, int32_t n))

// b[k] = a[k] b[k]; out[k] = a[k] b[k].
#define ZEL32_FIR_COMPLEX_KERNELS(X, context)                                                       \
    X(context, void, multiply_complex_kernel, (const ComplexFloat* a, ComplexFloat* b, int32_t n)) \
    X(context, void, multiply_complex_copy_kernel,                                                  \
      (const ComplexFloat* a, const ComplexFloat* b, ComplexFloat* out, int32_t n))

// Built from the add-subtract instruction of SSE3.
#define ZEL32_FIR_COMPLEX_DOUBLE_KERNELS(X, context)                                                   \
    X(context, void, multiply_complex_double_kernel, (const ComplexDouble* a, ComplexDouble* b, int32_t n)) \
    X(context, void, multiply_complex_double_copy_kernel,                                              \
      (const ComplexDouble* a, const ComplexDouble* b, ComplexDouble* out, int32_t n))

namespace zel32 {

ZEL32_DECLARE_ROUTINES(ZEL32_FIR_SPECTRA_ENTRIES, generic, sse2, sse3, ssse3)
ZEL32_DECLARE_ROUTINES(ZEL32_FIR_COMPLEX_KERNELS, sse2, sse3, ssse3)
ZEL32_DECLARE_ROUTINES(ZEL32_FIR_COMPLEX_DOUBLE_KERNELS, sse3, ssse3)

// The SSE4.1 and AVX slots run the SSSE3 code.
ZEL32_FORWARD_ROUTINES(ZEL32_FIR_SPECTRA_ENTRIES, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_FIR_COMPLEX_KERNELS, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_FIR_COMPLEX_DOUBLE_KERNELS, ssse3, sse41, avx)

}  // namespace zel32
