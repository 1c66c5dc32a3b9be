// The add_scaled_inplace entry of one path, included inside that path's
// namespace after its add_scaled_at_any_address, which takes arrays at any
// byte address.

Status ZEL32_CALL add_scaled_inplace(const float* src, float value, float* srcdst, int count) {
    if (Status s = check_vector_pair_args(src, srcdst, count)) return s;
    add_scaled_at_any_address(src, value, srcdst, count);
    return STATUS_OK;
}
