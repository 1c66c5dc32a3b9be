// The medium route of a SIMD path, included by the path's entries files
// inside an anonymous namespace of the path's namespace, after
// fft/radix/blocked.h and before the entries: the fused transform up to
// FFT_FUSED_MAX_ORDER, then bit reversal and the radix passes (last pass
// interleaved) up to FFT_MEDIUM_MAX_ORDER. Unscaled; work is the call's
// aligned work area of 8N bytes.

// The transform of 2^order points over spec's tables: the complex record's
// own order, or the half length of a real record.
template <bool Inverse>
void medium_route(const ComplexFloat* src, ComplexFloat* dst, int order, const FftSpec* spec, float* work) {
    const int n = 1 << order;
    if (order <= kTuning.FFT_FUSED_MAX_ORDER) {
        if (Inverse) fft_medium_inverse(src, dst, n, spec->twiddles, spec->bitrev_table, work);
        else fft_medium_forward(src, dst, n, spec->twiddles, spec->bitrev_table, work);
        return;
    }
    if (src == dst) bitrev_complex_inplace(dst, n, spec->bitrev_table);
    else bitrev_complex_copy(src, dst, n, spec->bitrev_table);
    if (Inverse) fft_radix_passes_inverse(dst, n, spec->twiddles, work, 1);
    else fft_radix_passes_forward(dst, n, spec->twiddles, work, 1);
}

template <bool Inverse>
void medium_transform(const ComplexFloat* src, ComplexFloat* dst, const FftSpec* spec, float* work) {
    medium_route<Inverse>(src, dst, spec->order, spec, work);
}
