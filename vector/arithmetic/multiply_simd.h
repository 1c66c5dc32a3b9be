// The multiply_floats_inplace kernel of the SIMD paths, included inside one
// path's namespace after float_loops_simd.h.

void multiply_floats_inplace_kernel(const float* src, float* srcdst, int count) {
    inplace_kernel<MulOp>(src, srcdst, count);
}
