// The multirate group kernels, one SSE2 object for every SIMD path.
//
// Summation orders (part of the results):
//   padded bank: per group one four-lane accumulator A from 0; the inputs in
//     steps of four, each adding ((w0 q0 + w1 q1) + (w2 q2 + w3 q3)) to A
//     (wi the input in all four lanes, qi its quad of taps); the last three
//     add w0 q0 and then (w1 q1 + w2 q2), the last two (w0 q0 + w1 q1), the
//     last one w0 q0.
//   indexed, L >= 4: each output keeps four partial sums, the one of lane r
//     over the taps c = r mod 4, filled four taps at a time (the first four
//     start them); two taps left go to partial sums 0 and 1, one to 0; the
//     output is (P0 + P2) + (P1 + P3).
//   indexed, L < 4: each output is the x87 sum (w0 t0 + w1 t1) + w2 t2, as
//     far as the taps go, rounded once to float.
#define ZEL32_TARGET sse2

#include <cstddef>
#include <cstdint>

#include "common/element_access.h"
#include "common/target.h"
#include "fir/filter/lanes_simd.h"
#include "fir/filter/multirate_kernels.h"
#include "fir/filter/walks.h"

ZEL32_TARGET_BEGIN

namespace {

template <int Lane>
inline __m128 lane_of(__m128 v) {
    return _mm_shuffle_ps(v, v, _MM_SHUFFLE(Lane, Lane, Lane, Lane));
}

// One output of an indexed list: L taps at t against the inputs at w.
inline __m128 list_sum_vector(const float* t, const float* w, int L, bool aligned_taps) {
    __m128 p = aligned_taps ? _mm_load_ps(t) : _mm_loadu_ps(t);
    p = _mm_mul_ps(p, _mm_loadu_ps(w));
    int c = 4;
    for (; L - c >= 4; c += 4) {
        const __m128 taps = aligned_taps ? _mm_load_ps(t + c) : _mm_loadu_ps(t + c);
        p = _mm_add_ps(p, _mm_mul_ps(taps, _mm_loadu_ps(w + c)));
    }
    if (L - c == 2) p = _mm_add_ps(p, _mm_mul_ps(load_two(t + c), load_two(w + c)));
    if (L - c == 1) p = _mm_add_ps(p, _mm_mul_ps(_mm_load_ss(t + c), _mm_load_ss(w + c)));
    if (L - c == 3) {
        p = _mm_add_ps(p, _mm_mul_ps(load_two(t + c), load_two(w + c)));
        p = _mm_add_ps(p, _mm_mul_ps(_mm_load_ss(t + c + 2), _mm_load_ss(w + c + 2)));
    }
    return p;
}

// A short list (L of 1 to 3) on the x87 unit, rounded once.
inline float list_sum_x87(const float* t, const float* w, int L) {
    long double s = x87_operand(load<float>(t)) * load<float>(w);
    if (L >= 2) s += x87_operand(load<float>(t + 1)) * load<float>(w + 1);
    if (L >= 3) s += x87_operand(load<float>(t + 2)) * load<float>(w + 2);
    return static_cast<float>(s);
}

}  // namespace

int32_t fir_padded_bank_kernel(const float* bank, const float* x, float* out, int32_t n, const int32_t* table,
                               const int32_t* table_end, int32_t g, int32_t taps_per_group) {
    return walk_padded_groups(
        bank, table, table_end, n, g, taps_per_group, [&](int32_t i, int32_t first, const float* q) {
            const float* w = x + first;
            __m128 acc = _mm_setzero_ps();
            int32_t e = taps_per_group;
            for (; e >= 4; e -= 4, w += 4, q += 16) {
                const __m128 v = _mm_loadu_ps(w);
                const __m128 p01 = _mm_add_ps(_mm_mul_ps(lane_of<0>(v), _mm_load_ps(q)),
                                              _mm_mul_ps(lane_of<1>(v), _mm_load_ps(q + 4)));
                const __m128 p23 = _mm_add_ps(_mm_mul_ps(lane_of<2>(v), _mm_load_ps(q + 8)),
                                              _mm_mul_ps(lane_of<3>(v), _mm_load_ps(q + 12)));
                acc = _mm_add_ps(acc, _mm_add_ps(p01, p23));
            }
            if (e == 3) {
                acc = _mm_add_ps(acc, _mm_mul_ps(_mm_load1_ps(w), _mm_load_ps(q)));
                acc = _mm_add_ps(acc, _mm_add_ps(_mm_mul_ps(_mm_load1_ps(w + 1), _mm_load_ps(q + 4)),
                                                 _mm_mul_ps(_mm_load1_ps(w + 2), _mm_load_ps(q + 8))));
            } else if (e == 2) {
                acc = _mm_add_ps(acc, _mm_add_ps(_mm_mul_ps(_mm_load1_ps(w), _mm_load_ps(q)),
                                                 _mm_mul_ps(_mm_load1_ps(w + 1), _mm_load_ps(q + 4))));
            } else if (e == 1) {
                acc = _mm_add_ps(acc, _mm_mul_ps(_mm_load1_ps(w), _mm_load_ps(q)));
            }
            _mm_storeu_ps(out + i, acc);
        });
}

int32_t fir_indexed_decimate_kernel(const float* bank, const float* x, float* out, int32_t n, int32_t g,
                                    int32_t delay_length, int32_t step) {
    const int32_t L = delay_length;
    return walk_decimate_groups(n, g, step, [&](int32_t i, int32_t first) {
        const float* w = x + first;
        if (L >= 4) {
            const __m128 a0 = list_sum_vector(bank, w, L, true);
            const __m128 a1 = list_sum_vector(bank, w + step, L, true);
            const __m128 a2 = list_sum_vector(bank, w + 2 * step, L, true);
            const __m128 a3 = list_sum_vector(bank, w + 3 * step, L, true);
            _mm_storeu_ps(out + i, combine_lanes(a0, a1, a2, a3));
        } else {
            for (int j = 0; j < 4; ++j) store<float>(out + i + j, list_sum_x87(bank + j * L, w + j * step, L));
        }
    });
}

int32_t fir_indexed_resample_kernel(const float* bank, const float* x, float* out, int32_t n, const int32_t* table,
                                    const int32_t* table_end, int32_t base, int32_t delay_length) {
    const int32_t L = delay_length;
    return walk_resample_groups(table, table_end, n, base, [&](int32_t i, int32_t at, const int32_t* entry, int32_t k) {
        const float* lists = bank + ptrdiff_t(4) * k * L;
        if (L >= 4) {
            const __m128 a0 = list_sum_vector(lists, x + (at + entry[0]), L, false);
            const __m128 a1 = list_sum_vector(lists + L, x + (at + entry[1]), L, false);
            const __m128 a2 = list_sum_vector(lists + 2 * L, x + (at + entry[2]), L, false);
            const __m128 a3 = list_sum_vector(lists + 3 * L, x + (at + entry[3]), L, false);
            _mm_storeu_ps(out + i, combine_lanes(a0, a1, a2, a3));
        } else {
            for (int j = 0; j < 4; ++j) store<float>(out + i + j, list_sum_x87(lists + j * L, x + (at + entry[j]), L));
        }
    });
}

ZEL32_TARGET_END
