// add_floats_inplace and add_complex_inplace of paths 1 and 3, included
// inside the path's namespace after float_loops_simd.h.

ZEL32_DEFINE_INPLACE_OPERATION(add_floats_inplace, AddOp)

Status ZEL32_CALL add_complex_inplace(const ComplexFloat* src, ComplexFloat* srcdst, int count) {
    return add_complex_as_floats(add_floats_inplace, src, srcdst, count);
}
