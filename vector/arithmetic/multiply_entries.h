// The multiply_floats_inplace entry of one path, included inside that path's
// namespace after its multiply_floats_inplace_kernel.

Status ZEL32_CALL multiply_floats_inplace(const float* src, float* srcdst, int count) {
    if (Status s = check_vector_pair_args(src, srcdst, count)) return s;
    multiply_floats_inplace_kernel(src, srcdst, count);
    return STATUS_OK;
}
