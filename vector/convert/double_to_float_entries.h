// The saturating double-to-float entry of one path, included inside that
// path's namespace after its double_to_float_kernel.
Status ZEL32_CALL double_to_float_saturate(const double* src, float* dst, int count) {
    if (Status s = check_vector_pair_args(src, dst, count)) return s;
    double_to_float_kernel(src, dst, count);
    return STATUS_OK;
}
