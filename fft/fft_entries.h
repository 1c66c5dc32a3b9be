// The complex FFT entries of one path, included inside that path's
// namespace once kPath and kTuning name the path and its row, with the
// path's scale_floats_inplace, malloc_aligned / free_aligned and record
// routines and fft/record/lifecycle.h in view.
//
// The routes above the straight-line kernels come from the path's own file:
// it defines medium_transform<Inverse> (orders above FFT_SMALL_MAX_ORDER up
// to FFT_MEDIUM_MAX_ORDER) and large_transform<Inverse> (above, up to
// FFT_MAX_ORDER). Neither route scales: the medium result is scaled here,
// the large driver scales its rows itself.

namespace {

// dst from src (the same array, or apart), unscaled; work is the aligned
// work area of spec->work_bytes bytes, or null when that is 0. Defined by
// the path's file inside an anonymous namespace of the path's namespace
// (internal linkage: no template copy the linker could merge).
template <bool Inverse>
void medium_transform(const ComplexFloat* src, ComplexFloat* dst, const FftSpec* spec, float* work);
template <bool Inverse>
void large_transform(const ComplexFloat* src, ComplexFloat* dst, const FftSpec* spec, float* work);

// Checks the record, then the data; runs a straight-line kernel, or
// prepares the work buffer, runs the medium or large route and scales.
// dst is untouched on every failure.
template <bool Inverse>
Status fft_transform(const ComplexFloat* src, ComplexFloat* dst, const FftSpec* spec, void* buffer) {
    if (spec == nullptr) return STATUS_NULL_POINTER;
    if (spec->id != FFT_SPEC_ID) return STATUS_BAD_CONTEXT;
    if (src == nullptr || dst == nullptr) return STATUS_NULL_POINTER;
    const int order = spec->order;
    const bool scaled = (Inverse ? spec->scale_inverse : spec->scale_forward) != 0;
    if (order <= kTuning.FFT_SMALL_MAX_ORDER) {
        const SmallFftKernel* group = small_fft_group(Inverse ? SMALL_FFT_INVERSE_TABLE : SMALL_FFT_FORWARD_TABLE, kPath);
        if (scaled) group[6 + order].scaled(src, dst, spec->scale_factor);
        else group[order].plain(src, dst);
        return STATUS_OK;
    }
    const TransformWork work(spec, buffer);
    if (work.missing()) return STATUS_NO_MEMORY;
    if (order > kTuning.FFT_MEDIUM_MAX_ORDER) {
        large_transform<Inverse>(src, dst, spec, work.get());
        return STATUS_OK;
    }
    medium_transform<Inverse>(src, dst, spec, work.get());
    if (scaled) scale_floats_inplace(spec->scale_factor, reinterpret_cast<float*>(dst), 2 << order);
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
