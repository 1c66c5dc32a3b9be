// The real FFT entries of one path (common/target.h names it), after the
// path's scalar arithmetic Ar (fft/real/real_arithmetic.h): the SIMD
// paths' single precision (fft/real/real_fft_simd.h), or the x87 one of
// real_fft.cpp. The half-length transforms take the complex route of
// fft/fft_route.h with the complex kernels of the path's real table group.
#pragma once

#include "common/target.h"
#include "fft/fft_route.h"
#include "fft/real/real_arithmetic.h"
#include "fft/real/real_fft.h"
#include "fft/real/real_target.h"
#include "fft/real/recombine.h"
#include "fft/real/small_real.h"
#include "fft/record/lifecycle.h"
#if ZEL32_TARGET_SIMD
#include "fft/real/real_fft_simd.h"
#endif

ZEL32_TARGET_BEGIN

namespace {

// Checks the record, then the data; runs a straight-line real kernel, or
// prepares the work buffer and runs the half-length transform and the
// recombination. dst is untouched on every failure.
template <bool Inverse>
Status real_transform(const float* src, float* dst, const RealFftSpec* spec, void* buffer) {
    if (spec == nullptr) return STATUS_NULL_POINTER;
    if (spec->id != REAL_FFT_SPEC_ID) return STATUS_BAD_CONTEXT;
    if (src == nullptr || dst == nullptr) return STATUS_NULL_POINTER;
    const int order = spec->order;
    const bool scaled = (Inverse ? spec->scale_inverse : spec->scale_forward) != 0;
    const SmallFftKernel* group =
        small_real_group(Inverse ? SMALL_REAL_FFT_INVERSE_TABLE : SMALL_REAL_FFT_FORWARD_TABLE, kPath);
    if (order <= kRealTuning.REAL_FFT_SMALL_MAX_ORDER) {
        if (scaled) group[kSmallRealRealScaled + order].real_scaled(src, dst, spec->scale_factor);
        else group[order].real_plain(src, dst);
        return STATUS_OK;
    }
    const TransformWork work(spec, buffer);
    if (work.missing()) return STATUS_NO_MEMORY;
    // The complex kernels of the half length, from the real table group.
    const SmallFftSlots half_kernels = {group + kSmallRealComplexPlain, group + kSmallRealComplexScaled};
    const int c = order - 1, m = 1 << c;
    ComplexFloat* const z = reinterpret_cast<ComplexFloat*>(dst);
    if (!Inverse) {
        // The real signal read as M complex points; their spectrum, scaled,
        // then X[0] and X[N/2] from Z[0] = (a, b), and the other bins.
        fft_route<false>(spec, reinterpret_cast<const ComplexFloat*>(src), z, c, scaled, half_kernels, work.get());
        const typename Ar::T a = Ar::load(dst), b = Ar::load(dst + 1);
        Ar::store(dst, a + b);
        Ar::store(dst + 1, a - b);
        real_fft_recombine_forward(dst, m, 1, spec->forward_recombine_table);
    } else {
        // Twice the half-length spectrum in dst (both values of slot 0 read
        // before either is written), then its inverse in place: 2M z = N z.
        const typename Ar::T a = Ar::load(src), b = Ar::load(src + 1);
        Ar::store(dst + 1, a - b);
        Ar::store(dst, a + b);
        real_fft_recombine_inverse(src, dst, m, -1, spec->inverse_recombine_table);
        fft_route<true>(spec, z, z, c, scaled, half_kernels, work.get());
    }
    return STATUS_OK;
}

}  // namespace

Status ZEL32_CALL real_fft_create_spec(RealFftSpec** out, int order, int flag, AlgorithmHint hint) {
    return create_record(out, order, flag, hint, real_fft_spec_sizes, real_fft_spec_init);
}

Status ZEL32_CALL real_fft_forward(const float* src, float* dst, const RealFftSpec* spec, void* buffer) {
    return real_transform<false>(src, dst, spec, buffer);
}

Status ZEL32_CALL real_fft_inverse(const float* src, float* dst, const RealFftSpec* spec, void* buffer) {
    return real_transform<true>(src, dst, spec, buffer);
}

ZEL32_TARGET_END
