// multiply_packed_spectra of one path, included inside that path's
// namespace after its multiply_packed_kernel.

Status multiply_packed_spectra(const float* H, float* X, int32_t n) {
    if (Status s = check_vector_pair_args(H, X, n)) return s;
    multiply_packed_kernel(H, X, n);
    return STATUS_OK;
}
