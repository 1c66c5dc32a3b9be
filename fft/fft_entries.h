// The complex FFT entries of one path (common/target.h names it), over the
// route of fft/fft_route.h.
#pragma once

#include "common/target.h"
#include "fft/fft.h"
#include "fft/fft_route.h"
#include "fft/fft_target.h"
#include "fft/record/lifecycle.h"
#include "fft/small/small_fft.h"

ZEL32_TARGET_BEGIN

namespace {

// Checks the record, then the data; runs a straight-line kernel, or
// prepares the work buffer and runs the route. dst is untouched on every
// failure.
template <bool Inverse>
Status fft_transform(const ComplexFloat* src, ComplexFloat* dst, const FftSpec* spec, void* buffer) {
    if (spec == nullptr) return STATUS_NULL_POINTER;
    if (spec->id != FFT_SPEC_ID) return STATUS_BAD_CONTEXT;
    if (src == nullptr || dst == nullptr) return STATUS_NULL_POINTER;
    const int order = spec->order;
    const bool scaled = (Inverse ? spec->scale_inverse : spec->scale_forward) != 0;
    const SmallFftKernel* group = small_fft_group(Inverse ? SMALL_FFT_INVERSE_TABLE : SMALL_FFT_FORWARD_TABLE, kPath);
    const SmallFftSlots small = {group, group + 6};
    if (order <= kTuning.FFT_SMALL_MAX_ORDER) {
        small_route(spec, src, dst, order, scaled, small);
        return STATUS_OK;
    }
    const TransformWork work(spec, buffer);
    if (work.missing()) return STATUS_NO_MEMORY;
    fft_route<Inverse>(spec, src, dst, order, scaled, small, work.get());
    return STATUS_OK;
}

}  // namespace

Status ZEL32_CALL fft_create_spec(FftSpec** out, int order, int flag, AlgorithmHint hint) {
    return create_record(out, order, flag, hint, fft_spec_sizes, fft_spec_init);
}

Status ZEL32_CALL fft_forward(const ComplexFloat* src, ComplexFloat* dst, const FftSpec* spec, void* buffer) {
    return fft_transform<false>(src, dst, spec, buffer);
}

Status fft_inverse(const ComplexFloat* src, ComplexFloat* dst, const FftSpec* spec, void* buffer) {
    return fft_transform<true>(src, dst, spec, buffer);
}

// The record is checked before the data.
Status ZEL32_CALL fft_inverse_inplace(ComplexFloat* data, const FftSpec* spec, void* buffer) {
    return fft_inverse(data, data, spec, buffer);
}

ZEL32_TARGET_END
