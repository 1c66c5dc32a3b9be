// The dot_product entry of one path, included inside that path's namespace
// after its dot_product_kernel.
Status ZEL32_CALL dot_product(const float* a, const float* b, int count, float* result) {
    if (Status s = check_dot_args(a, b, count, result)) return s;
    dot_product_kernel(a, b, count, result);
    return STATUS_OK;
}
