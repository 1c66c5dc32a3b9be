// The large route of a path, included by the path's entries files inside an
// anonymous namespace of the path's namespace, after fft/large/large.h and
// before the entries: every order above FFT_MEDIUM_MAX_ORDER goes to the
// path's large-order transform, which scales its rows itself. work is the
// call's aligned work area (null when the record needs none).

// The transform of 2^order points over spec's tables: the complex record's
// own order, or the half length of a real record.
template <bool Inverse>
void large_route(const FftSpec* spec, const ComplexFloat* src, ComplexFloat* dst, int order, float* work) {
    if (Inverse) fft_large_inverse(spec, src, dst, order, work);
    else fft_large_forward(spec, src, dst, order, work);
}

template <bool Inverse>
void large_transform(const ComplexFloat* src, ComplexFloat* dst, const FftSpec* spec, float* work) {
    large_route<Inverse>(spec, src, dst, spec->order, work);
}
