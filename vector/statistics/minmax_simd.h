// The float maximum and minimum kernels of the SSE2 and SSE3 paths: with
// kTuning.MINMAX_PREFETCH the loop prefetches the line 128
// bytes ahead once per 64-byte block.
//
// Every step is S(a, x) = a if a > x (a < x for the minimum) else x, which is
// what maxps/minps compute: equal values (+0 against -0) and a NaN in either
// operand give the second operand. The accumulator, or the earlier partial
// result, is always the first operand, so the choice among NaNs and zeros is
// fixed by where each element falls in the lanes below.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/target.h"
#include "vector/arithmetic_target.h"
#include "vector/statistics/minmax.h"

ZEL32_TARGET_BEGIN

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
                if (kTuning.MINMAX_PREFETCH) _mm_prefetch(reinterpret_cast<const char*>(p + 128), _MM_HINT_T0);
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

#if ZEL32_TARGET_ID == ZEL32_TARGET_ID_sse2
// The double and int16 kernels of every SIMD path, built once by the SSE2
// path.

namespace {

// Doubles: two lanes, the same step rule as the floats.
struct MaxStepPd {
    static __m128d pd(__m128d a, __m128d x) { return _mm_max_pd(a, x); }
    static __m128d sd(__m128d a, __m128d x) { return _mm_max_sd(a, x); }
};

struct MinStepPd {
    static __m128d pd(__m128d a, __m128d x) { return _mm_min_pd(a, x); }
    static __m128d sd(__m128d a, __m128d x) { return _mm_min_sd(a, x); }
};

__m128d load_one_pd(const unsigned char* p) { return _mm_castsi128_pd(_mm_loadu_si64(p)); }

template <class Step, bool kAligned>
__m128d extremum_doubles_from(__m128d a0, const unsigned char* p, size_t n) {
    const auto load = [](const unsigned char* q) {
        return kAligned ? _mm_load_pd(reinterpret_cast<const double*>(q))
                        : _mm_loadu_pd(reinterpret_cast<const double*>(q));
    };
    if (n >= 8) {
        __m128d a1 = a0, a2 = a0, a3 = a0;
        for (; n >= 8; n -= 8, p += 64) {
            a0 = Step::pd(a0, load(p));
            a1 = Step::pd(a1, load(p + 16));
            a2 = Step::pd(a2, load(p + 32));
            a3 = Step::pd(a3, load(p + 48));
        }
        a0 = Step::pd(Step::pd(a0, a1), Step::pd(a2, a3));
    }
    if (n >= 4) {
        a0 = Step::pd(a0, load(p));
        a0 = Step::pd(a0, load(p + 16));
        n -= 4;
        p += 32;
    }
    if (n >= 2) {
        a0 = Step::pd(a0, load(p));
        n -= 2;
        p += 16;
    }
    if (n == 1) a0 = Step::sd(a0, load_one_pd(p));
    return a0;
}

// The high lane is the first operand of the reduction.
template <class Step>
void extremum_doubles(const double* src, int count, double* result) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(src);
    size_t n = size_t(count);
    __m128d a0 = load_one_pd(p);
    a0 = _mm_unpacklo_pd(a0, a0);
    // An element 8 bytes short of a 16-byte boundary is already in A0.
    if ((reinterpret_cast<uintptr_t>(p) & 8) != 0) {
        p += 8;
        --n;
    }
    if (n > 0) {
        a0 = (reinterpret_cast<uintptr_t>(p) & 15) == 0 ? extremum_doubles_from<Step, true>(a0, p, n)
                                                          : extremum_doubles_from<Step, false>(a0, p, n);
    }
    const __m128d r = Step::sd(_mm_unpackhi_pd(a0, a0), a0);
    _mm_storel_pd(result, r);
}

// int16: the exact signed extremum, so the order of the steps is free.
struct MaxStepI16 {
    static __m128i v(__m128i a, __m128i x) { return _mm_max_epi16(a, x); }
};

struct MinStepI16 {
    static __m128i v(__m128i a, __m128i x) { return _mm_min_epi16(a, x); }
};

// Halves against halves over the low kLanes lanes down to lane 0.
template <class Step, int kLanes>
int16_t reduce_i16(__m128i v) {
    if (kLanes > 4) v = Step::v(v, _mm_unpackhi_epi64(v, v));
    if (kLanes > 2) v = Step::v(v, _mm_srli_epi64(v, 32));
    v = Step::v(v, _mm_srli_epi32(v, 16));
    return static_cast<int16_t>(_mm_cvtsi128_si32(v));
}

template <class Step, bool kAligned>
__m128i extremum_int16_from(__m128i start, const unsigned char* p, size_t n, const unsigned char* end) {
    const auto load = [](const unsigned char* q) {
        return kAligned ? _mm_load_si128(reinterpret_cast<const __m128i*>(q))
                        : _mm_loadu_si128(reinterpret_cast<const __m128i*>(q));
    };
    __m128i a0 = start;
    if (n >= 32) {
        __m128i a1 = start, a2 = start, a3 = start;
        for (; n >= 32; n -= 32, p += 64) {
            a0 = Step::v(a0, load(p));
            a1 = Step::v(a1, load(p + 16));
            a2 = Step::v(a2, load(p + 32));
            a3 = Step::v(a3, load(p + 48));
        }
        a0 = Step::v(Step::v(a0, a1), Step::v(a2, a3));
    }
    if (n >= 16) {
        a0 = Step::v(a0, load(p));
        a0 = Step::v(a0, load(p + 16));
        n -= 16;
        p += 32;
    }
    if (n >= 8) {
        a0 = Step::v(a0, load(p));
        n -= 8;
    }
    // The last few are covered by the vector's last eight elements, some of
    // them seen already.
    if (n > 0) a0 = Step::v(a0, _mm_loadu_si128(reinterpret_cast<const __m128i*>(end - 16)));
    return a0;
}

template <class Step>
void extremum_int16(const int16_t* src, int count, int16_t* result) {
    const unsigned char* p = reinterpret_cast<const unsigned char*>(src);
    const size_t n = size_t(count);
    const unsigned char* end = p + n * 2;
    int16_t r;
    if (n >= 8) {
        const __m128i start = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const uintptr_t a = reinterpret_cast<uintptr_t>(p);
        __m128i v;
        if ((a & 15) == 0) {
            v = extremum_int16_from<Step, true>(start, p, n, end);
        } else if ((a & 1) != 0) {
            v = extremum_int16_from<Step, false>(start, p, n, end);
        } else {
            // The elements up to the next 16-byte boundary are in the start
            // vector already.
            const size_t skip = (16 - (a & 15)) / 2;
            v = extremum_int16_from<Step, true>(start, p + 2 * skip, n - skip, end);
        }
        r = reduce_i16<Step, 8>(v);
    } else if (n >= 4) {
        // Two overlapping 4-element loads cover 4 to 7 elements.
        r = reduce_i16<Step, 4>(Step::v(_mm_loadu_si64(p), _mm_loadu_si64(end - 8)));
    } else if (n >= 2) {
        r = reduce_i16<Step, 2>(Step::v(_mm_loadu_si32(p), _mm_loadu_si32(end - 4)));
    } else {
        std::memcpy(&r, p, sizeof r);
    }
    std::memcpy(result, &r, sizeof r);
}

}  // namespace

void max_doubles_kernel(const double* src, int count, double* result) { extremum_doubles<MaxStepPd>(src, count, result); }
void min_doubles_kernel(const double* src, int count, double* result) { extremum_doubles<MinStepPd>(src, count, result); }
void max_int16_kernel(const int16_t* src, int count, int16_t* result) { extremum_int16<MaxStepI16>(src, count, result); }
void min_int16_kernel(const int16_t* src, int count, int16_t* result) { extremum_int16<MinStepI16>(src, count, result); }

#endif

ZEL32_TARGET_END
