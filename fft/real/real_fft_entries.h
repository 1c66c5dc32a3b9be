// The real FFT entries of one path, included inside that path's namespace
// once kPath names the path, kRealTuning and kTuning its real and complex
// rows and Ar its scalar arithmetic (fft/real/real_arithmetic.h), with the
// path's record routines, small real tables, recombination passes,
// scale_floats_inplace and fft/record/lifecycle.h in view.
//
// The half-length transforms above the straight-line kernels come from the
// path's own file: it defines medium_route<Inverse> (complex orders above
// FFT_SMALL_MAX_ORDER up to FFT_MEDIUM_MAX_ORDER) and large_route<Inverse>
// (above). The medium route is scaled here, the large driver scales its
// rows itself.

namespace {

// dst from src (the same array, or apart), unscaled, over the record's
// complex tables; work is the aligned work area of spec->work_bytes bytes,
// or null when that is 0. Defined by the path's file inside an anonymous
// namespace of the path's namespace.
template <bool Inverse>
void medium_route(const ComplexFloat* src, ComplexFloat* dst, int order, const FftSpec* spec, float* work);
template <bool Inverse>
void large_route(const FftSpec* spec, const ComplexFloat* src, ComplexFloat* dst, int order, float* work);

// The complex transform of order c of the record's half length, from src
// to dst, scaled by the record's factor when `scaled`: the complex kernel
// of the path's real table group up to FFT_SMALL_MAX_ORDER, the medium
// route and the scaling up to FFT_MEDIUM_MAX_ORDER, the large driver above.
template <bool Inverse>
void half_transform(const ComplexFloat* src, ComplexFloat* dst, int c, const RealFftSpec* spec, bool scaled,
                    float* work, const SmallFftKernel* group) {
    if (c <= kTuning.FFT_SMALL_MAX_ORDER) {
        if (scaled) group[kSmallRealComplexScaled + c].scaled(src, dst, spec->scale_factor);
        else group[kSmallRealComplexPlain + c].plain(src, dst);
        return;
    }
    if (c > kTuning.FFT_MEDIUM_MAX_ORDER) {
        large_route<Inverse>(spec, src, dst, c, work);
        return;
    }
    medium_route<Inverse>(src, dst, c, spec, work);
    if (scaled) scale_floats_inplace(spec->scale_factor, reinterpret_cast<float*>(dst), 2 << c);
}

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
    const int c = order - 1, m = 1 << c;
    ComplexFloat* const z = reinterpret_cast<ComplexFloat*>(dst);
    if (!Inverse) {
        // The real signal read as M complex points; their spectrum, scaled,
        // then X[0] and X[N/2] from Z[0] = (a, b), and the other bins.
        half_transform<false>(reinterpret_cast<const ComplexFloat*>(src), z, c, spec, scaled, work.get(), group);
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
        half_transform<true>(z, z, c, spec, scaled, work.get(), group);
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
