// The route of one complex transform of 2^order points over a record's
// tables, for the complex entries (the record's own order) and the real
// ones (the half length of a real record): a straight-line kernel up to
// FFT_SMALL_MAX_ORDER, the path's medium route and then the scaling up to
// FFT_MEDIUM_MAX_ORDER, the large-order driver above it, which scales its
// rows itself.
//
// Medium route: on the generic path the bit reversal (in place, or a copy
// that leaves src unchanged) and the radix passes over the record's pair
// list and triple table, with no work buffer; on a SIMD path the fused
// transform up to FFT_FUSED_MAX_ORDER, else the bit reversal and the radix
// passes (last pass interleaved), in the call's aligned work area of 8N
// bytes.
#pragma once

#include "common/target.h"
#include "fft/bitrev/bitrev.h"
#include "fft/fft_target.h"
#include "fft/large/large.h"
#include "fft/record/record.h"
#include "fft/small/small_fft.h"
#include "vector/arithmetic/scale.h"
#if ZEL32_TARGET_SIMD
#include "fft/radix/blocked.h"
#else
#include "fft/radix/radix_passes.h"
#endif

ZEL32_TARGET_BEGIN

namespace {

// The straight-line kernels of a route: slot `order` of plain, or of scaled
// for a scaled result.
struct SmallFftSlots {
    const SmallFftKernel* plain;
    const SmallFftKernel* scaled;
};

// Up to FFT_SMALL_MAX_ORDER: the straight-line kernel, which needs no work
// area.
inline void small_route(const FftSpec* spec, const ComplexFloat* src, ComplexFloat* dst, int order, bool scaled,
                        SmallFftSlots small) {
    if (scaled) small.scaled[order].scaled(src, dst, spec->scale_factor);
    else small.plain[order].plain(src, dst);
}

// dst from src (the same array, or apart), unscaled.
template <bool Inverse>
void medium_route(const FftSpec* spec, const ComplexFloat* src, ComplexFloat* dst, int order, float* work) {
    const int n = 1 << order;
#if ZEL32_TARGET_SIMD
    if (order <= kTuning.FFT_FUSED_MAX_ORDER) {
        if (Inverse) fft_medium_inverse(src, dst, n, spec->twiddles, spec->bitrev_table, work);
        else fft_medium_forward(src, dst, n, spec->twiddles, spec->bitrev_table, work);
        return;
    }
    if (src == dst) bitrev_complex_inplace(dst, n, spec->bitrev_table);
    else bitrev_complex_copy(src, dst, n, spec->bitrev_table);
    if (Inverse) fft_radix_passes_inverse(dst, n, spec->twiddles, work, 1);
    else fft_radix_passes_forward(dst, n, spec->twiddles, work, 1);
#else
    (void)work;
    if (Inverse) fft_bitrev_radix_inverse(src, dst, n, spec->bitrev_table, spec->twiddles);
    else fft_bitrev_radix_forward(src, dst, n, spec->bitrev_table, spec->twiddles);
#endif
}

// dst from src, the rows scaled by the driver.
template <bool Inverse>
void large_route(const FftSpec* spec, const ComplexFloat* src, ComplexFloat* dst, int order, float* work) {
    if (Inverse) fft_large_inverse(spec, src, dst, order, work);
    else fft_large_forward(spec, src, dst, order, work);
}

// dst from src (the same array, or apart), scaled by the record's factor
// when `scaled`; work is the aligned work area of spec->work_bytes bytes,
// or null when that is 0.
template <bool Inverse>
void fft_route(const FftSpec* spec, const ComplexFloat* src, ComplexFloat* dst, int order, bool scaled,
               SmallFftSlots small, float* work) {
    if (order <= kTuning.FFT_SMALL_MAX_ORDER) {
        small_route(spec, src, dst, order, scaled, small);
        return;
    }
    if (order > kTuning.FFT_MEDIUM_MAX_ORDER) {
        large_route<Inverse>(spec, src, dst, order, work);
        return;
    }
    medium_route<Inverse>(spec, src, dst, order, work);
    if (scaled) scale_floats_inplace(spec->scale_factor, reinterpret_cast<float*>(dst), 2 << order);
}

}  // namespace

ZEL32_TARGET_END
