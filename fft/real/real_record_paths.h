// The real record routines of one path, included inside that path's
// namespace once kPath names the path: the path's rows, header clearing and
// complex twiddle format around the shared bodies of
// fft/real/real_record.cpp.

void* build_real_forward_table(int32_t order, const float* sine, int32_t sine_order, float* dest) {
    return build_real_forward_table_for(kRealFftTuning[kPath], order, sine, sine_order, dest);
}

void* build_real_inverse_table(int32_t order, const float* sine, int32_t sine_order, float* dest) {
    return build_real_inverse_table_for(kRealFftTuning[kPath], order, sine, sine_order, dest);
}

namespace {
constexpr RealFftRecordPath kRecordPath = {&kFftTuning[kPath],  &kRealFftTuning[kPath],  zero_bytes,
                                           build_fft_twiddles, build_real_forward_table, build_real_inverse_table};
}  // namespace

Status real_fft_spec_sizes(int32_t order, int32_t flag, AlgorithmHint, int32_t* spec_bytes, int32_t* init_bytes,
                           int32_t* work_bytes) {
    return real_fft_spec_sizes_for(kRecordPath, order, flag, spec_bytes, init_bytes, work_bytes);
}

Status real_fft_spec_init(RealFftSpec** holder, int32_t order, int32_t flag, AlgorithmHint hint, void* memory,
                          void* scratch) {
    return real_fft_spec_init_for(kRecordPath, holder, order, flag, hint, memory, scratch);
}
