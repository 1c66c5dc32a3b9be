// The blocked tone form and its vector fill of one SIMD path (common/target.h
// names the path; its row, design/design_target.h, gives the block length).
// Every product and difference of the fill is one SSE2 double operation,
// rounded on its own.
#pragma once

#include <cstdint>

#include "common/element_access.h"
#include "common/target.h"
#include "design/design_target.h"
#include "design/design_x87.h"
#include "design/tone/tone.h"
#include "design/tone/tone_x87.h"

ZEL32_TARGET_BEGIN

namespace {

inline __m128d load_pair(const double* p) { return _mm_loadu_pd(p); }
inline double low_of(__m128d v) { return _mm_cvtsd_f64(v); }

// The next two samples of four interleaved recurrences from the pairs eight
// and four places back.
inline __m128d next_pair(__m128d b, __m128d four_back, __m128d eight_back) {
    return _mm_sub_pd(_mm_mul_pd(b, four_back), eight_back);
}

// The eight samples before x[k] as four pairs: q[0] = (x[k−8], x[k−7]), q[1],
// q[2], q[3] = (x[k−2], x[k−1]).
struct FillState {
    __m128d q[4];
};

// Passes of four samples while four remain: (x[k], x[k+1]) from q[2] and
// q[0], (x[k+2], x[k+3]) from q[3] and q[1]. Returns the samples written.
template <bool kStreaming>
int fill_quads(double* x, int count, __m128d b, FillState& s) {
    int k = 0;
    for (; count - k >= 4; k += 4) {
        const __m128d n0 = next_pair(b, s.q[2], s.q[0]), n1 = next_pair(b, s.q[3], s.q[1]);
        if constexpr (kStreaming) {
            _mm_stream_pd(x + k, n0);
            _mm_stream_pd(x + k + 2, n1);
        } else {
            _mm_storeu_pd(x + k, n0);
            _mm_storeu_pd(x + k + 2, n1);
        }
        s = FillState{{s.q[2], s.q[3], n0, n1}};
    }
    return k;
}

}  // namespace

// A single first sample brings an 8-byte-aligned x to a 16-byte boundary;
// from there the stores stream, with a fence after the loop. The state
// stays in registers; the tail of up to three samples uses ordinary stores.
void tone_recurrence_fill(double* x, int count, double b) {
    const bool streaming = (reinterpret_cast<uintptr_t>(x) & 7) == 0;
    if ((reinterpret_cast<uintptr_t>(x) & 15) != 0) {
        store(x, b * load<double>(x - 4) - load<double>(x - 8));
        ++x;
        if (--count == 0) return;
    }
    const __m128d vb = _mm_set1_pd(b);
    FillState s{{load_pair(x - 8), load_pair(x - 6), load_pair(x - 4), load_pair(x - 2)}};
    int k;
    if (streaming) {
        k = fill_quads<true>(x, count, vb, s);
        _mm_sfence();
    } else {
        k = fill_quads<false>(x, count, vb, s);
    }
    if (count - k >= 2) {
        const __m128d n0 = next_pair(vb, s.q[2], s.q[0]);
        _mm_storeu_pd(x + k, n0);
        s = FillState{{s.q[1], s.q[2], s.q[3], n0}};
        k += 2;
    }
    if (count - k == 1) store(x + k, low_of(next_pair(vb, s.q[2], s.q[0])));
}

namespace {

// Blocks of kTuning.TONE_BLOCK samples from index 0, the last one short:
// each starts with up to eight samples by seed_tone (fresh cosines at its
// own index) and fills the rest with tone_recurrence_fill, b = 2·cos 4w =
// c2²·(c2² − 4) + 2.
void tone_blocked(double* x, int n, long double A, long double p, long double w) {
    constexpr int kBlock = kTuning.TONE_BLOCK;
    static_assert(kBlock > 8, "a block is seeded with eight samples");
    long double held[8];
    for (int s = 0; s < n; s += kBlock) {
        const int r = n - s < kBlock ? n - s : kBlock;
        const long double c2 = seed_tone(x + s, r < 8 ? r : 8, A, p, w, s, held);
        if (r > 8) {
            const long double c2sq = c2 * c2;
            tone_recurrence_fill(x + s + 8, r - 8, to_double(c2sq * (c2sq - 4) + 2));
        }
        if (n - s <= kBlock) break;
    }
}

void tone_fill(double* values, int n, long double A, long double p, long double w, AlgorithmHint hint) {
    if (hint == HINT_FAST) tone_blocked(values, n, A, p, w);
    else tone_accurate(values, n, A, p, w);
}

}  // namespace

ZEL32_TARGET_END
