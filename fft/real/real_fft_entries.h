// The real FFT entries of one path, included inside that path's namespace
// once kPath names the path, with the path's record routines and
// fft/record/lifecycle.h in view.

Status ZEL32_CALL real_fft_create_spec(RealFftSpec** out, int order, int flag, AlgorithmHint hint) {
    return create_record(out, order, flag, hint, real_fft_route_max_order(kPath), real_fft_spec_sizes,
                         real_fft_spec_init);
}
