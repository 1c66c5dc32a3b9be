// The add_floats_inplace and add_complex_inplace entries of one path,
// included inside that path's namespace after its add_floats_inplace_kernel.

Status ZEL32_CALL add_floats_inplace(const float* src, float* srcdst, int count) {
    if (Status s = check_vector_pair_args(src, srcdst, count)) return s;
    add_floats_inplace_kernel(src, srcdst, count);
    return STATUS_OK;
}

// The complex vectors as their floats, through this path's add_floats_inplace.
Status ZEL32_CALL add_complex_inplace(const ComplexFloat* src, ComplexFloat* srcdst, int count) {
    return add_complex_as_floats(add_floats_inplace, src, srcdst, count);
}
