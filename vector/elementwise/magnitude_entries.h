// The complex_magnitude entry of one path, included inside that path's
// namespace after its complex_magnitude_kernel.

Status ZEL32_CALL complex_magnitude(const ComplexFloat* src, float* dst, int count) {
    if (Status s = check_vector_pair_args(src, dst, count)) return s;
    complex_magnitude_kernel(src, dst, count);
    return STATUS_OK;
}
