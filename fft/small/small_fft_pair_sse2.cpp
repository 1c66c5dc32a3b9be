// The 2-point kernels and the scaled 1-point kernel of the SIMD paths: no
// twiddles, so they serve both directions, and one SSE2 object serves
// every SIMD path.
#define ZEL32_TARGET sse2

#include "common/target.h"
#include "fft/small/small_fft.h"

ZEL32_TARGET_BEGIN

namespace {

inline __m128 load_one(const ComplexFloat* p) {
    return _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(p));
}
inline void store_one(ComplexFloat* p, __m128 x) { _mm_storel_pi(reinterpret_cast<__m64*>(p), x); }

// X[1] = x[0] - x[1] is stored before x[0] is read again for X[0] =
// x[0] + x[1]: in place that store lands on x[1], which is already read.
template <bool kScaled>
void dft2(const ComplexFloat* src, ComplexFloat* dst, float factor) {
    const __m128 f = _mm_set1_ps(factor);
    const __m128 x1 = load_one(src + 1);
    const __m128 d = _mm_sub_ps(load_one(src), x1);
    store_one(dst + 1, kScaled ? _mm_mul_ps(d, f) : d);
    const __m128 s = _mm_add_ps(load_one(src), x1);
    store_one(dst, kScaled ? _mm_mul_ps(s, f) : s);
}

}  // namespace

void complex_dft2(const ComplexFloat* src, ComplexFloat* dst) { dft2<false>(src, dst, 1.0f); }

void complex_dft2_scaled(const ComplexFloat* src, ComplexFloat* dst, float factor) { dft2<true>(src, dst, factor); }

void complex_dft1_scaled(const ComplexFloat* src, ComplexFloat* dst, float factor) {
    store_one(dst, _mm_mul_ps(load_one(src), _mm_set1_ps(factor)));
}

ZEL32_TARGET_END
