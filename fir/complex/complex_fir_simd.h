// The complex FIR kernels of one SIMD path (common/target.h names it).
// Single precision throughout, each product rounded before it is added; SSE
// and SSE2 instructions only.
//
// Lanes hold two complex samples, (re, im, re, im). A tap times a sample is
// x * (re, re) + swap(x) * (-im, im): the expanded records of the block
// kernel carry both halves, so a product costs two multiplies, one swap
// and one add.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

#include "common/target.h"
// Small SIMD helpers, local to each object (internal linkage).
#include "common/lane_helpers.h"
#include "fir/complex/complex_fir.h"

ZEL32_TARGET_BEGIN

namespace {

using V = __m128;

inline V swap_parts(V x) { return _mm_shuffle_ps(x, x, _MM_SHUFFLE(2, 3, 0, 1)); }

// The two samples that straddle two loaded pairs: lo's second, hi's first.
inline V straddle(V lo, V hi) { return _mm_shuffle_ps(lo, hi, _MM_SHUFFLE(1, 0, 3, 2)); }

inline V half_a(const float* record) { return _mm_load_ps(record); }
inline V half_b(const float* record) { return _mm_load_ps(record + 4); }

// ---- fir_complex_block_kernel -------------------------------------------

// One record times the samples of x: x*A + swap(x)*B.
inline V times_record(V x, const float* record) {
    return _mm_add_ps(_mm_mul_ps(x, half_a(record)), _mm_mul_ps(swap_parts(x), half_b(record)));
}

// The products of R taps added in order, ((p0 + p1) + p2) + p3: for R up
// to 4 this is also the order of the sequential form, so an output comes
// out bit for bit alike whichever way it is computed.
template <int R, typename Product>
inline V chain(Product product) {
    V s = product(0);
    for (int j = 1; j < R; ++j) s = _mm_add_ps(s, product(j));
    return s;
}

// Two adjacent samples: aligned 16-byte loads where the source allows
// (every pass moves by an even number of samples, so one test at the start
// decides for the whole call).
template <bool kAligned>
inline V load_pair(const float* p) {
    return load4f<kAligned ? Load::aligned : Load::plain>(p);
}

template <bool kAligned>
inline void store_pair(float* p, V y) {
    store4f<kAligned>(p, y);
}

// kSamples consecutive samples in registers, read as pairs; an odd last
// sample is read alone, so nothing past the window is touched.
template <int kSamples, bool kAligned>
struct Window {
    V pairs[(kSamples + 1) / 2];
    explicit Window(const float* p) {
        for (int q = 0; q < kSamples / 2; ++q) pairs[q] = load_pair<kAligned>(p + 4 * q);
        if (kSamples % 2 != 0) pairs[kSamples / 2] = load2f(p + 4 * (kSamples / 2));
    }
    // Samples m and m + 1.
    V at(int m) const { return m % 2 == 0 ? pairs[m / 2] : straddle(pairs[m / 2], pairs[m / 2 + 1]); }
};

// Output 0 in sequential form, for a destination 8 bytes past a 16-byte
// boundary: record T-1, which meets the oldest sample, first; each tap's
// two products added before they join the sums.
inline void block_output_alone(const float* table, const float* s, float* d, int T) {
    float re = 0.0f, im = 0.0f;
    for (int k = T - 1; k >= 0; --k, s += 2) {
        const float a = table[8 * k], b = table[8 * k + 4];
        re += a * s[0] + b * s[1];
        im += a * s[1] - b * s[0];
    }
    d[0] = re;
    d[1] = im;
}

// Up to four taps: passes of kOut outputs over kOut + T - 1 samples, then
// the rest one output at a time through the same sums.
template <int T, int kOut, bool kAlignedLoad, bool kAlignedStore>
void block_few_taps(const float* table, const float* s, float* d, int count) {
    for (int passes = count / kOut; passes > 0; --passes, s += 2 * kOut, d += 2 * kOut) {
        const Window<kOut + T - 1, kAlignedLoad> w(s);
        for (int q = 0; q < kOut / 2; ++q) {
            store_pair<kAlignedStore>(
                d + 4 * q, chain<T>([&](int j) { return times_record(w.at(2 * q + j), table + 8 * (T - 1 - j)); }));
        }
    }
    for (int n = count % kOut; n > 0; --n, s += 2, d += 2) {
        store2f(d, chain<T>([&](int j) { return times_record(load2f(s + 2 * j), table + 8 * (T - 1 - j)); }));
    }
}

// Four taps for outputs n and n + 1: samples n+4g to n+4g+4 against records
// r, r-1, r-2, r-3 (r = T-1-4g). The A and B products are summed in pairs
// and join the sum A first. fifth is the pair starting at sample n+4g+4.
inline V four_taps(V acc, V e0, V e1, V fifth, const float* r) {
    const V x0 = e0, x1 = straddle(e0, e1), x2 = e1, x3 = straddle(e1, fifth);
    const V a = _mm_add_ps(_mm_add_ps(_mm_mul_ps(x0, half_a(r)), _mm_mul_ps(x1, half_a(r - 8))),
                           _mm_add_ps(_mm_mul_ps(x2, half_a(r - 16)), _mm_mul_ps(x3, half_a(r - 24))));
    const V b = _mm_add_ps(_mm_add_ps(_mm_mul_ps(swap_parts(x0), half_b(r)), _mm_mul_ps(swap_parts(x1), half_b(r - 8))),
                           _mm_add_ps(_mm_mul_ps(swap_parts(x2), half_b(r - 16)),
                                      _mm_mul_ps(swap_parts(x3), half_b(r - 24))));
    return _mm_add_ps(_mm_add_ps(acc, a), b);
}

// Five taps or more: passes of two outputs over T + 1 samples, taps in
// groups of four from record T-1 down, then the last T mod 4 taps; an odd
// last output is computed alone, record by record.
template <bool kAlignedLoad, bool kAlignedStore>
void block_many_taps(const float* table, const float* s, float* d, int count, int T) {
    const int groups = T / 4, rest = T % 4;
    for (int passes = count / 2; passes > 0; --passes, s += 4, d += 4) {
        V acc = _mm_setzero_ps();
        const float* p = s;
        const float* r = table + 8 * (T - 1);
        V e0 = load_pair<kAlignedLoad>(p);
        for (int g = 1; g < groups; ++g, p += 8, r -= 32) {
            const V e1 = load_pair<kAlignedLoad>(p + 4), e2 = load_pair<kAlignedLoad>(p + 8);
            acc = four_taps(acc, e0, e1, e2, r);
            e0 = e2;
        }
        // The last group's fifth sample is the window's last when no taps
        // remain: it is read alone.
        const V e1 = load_pair<kAlignedLoad>(p + 4);
        const V e2 = rest != 0 ? load_pair<kAlignedLoad>(p + 8) : load2f(p + 8);
        acc = four_taps(acc, e0, e1, e2, r);
        p += 8;
        // Samples 4G to T against records rest-1 down to 0.
        if (rest == 1) {
            acc = _mm_add_ps(acc, times_record(e2, table));
        } else if (rest == 2) {
            const V last = load2f(p + 4);
            acc = _mm_add_ps(acc, chain<2>([&](int j) {
                                 return times_record(j == 0 ? e2 : straddle(e2, last), table + 8 * (1 - j));
                             }));
        } else if (rest == 3) {
            const V f1 = load_pair<kAlignedLoad>(p + 4);
            acc = _mm_add_ps(acc, chain<3>([&](int j) {
                                 const V x = j == 0 ? e2 : j == 1 ? straddle(e2, f1) : f1;
                                 return times_record(x, table + 8 * (2 - j));
                             }));
        }
        store_pair<kAlignedStore>(d, acc);
    }
    if (count % 2 != 0) {
        V acc = _mm_setzero_ps();
        for (int k = T - 1; k >= 0; --k, s += 2) {
            const V x = load2f(s);
            acc = _mm_add_ps(acc, _mm_mul_ps(x, half_a(table + 8 * k)));
            acc = _mm_add_ps(acc, _mm_mul_ps(swap_parts(x), half_b(table + 8 * k)));
        }
        store2f(d, acc);
    }
}

template <bool kAlignedLoad, bool kAlignedStore>
void block_by_taps(const float* table, const float* s, float* d, int count, int T) {
    switch (T) {
    case 1: block_few_taps<1, 8, kAlignedLoad, kAlignedStore>(table, s, d, count); break;
    case 2: block_few_taps<2, 8, kAlignedLoad, kAlignedStore>(table, s, d, count); break;
    case 3: block_few_taps<3, 4, kAlignedLoad, kAlignedStore>(table, s, d, count); break;
    case 4: block_few_taps<4, 4, kAlignedLoad, kAlignedStore>(table, s, d, count); break;
    default: block_many_taps<kAlignedLoad, kAlignedStore>(table, s, d, count, T); break;
    }
}

// ---- fir_complex_polyphase_kernel ---------------------------------------

// Two samples of a window, 8 bytes each: windows lie at any sample.
inline V load_samples(const float* p) {
    return _mm_loadh_pi(load2f(p), reinterpret_cast<const __m64*>(p + 2));
}

// The four sums of one output: first-half (real part) and second-half
// (imaginary part) lanes, even taps in lanes 0 and 1, odd taps in 2 and 3.
struct PolyphaseSums {
    V a = _mm_setzero_ps(), b = _mm_setzero_ps();
};

// Taps i and i + 1 of one output: the window's samples times slots i and
// i + 1 of both halves.
struct TapPair {
    V a, b;
};

inline TapPair tap_pair(const float* x, const float* first, const float* second) {
    const V xs = load_samples(x);
    return {_mm_mul_ps(xs, _mm_load_ps(first)), _mm_mul_ps(xs, _mm_load_ps(second))};
}

// Taps i to i + 7 of one output, summed in pairs before they join the sums.
inline void eight_taps(PolyphaseSums& sums, const float* x, const float* first, const float* second) {
    const TapPair p0 = tap_pair(x, first, second), p1 = tap_pair(x + 4, first + 4, second + 4);
    const TapPair p2 = tap_pair(x + 8, first + 8, second + 8), p3 = tap_pair(x + 12, first + 12, second + 12);
    sums.a = _mm_add_ps(sums.a, _mm_add_ps(_mm_add_ps(p0.a, p1.a), _mm_add_ps(p2.a, p3.a)));
    sums.b = _mm_add_ps(sums.b, _mm_add_ps(_mm_add_ps(p0.b, p1.b), _mm_add_ps(p2.b, p3.b)));
}

inline void two_taps(PolyphaseSums& sums, const float* x, const float* first, const float* second) {
    const TapPair p = tap_pair(x, first, second);
    sums.a = _mm_add_ps(sums.a, p.a);
    sums.b = _mm_add_ps(sums.b, p.b);
}

// The last tap of an odd count, alone: one sample and one slot of each half
// are read, never the filler slot or the sample behind the window (a
// non-finite value there would poison the sums through a zero filler). The
// first half's products go to lanes 2 and 3, the second half's to 0 and 1.
inline void last_tap(PolyphaseSums& sums, const float* x, const float* first, const float* second) {
    const V xs = load2f(x), zero = _mm_setzero_ps();
    sums.a = _mm_add_ps(sums.a, _mm_mul_ps(_mm_movelh_ps(zero, xs), _mm_movelh_ps(zero, load2f(first))));
    sums.b = _mm_add_ps(sums.b, _mm_mul_ps(xs, load2f(second)));
}

// (a0 + a2, a1 + a3, b0 + b2, b1 + b3)
inline V fold_halves(const PolyphaseSums& s) {
    return _mm_add_ps(_mm_movelh_ps(s.a, s.b), _mm_movehl_ps(s.b, s.a));
}

// Outputs m and m + 1 with windows xe and xo and first-half rows re and ro
// (the same row in the single-row form, loaded once); the second half lies
// half floats further on.
template <bool kOneRow>
void polyphase_pair(const float* re, const float* ro, ptrdiff_t half, const float* xe, const float* xo, int L,
                    float* d) {
    if (kOneRow) ro = re;
    PolyphaseSums e, o;
    int i = 0;
    for (; L - i >= 8; i += 8) {
        eight_taps(e, xe + 2 * i, re + 2 * i, re + half + 2 * i);
        eight_taps(o, xo + 2 * i, ro + 2 * i, ro + half + 2 * i);
    }
    for (; L - i >= 2; i += 2) {
        two_taps(e, xe + 2 * i, re + 2 * i, re + half + 2 * i);
        two_taps(o, xo + 2 * i, ro + 2 * i, ro + half + 2 * i);
    }
    if (i < L) {
        last_tap(e, xe + 2 * i, re + 2 * i, re + half + 2 * i);
        last_tap(o, xo + 2 * i, ro + 2 * i, ro + half + 2 * i);
    }
    // ((a0 + a2) + (a1 + a3), (b0 + b2) + (b1 + b3)) for each output.
    const V fe = fold_halves(e), fo = fold_halves(o);
    const V y = _mm_add_ps(_mm_shuffle_ps(fe, fo, _MM_SHUFFLE(2, 0, 2, 0)),
                           _mm_shuffle_ps(fe, fo, _MM_SHUFFLE(3, 1, 3, 1)));
    _mm_storel_pi(reinterpret_cast<__m64*>(d), y);
    _mm_storeh_pi(reinterpret_cast<__m64*>(d + 2), y);
}

inline const float* at_bytes(const unsigned char* p) { return reinterpret_cast<const float*>(p); }

}  // namespace

void fir_complex_block_kernel(const float* table, const ComplexFloat* src, ComplexFloat* dst, int count,
                              int tap_count) {
    if (count <= 0) return;
    const float* s = reinterpret_cast<const float*>(src);
    float* d = reinterpret_cast<float*>(dst);
    // A destination 8 bytes past a 16-byte boundary: one output alone, then
    // aligned stores. One that is not 8-byte aligned stays unaligned.
    if ((address_of(d) & 15) == 8) {
        block_output_alone(table, s, d, tap_count);
        s += 2;
        d += 2;
        if (--count == 0) return;
    }
    const bool aligned_load = (address_of(s) & 15) == 0, aligned_store = (address_of(d) & 15) == 0;
    if (aligned_load) {
        if (aligned_store) block_by_taps<true, true>(table, s, d, count, tap_count);
        else block_by_taps<true, false>(table, s, d, count, tap_count);
    } else {
        if (aligned_store) block_by_taps<false, true>(table, s, d, count, tap_count);
        else block_by_taps<false, false>(table, s, d, count, tap_count);
    }
}

int32_t fir_complex_polyphase_kernel(const float* bank, const ComplexFloat* src, ComplexFloat* dst, int count,
                                     const int32_t* steps, int up, int start, int taps, int row_slots) {
    const ptrdiff_t row = 2 * ptrdiff_t(row_slots);  // floats
    const ptrdiff_t half = 4 * ptrdiff_t(up) * row;
    const unsigned char* const origin = reinterpret_cast<const unsigned char*>(src);
    const unsigned char* base = reinterpret_cast<const unsigned char*>(src + start);
    float* d = reinterpret_cast<float*>(dst);
    const int pairs = count / 2;
    if (up == 1) {
        // Every output uses row 0; the windows move by steps[1] each.
        const int32_t step = steps[1];
        const unsigned char* w = base + steps[0];
        for (int k = 0; k < pairs; ++k, w += 2 * ptrdiff_t(step), d += 4) {
            polyphase_pair<true>(bank, bank, half, at_bytes(w), at_bytes(w + step), taps, d);
        }
        return start + static_cast<int32_t>(int64_t(count) * step / 8);
    }
    // p is the cycle's base before its first pair, then the window of the
    // last output computed.
    const unsigned char* p = base;
    const int32_t* t = steps;
    const float* r = bank;
    int left = up * 2;  // pairs left in the cycle
    for (int k = 0; k < pairs; ++k, d += 4) {
        const unsigned char* we = p + t[0];
        const unsigned char* wo = we + t[1];
        polyphase_pair<false>(r, r + row, half, at_bytes(we), at_bytes(wo), taps, d);
        p = wo;
        t += 2;
        r += 2 * row;
        if (--left == 0) {
            p += t[0];
            t = steps;
            r = bank;
            left = up * 2;
        }
    }
    return static_cast<int32_t>((p - origin) / 8);
}

ZEL32_TARGET_END
