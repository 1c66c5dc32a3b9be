// The blocked tone form and its vector fill, included inside one SIMD
// path's namespace after <emmintrin.h>, design/design_x87.h and
// design/tone/tone_x87.h, with the path's
//   constexpr const DesignTuning& kTuning  (design/design_tuning.h)
// in view. Every product and difference of the fill is one SSE2 double
// operation, rounded on its own.

namespace {

inline __m128d load_pair(const double* p) { return _mm_loadu_pd(p); }
inline double low_of(__m128d v) { return _mm_cvtsd_f64(v); }

// The next two samples of four interleaved recurrences from the pairs eight
// and four places back.
inline __m128d next_pair(__m128d b, __m128d four_back, __m128d eight_back) {
    return _mm_sub_pd(_mm_mul_pd(b, four_back), eight_back);
}

}  // namespace

// The state is four pairs, the eight samples before x[k]: q0 = (x[k−8],
// x[k−7]), q1, q2, q3 = (x[k−2], x[k−1]). A pass of four samples computes
// (x[k], x[k+1]) from q2 and q0 and (x[k+2], x[k+3]) from q3 and q1.
void tone_recurrence_fill(double* x, int count, double b) {
    const bool streaming = (reinterpret_cast<uintptr_t>(x) & 7) == 0;
    if ((reinterpret_cast<uintptr_t>(x) & 15) != 0) {
        store(x, b * load<double>(x - 4) - load<double>(x - 8));
        ++x;
        if (--count == 0) return;
    }
    const __m128d vb = _mm_set1_pd(b);
    __m128d q0 = load_pair(x - 8), q1 = load_pair(x - 6), q2 = load_pair(x - 4), q3 = load_pair(x - 2);
    int k = 0;
    if (streaming) {
        // x is now a multiple of 16 bytes.
        for (; count - k >= 4; k += 4) {
            const __m128d n0 = next_pair(vb, q2, q0), n1 = next_pair(vb, q3, q1);
            _mm_stream_pd(x + k, n0);
            _mm_stream_pd(x + k + 2, n1);
            q0 = q2;
            q1 = q3;
            q2 = n0;
            q3 = n1;
        }
        _mm_sfence();
    } else {
        for (; count - k >= 4; k += 4) {
            const __m128d n0 = next_pair(vb, q2, q0), n1 = next_pair(vb, q3, q1);
            _mm_storeu_pd(x + k, n0);
            _mm_storeu_pd(x + k + 2, n1);
            q0 = q2;
            q1 = q3;
            q2 = n0;
            q3 = n1;
        }
    }
    if (count - k >= 2) {
        const __m128d n0 = next_pair(vb, q2, q0);
        _mm_storeu_pd(x + k, n0);
        q0 = q1;
        q1 = q2;
        q2 = q3;
        q3 = n0;
        k += 2;
    }
    if (count - k == 1) store(x + k, low_of(next_pair(vb, q2, q0)));
}

namespace {

// Blocks of kTuning.tone_block samples from index 0, the last one short:
// each starts with up to eight samples by seed_tone (fresh cosines at its
// own index) and fills the rest with tone_recurrence_fill, b = 2·cos 4w =
// c2²·(c2² − 4) + 2.
void tone_blocked(double* x, int n, long double A, long double p, long double w) {
    constexpr int kBlock = kTuning.tone_block;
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
