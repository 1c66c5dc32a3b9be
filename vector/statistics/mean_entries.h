// The compute_mean entry of one path, included inside that path's namespace
// after its mean_floats_kernel. Any hint is accepted.

Status ZEL32_CALL compute_mean(const float* src, int count, float* result, AlgorithmHint hint) {
    if (Status s = check_reduction_args(src, count, result)) return s;
    *result = mean_floats_kernel(src, count, hint);
    return STATUS_OK;
}
