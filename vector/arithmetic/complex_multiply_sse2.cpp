#include <emmintrin.h>

#include "vector/arithmetic/add.h"
#include "vector/arithmetic/complex_multiply.h"
#include "vector/arithmetic/loop_includes.h"

namespace zel32 {
namespace sse2 {

#include "vector/arithmetic/float_loops_simd.h"

namespace {

// Without an add-subtract instruction the real lanes take -d (the sign bit
// flipped) and everything is added: (c*a + (-d)*b, c*b + d*a).
struct Product {
    static __m128 of(__m128 cd, __m128 ab) {
        const __m128 cc = _mm_shuffle_ps(cd, cd, _MM_SHUFFLE(2, 2, 0, 0));
        const __m128 dd = _mm_shuffle_ps(cd, cd, _MM_SHUFFLE(3, 3, 1, 1));
        const __m128 ba = _mm_shuffle_ps(ab, ab, _MM_SHUFFLE(2, 3, 0, 1));
        const __m128 negate_real = _mm_castsi128_ps(_mm_set_epi32(0, int(0x80000000u), 0, int(0x80000000u)));
        return _mm_add_ps(_mm_mul_ps(cc, ab), _mm_mul_ps(_mm_xor_ps(dd, negate_real), ba));
    }
};

}  // namespace

#include "vector/arithmetic/complex_multiply_simd.h"

// One vector of two elements per block.
void multiply_complex_inplace_kernel(const ComplexFloat* src, ComplexFloat* srcdst, int count) {
    complex_shape<Product, 2>(src, srcdst, srcdst, count);
}

}  // namespace sse2
}  // namespace zel32
