// The large route of a path, included by the path's entries file inside an
// anonymous namespace of the path's namespace, after fft/large/large.h and
// before fft/fft_entries.h: every order above FFT_MEDIUM_MAX_ORDER goes to
// the path's large-order transform, which scales its rows itself. work is
// the call's aligned work area (null when the record needs none).

template <bool Inverse>
void large_transform(const ComplexFloat* src, ComplexFloat* dst, const FftSpec* spec, float* work) {
    if (Inverse) fft_large_inverse(spec, src, dst, spec->order, work);
    else fft_large_forward(spec, src, dst, spec->order, work);
}
