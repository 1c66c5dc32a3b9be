// The float maximum and minimum kernels of the SSE2 and SSE3 paths, included
// inside the path's namespace by that path's file after <xmmintrin.h>,
// <emmintrin.h> and <cstdint>, with the path's
//   static constexpr const ArithmeticTuning& kTuning  (vector/arithmetic_tuning.h)
// in view: with kTuning.minmax_prefetch the loop prefetches the line 128
// bytes ahead once per 64-byte block.
//
// Every step is S(a, x) = a if a > x (a < x for the minimum) else x, which is
// what maxps/minps compute: equal values (+0 against -0) and a NaN in either
// operand give the second operand. The accumulator, or the earlier partial
// result, is always the first operand, so the choice among NaNs and zeros is
// fixed by where each element falls in the lanes below.

namespace {

struct MaxStep {
    static __m128 ps(__m128 a, __m128 x) { return _mm_max_ps(a, x); }
    static __m128 ss(__m128 a, __m128 x) { return _mm_max_ss(a, x); }
};

struct MinStep {
    static __m128 ps(__m128 a, __m128 x) { return _mm_min_ps(a, x); }
    static __m128 ss(__m128 a, __m128 x) { return _mm_min_ss(a, x); }
};

// One float into lane 0 without touching its bits (no arithmetic, any
// address).
__m128 load_one(const unsigned char* p) { return _mm_castsi128_ps(_mm_loadu_si32(p)); }

__m128 load_aligned(const unsigned char* p) { return _mm_load_ps(reinterpret_cast<const float*>(p)); }

// Lanes (0, 2) and (1, 3) first, then the two partial results.
template <class Step>
__m128 reduce_lanes(__m128 a) {
    const __m128 t = Step::ps(a, _mm_movehl_ps(a, a));
    return Step::ss(t, _mm_shuffle_ps(t, t, _MM_SHUFFLE(1, 1, 1, 1)));
}

template <class Step>
void extremum_floats(const float* src, int count, float* result) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(src);
    size_t n = size_t(count);
    __m128 a0 = load_one(p);
    a0 = _mm_shuffle_ps(a0, a0, 0);

    if ((reinterpret_cast<uintptr_t>(p) & 3) != 0) {
        // Not even 4-aligned: lane l takes positions l, l+4, ...
        for (; n >= 4; n -= 4, p += 16) a0 = Step::ps(a0, _mm_loadu_ps(reinterpret_cast<const float*>(p)));
    } else {
        // Lane l takes the elements 4*l bytes past a 16-byte boundary;
        // elements before the first boundary go to lane 0.
        for (; n > 0 && (reinterpret_cast<uintptr_t>(p) & 15) != 0; --n, p += 4) a0 = Step::ss(a0, load_one(p));
        if (n == 0) {
            _mm_store_ss(result, a0);
            return;
        }
        // Halfway into a 32-byte block: one vector reaches the next block,
        // or a short rest goes to lane 0, which then holds the answer.
        if ((reinterpret_cast<uintptr_t>(p) & 31) == 16) {
            if (n < 4) {
                for (; n > 0; --n, p += 4) a0 = Step::ss(a0, load_one(p));
                _mm_store_ss(result, a0);
                return;
            }
            a0 = Step::ps(a0, load_aligned(p));
            n -= 4;
            p += 16;
        }
        if (n >= 16) {
            __m128 a1 = a0, a2 = a0, a3 = a0;
            for (; n >= 16; n -= 16, p += 64) {
                if (kTuning.minmax_prefetch) _mm_prefetch(reinterpret_cast<const char*>(p + 128), _MM_HINT_T0);
                a0 = Step::ps(a0, load_aligned(p));
                a1 = Step::ps(a1, load_aligned(p + 16));
                a2 = Step::ps(a2, load_aligned(p + 32));
                a3 = Step::ps(a3, load_aligned(p + 48));
            }
            a0 = Step::ps(Step::ps(a0, a2), Step::ps(a1, a3));
        }
        for (; n >= 4; n -= 4, p += 16) a0 = Step::ps(a0, load_aligned(p));
    }
    __m128 r = reduce_lanes<Step>(a0);
    for (; n > 0; --n, p += 4) r = Step::ss(r, load_one(p));
    _mm_store_ss(result, r);
}

}  // namespace

void max_floats_kernel(const float* src, int count, float* result) { extremum_floats<MaxStep>(src, count, result); }
void min_floats_kernel(const float* src, int count, float* result) { extremum_floats<MinStep>(src, count, result); }
