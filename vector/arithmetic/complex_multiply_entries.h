// The multiply_complex_inplace entry of one path, included inside that
// path's namespace after its multiply_complex_inplace_kernel.

Status ZEL32_CALL multiply_complex_inplace(const ComplexFloat* src, ComplexFloat* srcdst, int count) {
    if (Status s = check_vector_pair_args(src, srcdst, count)) return s;
    multiply_complex_inplace_kernel(src, srcdst, count);
    return STATUS_OK;
}
