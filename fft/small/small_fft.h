// Straight-line complex transforms of 1 to 32 points (orders 0 to 5), each
// one block of code without loops, forward and inverse, plain and scaled.
//
// Every kernel reads exactly src[0..N-1] and writes exactly dst[0..N-1];
// dst may equal src (every input is read before the first output is
// written) but must not overlap it otherwise. No alignment beyond a float's
// is needed. Nothing is checked: the entry points have done that.
//
// The SIMD paths share one body (two complex values a register, every
// operation rounded to float on its own), so they give the same bits; the
// generic path computes in the x87 unit and agrees with them to rounding.
// The scaled SIMD kernels multiply each output by the factor just before
// storing it; the generic ones multiply the first addition level.
#pragma once

#include "common/routines.h"
#include "frame/paths.h"

namespace zel32 {

// The forms of a table entry; its slot says which one it holds. The real
// FFT's tables (fft/real/small_real.h) hold real kernels over float arrays
// beside these complex ones.
using SmallFftPlain = void (*)(const ComplexFloat* src, ComplexFloat* dst);
using SmallFftScaled = void (*)(const ComplexFloat* src, ComplexFloat* dst, float factor);
using SmallRealFftPlain = void (*)(const float* src, float* dst);
using SmallRealFftScaled = void (*)(const float* src, float* dst, float factor);

union SmallFftKernel {
    constexpr SmallFftKernel(SmallFftPlain f) : plain(f) {}
    constexpr SmallFftKernel(SmallFftScaled f) : scaled(f) {}
    constexpr SmallFftKernel(SmallRealFftPlain f) : real_plain(f) {}
    constexpr SmallFftKernel(SmallRealFftScaled f) : real_scaled(f) {}
    SmallFftPlain plain;    // slots 0 to 5: order = slot
    SmallFftScaled scaled;  // slots 6 to 11: order = slot - 6
    SmallRealFftPlain real_plain;
    SmallRealFftScaled real_scaled;
};

constexpr int kSmallFftGroupSlots = 12;
constexpr int kSmallFftTableEntries = kSmallFftGroupSlots * kPathCount;

// One group of twelve a path, the last path's group first: group g serves
// path 5 - g. Slot s < 6 is the plain kernel of order s, slot 6 + s the
// scaled one. Orders 0 and 1 hold the same routines in both tables.
extern const SmallFftKernel SMALL_FFT_FORWARD_TABLE[kSmallFftTableEntries];
extern const SmallFftKernel SMALL_FFT_INVERSE_TABLE[kSmallFftTableEntries];

namespace {

// The twelve slots of path's group in table.
constexpr const SmallFftKernel* small_fft_group(const SmallFftKernel* table, int path) {
    return table + (kPathCount - 1 - path) * kSmallFftGroupSlots;
}

}  // namespace

// One copy of the single point, as two 32-bit words: every bit pattern
// (signalling NaNs included) arrives unchanged. One routine for all paths.
#define ZEL32_SMALL_FFT_COPY(X, context) \
    X(context, void, complex_dft1, (const ComplexFloat* src, ComplexFloat* dst))

// The kernels without twiddles, which serve both directions.
#define ZEL32_SMALL_FFT_PAIRS(X, context)                                                   \
    X(context, void, complex_dft2, (const ComplexFloat* src, ComplexFloat* dst))             \
    X(context, void, complex_dft1_scaled, (const ComplexFloat* src, ComplexFloat* dst, float factor)) \
    X(context, void, complex_dft2_scaled, (const ComplexFloat* src, ComplexFloat* dst, float factor))

#define ZEL32_SMALL_FFT_KERNELS(X, context)                                                          \
    X(context, void, complex_dft4_forward, (const ComplexFloat* src, ComplexFloat* dst))              \
    X(context, void, complex_dft8_forward, (const ComplexFloat* src, ComplexFloat* dst))              \
    X(context, void, complex_dft16_forward, (const ComplexFloat* src, ComplexFloat* dst))             \
    X(context, void, complex_dft32_forward, (const ComplexFloat* src, ComplexFloat* dst))             \
    X(context, void, complex_dft4_forward_scaled, (const ComplexFloat* src, ComplexFloat* dst, float factor))  \
    X(context, void, complex_dft8_forward_scaled, (const ComplexFloat* src, ComplexFloat* dst, float factor))  \
    X(context, void, complex_dft16_forward_scaled, (const ComplexFloat* src, ComplexFloat* dst, float factor)) \
    X(context, void, complex_dft32_forward_scaled, (const ComplexFloat* src, ComplexFloat* dst, float factor)) \
    X(context, void, complex_dft4_inverse, (const ComplexFloat* src, ComplexFloat* dst))              \
    X(context, void, complex_dft8_inverse, (const ComplexFloat* src, ComplexFloat* dst))              \
    X(context, void, complex_dft16_inverse, (const ComplexFloat* src, ComplexFloat* dst))             \
    X(context, void, complex_dft32_inverse, (const ComplexFloat* src, ComplexFloat* dst))             \
    X(context, void, complex_dft4_inverse_scaled, (const ComplexFloat* src, ComplexFloat* dst, float factor))  \
    X(context, void, complex_dft8_inverse_scaled, (const ComplexFloat* src, ComplexFloat* dst, float factor))  \
    X(context, void, complex_dft16_inverse_scaled, (const ComplexFloat* src, ComplexFloat* dst, float factor)) \
    X(context, void, complex_dft32_inverse_scaled, (const ComplexFloat* src, ComplexFloat* dst, float factor))

// The slots of a table group (a path and a direction), and a table of the
// groups of every path, the last path's first, for small_fft_tables.cpp and
// fft/real/small_real_tables.cpp (whose groups end in these twelve).
#define ZEL32_SMALL_FFT_GROUP(path, direction)                                                          \
    path::complex_dft1, path::complex_dft2, path::complex_dft4_##direction, path::complex_dft8_##direction, \
        path::complex_dft16_##direction, path::complex_dft32_##direction, path::complex_dft1_scaled,      \
        path::complex_dft2_scaled, path::complex_dft4_##direction##_scaled,                              \
        path::complex_dft8_##direction##_scaled, path::complex_dft16_##direction##_scaled,               \
        path::complex_dft32_##direction##_scaled
#define ZEL32_SMALL_KERNEL_TABLE(group, direction)                                                   \
    {                                                                                                \
        group(avx, direction), group(sse41, direction), group(ssse3, direction), group(sse3, direction), \
            group(sse2, direction), group(generic, direction)                                        \
    }

ZEL32_DECLARE_ROUTINES(ZEL32_SMALL_FFT_COPY, generic)
ZEL32_FORWARD_ROUTINES(ZEL32_SMALL_FFT_COPY, generic, sse2, sse3, ssse3, sse41, avx)

// The 2-point and scaled 1-point SIMD kernels are one SSE2 object for
// paths 1 to 5.
ZEL32_DECLARE_ROUTINES(ZEL32_SMALL_FFT_PAIRS, generic, sse2)
ZEL32_FORWARD_ROUTINES(ZEL32_SMALL_FFT_PAIRS, sse2, sse3, ssse3, sse41, avx)

// The SSE4.1 and AVX slots run the SSSE3 copy of the shared body.
ZEL32_DECLARE_ROUTINES(ZEL32_SMALL_FFT_KERNELS, generic, sse2, sse3, ssse3)
ZEL32_FORWARD_ROUTINES(ZEL32_SMALL_FFT_KERNELS, ssse3, sse41, avx)

}  // namespace zel32
