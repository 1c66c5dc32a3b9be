// The medium route of the generic path, included by its entries files
// inside an anonymous namespace of the generic namespace, after
// fft/radix/radix_passes.h and before the entries: the bit reversal (in
// place, or a copy that leaves src unchanged) and the radix passes over the
// record's pair list and triple table, with no work buffer. Unscaled.

// The transform of 2^order points over spec's tables: the complex record's
// own order, or the half length of a real record.
template <bool Inverse>
void medium_route(const ComplexFloat* src, ComplexFloat* dst, int order, const FftSpec* spec, float*) {
    if (Inverse) fft_bitrev_radix_inverse(src, dst, 1 << order, spec->bitrev_table, spec->twiddles);
    else fft_bitrev_radix_forward(src, dst, 1 << order, spec->bitrev_table, spec->twiddles);
}

template <bool Inverse>
void medium_transform(const ComplexFloat* src, ComplexFloat* dst, const FftSpec* spec, float* work) {
    medium_route<Inverse>(src, dst, spec->order, spec, work);
}
