// move_floats of one path, included inside that path's namespace after its
// move_bytes_kernel (the generic path's is a byte loop of its own).

Status move_floats(const float* src, float* dst, int32_t count) {
    if (Status s = check_vector_pair_args(src, dst, count)) return s;
    // Pointer-sized: 4 * count of a large count does not fit an int32.
    move_bytes_kernel(src, dst, 4 * size_t(count));
    return STATUS_OK;
}
