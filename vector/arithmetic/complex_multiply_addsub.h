// The complex products of paths 2 to 5, included inside the path's namespace
// after float_loops_simd.h. The path sets kStreamAlignedProducts: whether
// the three-operand kernel streams its products out with non-temporal
// stores (and prefetches both sources) when everything is 16-byte aligned.
//
// Per element, (c, c) * (a, b) and (d, d) * (b, a), then one add-subtract
// gives (c*a - d*b, c*b + d*a).
namespace {

struct Product {
    static __m128 of(__m128 cd, __m128 ab) {
        const __m128 ba = _mm_shuffle_ps(ab, ab, _MM_SHUFFLE(2, 3, 0, 1));
        return _mm_addsub_ps(_mm_mul_ps(_mm_moveldup_ps(cd), ab), _mm_mul_ps(_mm_movehdup_ps(cd), ba));
    }
};

}  // namespace

#include "vector/arithmetic/complex_multiply_simd.h"

void multiply_complex_inplace_kernel(const ComplexFloat* src, ComplexFloat* srcdst, int count) {
    complex_shape<Product, 4>(src, srcdst, srcdst, count);
}

void multiply_complex_kernel(const ComplexFloat* src1, const ComplexFloat* src2, ComplexFloat* dst, int count) {
    complex_shape<Product, 4, kStreamAlignedProducts>(src1, src2, dst, count);
}
