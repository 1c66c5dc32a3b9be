// The one-sample FIR kernel of one SIMD path (common/target.h names it).
// Each single-precision product and sum rounded on its own.
#pragma once

#include <cstdint>
#include <type_traits>

#include "common/target.h"
// Small SIMD helpers, local to each object (internal linkage).
#include "common/lane_helpers.h"
#include "fir/filter/one_sample.h"
#include "fir/state/state.h"

ZEL32_TARGET_BEGIN

namespace {

using V = __m128;

inline V one_float(const float* p) { return _mm_load_ss(p); }

// The products of taps[k..k+3] and w[k..k+3]; the taps are 16-byte aligned
// at every multiple of four, the window at no particular float.
inline V four_products(const float* taps, const float* w, int32_t k) {
    return _mm_mul_ps(_mm_load_ps(taps + k), _mm_loadu_ps(w + k));
}

// One running sum from zero, k = 0, 1, ..., T - 1.
inline V running_sum(const float* taps, const float* w, int32_t T) {
    V s = _mm_setzero_ps();
    for (int32_t k = 0; k < T; ++k) s = _mm_add_ss(s, _mm_mul_ss(one_float(taps + k), one_float(w + k)));
    return s;
}

// Four lane sums over groups of eight and the tails of four, two and one;
// the tails leave the lanes they do not reach untouched (no +0 is added to
// them, which would turn a -0 lane into +0).
inline V lane_sums(const float* taps, const float* w, int32_t T) {
    V s = _mm_setzero_ps();
    int32_t k = 0;
    for (const int32_t whole = T & ~7; k < whole; k += 8) {
        s = _mm_add_ps(s, _mm_add_ps(four_products(taps, w, k), four_products(taps, w, k + 4)));
    }
    if ((T & 4) != 0) {
        s = _mm_add_ps(s, four_products(taps, w, k));
        k += 4;
    }
    if ((T & 2) != 0) {
        const V two = _mm_add_ps(s, _mm_mul_ps(load2f(taps + k), load2f(w + k)));
        s = _mm_shuffle_ps(two, s, _MM_SHUFFLE(3, 2, 1, 0));
        k += 2;
    }
    if ((T & 1) != 0) s = _mm_add_ss(s, _mm_mul_ss(one_float(taps + k), one_float(w + k)));
    const V pairs = _mm_add_ps(s, _mm_movehl_ps(s, s));  // s0 + s2, s1 + s3
    return _mm_add_ss(pairs, _mm_shuffle_ps(pairs, pairs, _MM_SHUFFLE(1, 1, 1, 1)));
}

}  // namespace

void fir_one_sample(FirState* state, float x, float* out) {
    const int32_t T = state->tap_count;
    float* const delay = state->delay;
    int32_t p = state->delay_offset;
    delay[p] = x;
    delay[p + T] = x;
    if (++p == T) p = 0;
    state->delay_offset = p;
    const float* const w = delay + p;
    const V y = T < FIR_ONE_SAMPLE_LANES_MIN_TAPS ? running_sum(state->taps, w, T) : lane_sums(state->taps, w, T);
    _mm_store_ss(out, y);
}

ZEL32_TARGET_END
