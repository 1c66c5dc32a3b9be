// The sums and the mean of the SSE2 and SSE3 paths, which differ only in
// prefetching, by the path's row (kTuning): its prefetch flag, fast block and int16 chunk. The prefetches are
// hints only; the order of the additions is the same on every path that
// includes this.
//
// Scalars are read through memcpy and partial vectors through movd/movq, so
// any byte address is accepted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/address.h"
#include "common/target.h"
#include "vector/arithmetic_target.h"
#include "vector/statistics/mean.h"

ZEL32_TARGET_BEGIN

namespace {

float float_at(const unsigned char* p) {
    float x;
    std::memcpy(&x, p, sizeof x);
    return x;
}

int32_t int16_at(const unsigned char* p) {
    int16_t x;
    std::memcpy(&x, p, sizeof x);
    return x;
}

void prefetch_t0(const unsigned char* p) { _mm_prefetch(reinterpret_cast<const char*>(p), _MM_HINT_T0); }

// ---- The fast float sum: single-precision blocks folded into x87 totals.

// Floats per block (32768; the tuning header says why).
constexpr size_t kFastBlock = kTuning.MEAN_FAST_BLOCK;

struct BlockPartials {
    float p0;  // lanes 0 and 2
    float p1;  // lanes 1 and 3
};

// c floats from p (16-byte aligned when kAligned) into four 4-lane
// accumulators; p is left behind the block.
template <bool kAligned>
BlockPartials sum_floats_block(const unsigned char*& p, size_t c) {
    const auto load = [](const unsigned char* q) {
        return kAligned ? _mm_load_ps(reinterpret_cast<const float*>(q))
                        : _mm_loadu_ps(reinterpret_cast<const float*>(q));
    };
    __m128 a0 = _mm_setzero_ps();
    if (c >= 16) {
        __m128 a1 = _mm_setzero_ps(), a2 = _mm_setzero_ps(), a3 = _mm_setzero_ps();
        for (; c >= 16; c -= 16, p += 64) {
            if (kAligned && kTuning.MEAN_PREFETCH) {
                prefetch_t0(p + 128);
                prefetch_t0(p + 160);
            }
            a0 = _mm_add_ps(a0, load(p));
            a1 = _mm_add_ps(a1, load(p + 16));
            a2 = _mm_add_ps(a2, load(p + 32));
            a3 = _mm_add_ps(a3, load(p + 48));
        }
        a0 = _mm_add_ps(_mm_add_ps(a0, a2), _mm_add_ps(a1, a3));
    }
    for (; c >= 4; c -= 4, p += 16) a0 = _mm_add_ps(a0, load(p));
    // Lanes 2 and 3 gain +0 here, which changes no sum.
    if (c >= 2) {
        a0 = _mm_add_ps(a0, _mm_castsi128_ps(_mm_loadu_si64(p)));
        c -= 2;
        p += 8;
    }
    if (c == 1) {
        a0 = _mm_add_ss(a0, _mm_castsi128_ps(_mm_loadu_si32(p)));
        p += 4;
    }
    const __m128 h = _mm_add_ps(a0, _mm_movehl_ps(a0, a0));
    return {_mm_cvtss_f32(h), _mm_cvtss_f32(_mm_shuffle_ps(h, h, _MM_SHUFFLE(1, 1, 1, 1)))};
}

template <bool kAligned, class Fold>
void sum_fast_blocks(const unsigned char* p, size_t n, Fold& fold) {
    for (; n >= kFastBlock; n -= kFastBlock) {
        const BlockPartials q = sum_floats_block<kAligned>(p, kFastBlock);
        fold(q.p0, q.p1);
    }
    // Always one last block, empty when the count ends on a boundary.
    const BlockPartials q = sum_floats_block<kAligned>(p, n);
    fold(q.p0, q.p1);
}

// The steps of the fast form over n floats: floats before the first 16-byte
// boundary go singly to head(x), every block's partials to fold(p0, p1).
// A source that is not 4-aligned never reaches a boundary and is read
// unaligned throughout, without prefetch.
template <class Head, class Fold>
void fast_form(const unsigned char* p, size_t n, Head& head, Fold& fold) {
    const bool aligned = (address_of(p) & 3) == 0;
    for (; n > 0 && (address_of(p) & 15) >= 4; --n, p += 4) head(float_at(p));
    if (n == 0) return;
    if (aligned) {
        sum_fast_blocks<true>(p, n, fold);
    } else {
        sum_fast_blocks<false>(p, n, fold);
    }
}

}  // namespace

long double sum_floats_fast(const float* src, int count) {
    long double t = 0;
    auto head = [&t](float x) { t += x; };
    auto fold = [&t](float p0, float p1) { t = (t + p0) + p1; };
    fast_form(bytes_of(src), size_t(count), head, fold);
    return t;
}

// The floats alternate between the two totals, so after an odd head the
// blocks' even lanes hold imaginary parts.
void sum_complex_fast(const ComplexFloat* src, int count, double* result) {
    long double t_re = 0, t_im = 0;
    size_t head_floats = 0;
    auto head = [&](float x) { ((head_floats++ & 1) != 0 ? t_im : t_re) += x; };
    auto fold = [&](float p0, float p1) {
        if ((head_floats & 1) == 0) {
            t_re += p0;
            t_im += p1;
        } else {
            t_im += p0;
            t_re += p1;
        }
    };
    fast_form(bytes_of(src), size_t(count) * 2, head, fold);
    result[0] = static_cast<double>(t_re);
    result[1] = static_cast<double>(t_im);
}

long double sum_floats(const float* src, int count, AlgorithmHint hint) {
    return hint == HINT_FAST ? sum_floats_fast(src, count) : sum_floats_accurate(src, count);
}

// The x87 sum rounded to double, divided in double, rounded to float.
float mean_floats_kernel(const float* src, int count, AlgorithmHint hint) {
    const double total = static_cast<double>(sum_floats(src, count, hint));
    return static_cast<float>(total / static_cast<double>(count));
}

// ---- Doubles.

namespace {

__m128d double_at(const unsigned char* p) { return _mm_castsi128_pd(_mm_loadu_si64(p)); }

template <bool kAligned>
__m128d load_pd(const unsigned char* p) {
    return kAligned ? _mm_load_pd(reinterpret_cast<const double*>(p)) : _mm_loadu_pd(reinterpret_cast<const double*>(p));
}

template <bool kAligned>
__m128d sum_doubles_from(__m128d d0, const unsigned char* p, size_t n) {
    if (n >= 8) {
        __m128d d1 = _mm_setzero_pd(), d2 = _mm_setzero_pd(), d3 = _mm_setzero_pd();
        for (; n >= 8; n -= 8, p += 64) {
            if (kAligned && kTuning.MEAN_PREFETCH) prefetch_t0(p + 128);
            d0 = _mm_add_pd(d0, load_pd<kAligned>(p));
            d1 = _mm_add_pd(d1, load_pd<kAligned>(p + 16));
            d2 = _mm_add_pd(d2, load_pd<kAligned>(p + 32));
            d3 = _mm_add_pd(d3, load_pd<kAligned>(p + 48));
        }
        d0 = _mm_add_pd(_mm_add_pd(d0, d1), _mm_add_pd(d2, d3));
    }
    if (n >= 4) {
        d0 = _mm_add_pd(d0, load_pd<kAligned>(p));
        d0 = _mm_add_pd(d0, load_pd<kAligned>(p + 16));
        n -= 4;
        p += 32;
    }
    if (n >= 2) {
        d0 = _mm_add_pd(d0, load_pd<kAligned>(p));
        n -= 2;
        p += 16;
    }
    if (n == 1) d0 = _mm_add_sd(d0, double_at(p));
    return d0;
}

// Complex doubles one pair per step; in a shifted read the lanes hold
// (im, re) instead of (re, im).
template <bool kAligned>
__m128d sum_pairs_from(__m128d d0, const unsigned char* p, size_t pairs) {
    if (!kAligned) {
        for (; pairs > 0; --pairs, p += 16) d0 = _mm_add_pd(d0, load_pd<false>(p));
        return d0;
    }
    if (pairs >= 4) {
        __m128d d1 = _mm_setzero_pd(), d2 = _mm_setzero_pd(), d3 = _mm_setzero_pd();
        for (; pairs >= 4; pairs -= 4, p += 64) {
            if (kTuning.MEAN_PREFETCH) prefetch_t0(p + 128);
            d0 = _mm_add_pd(d0, load_pd<true>(p));
            d1 = _mm_add_pd(d1, load_pd<true>(p + 16));
            d2 = _mm_add_pd(d2, load_pd<true>(p + 32));
            d3 = _mm_add_pd(d3, load_pd<true>(p + 48));
        }
        d0 = _mm_add_pd(_mm_add_pd(d0, d2), _mm_add_pd(d1, d3));
    }
    if (pairs >= 2) {
        d0 = _mm_add_pd(d0, load_pd<true>(p));
        d0 = _mm_add_pd(d0, load_pd<true>(p + 16));
        pairs -= 2;
        p += 32;
    }
    if (pairs == 1) d0 = _mm_add_pd(d0, load_pd<true>(p));
    return d0;
}

}  // namespace

double sum_doubles(const double* src, int count) {
    const unsigned char* p = bytes_of(src);
    size_t n = size_t(count);
    __m128d d0 = _mm_setzero_pd();
    // An element 8 bytes short of a 16-byte boundary starts lane 0 alone.
    if ((address_of(p) & 8) != 0) {
        d0 = double_at(p);
        p += 8;
        --n;
    }
    if (n > 0) d0 = (address_of(p) & 15) == 0 ? sum_doubles_from<true>(d0, p, n) : sum_doubles_from<false>(d0, p, n);
    return _mm_cvtsd_f64(_mm_add_sd(_mm_unpackhi_pd(d0, d0), d0));
}

void sum_complex_doubles(const double* src, int count, double* result) {
    const unsigned char* p = bytes_of(src);
    size_t pairs = size_t(count);
    __m128d d0 = _mm_setzero_pd();
    // 8 bytes short of a boundary: the first real part goes to the high lane
    // and the rest is read one double later, so the pairs are (im, re); the
    // last imaginary part is left over.
    const bool shifted = (address_of(p) & 8) != 0;
    if (shifted) {
        d0 = _mm_loadh_pd(d0, reinterpret_cast<const double*>(p));
        p += 8;
        --pairs;
    }
    d0 = (address_of(p) & 15) == 0 ? sum_pairs_from<true>(d0, p, pairs) : sum_pairs_from<false>(d0, p, pairs);
    const __m128d high = _mm_unpackhi_pd(d0, d0);
    if (shifted) {
        d0 = _mm_add_sd(d0, double_at(p + pairs * 16));
        result[0] = _mm_cvtsd_f64(high);
        result[1] = _mm_cvtsd_f64(d0);
    } else {
        result[0] = _mm_cvtsd_f64(d0);
        result[1] = _mm_cvtsd_f64(high);
    }
}

// ---- 16-bit integers: exact sums.

namespace {

// Sums below 2^31 in every 32-bit lane: a chunk of 65536 values keeps any
// partial sum of its values inside the int32 range.
constexpr size_t kInt16Chunk = kTuning.MEAN_INT16_CHUNK;

template <bool kAligned>
__m128i load_si(const unsigned char* p) {
    return kAligned ? _mm_load_si128(reinterpret_cast<const __m128i*>(p))
                    : _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
}

// Two 32-bit lanes of a chunk as doubles, lane 0 from lanes 0 and 2.
__m128d fold_to_doubles(__m128i acc1, __m128i acc2) {
    __m128i acc = _mm_add_epi32(acc1, acc2);
    acc = _mm_add_epi32(acc, _mm_unpackhi_epi64(acc, acc));
    return _mm_cvtepi32_pd(acc);
}

// Vectors are pair-added against ones (pmaddwd) into 32-bit lanes; shuffle
// reorders each vector first (identity for plain sums).
template <bool kAligned, class Shuffle>
__m128d int16_chunk(const unsigned char* p, size_t values, Shuffle shuffle) {
    const __m128i ones = _mm_set1_epi16(1);
    const auto madd = [&](__m128i v) { return _mm_madd_epi16(shuffle(v), ones); };
    __m128i acc1 = _mm_setzero_si128(), acc2 = _mm_setzero_si128();
    for (; values >= 32; values -= 32, p += 64) {
        if (kAligned && kTuning.MEAN_PREFETCH) {
            prefetch_t0(p + 128);
            prefetch_t0(p + 160);
        }
        acc1 = _mm_add_epi32(acc1, madd(load_si<kAligned>(p)));
        acc2 = _mm_add_epi32(acc2, madd(load_si<kAligned>(p + 16)));
        acc1 = _mm_add_epi32(acc1, madd(load_si<kAligned>(p + 32)));
        acc2 = _mm_add_epi32(acc2, madd(load_si<kAligned>(p + 48)));
    }
    if (values >= 16) {
        acc1 = _mm_add_epi32(acc1, madd(load_si<kAligned>(p)));
        acc2 = _mm_add_epi32(acc2, madd(load_si<kAligned>(p + 16)));
        values -= 16;
        p += 32;
    }
    if (values >= 8) {
        acc1 = _mm_add_epi32(acc1, madd(load_si<kAligned>(p)));
        values -= 8;
        p += 16;
    }
    if (values >= 4) {
        acc2 = _mm_add_epi32(acc2, madd(_mm_loadu_si64(p)));
        values -= 4;
        p += 8;
    }
    if (values >= 2) {
        acc1 = _mm_add_epi32(acc1, madd(_mm_loadu_si32(p)));
        values -= 2;
        p += 4;
    }
    if (values == 1) acc2 = _mm_add_epi32(acc2, _mm_cvtsi32_si128(int16_at(p)));
    return fold_to_doubles(acc1, acc2);
}

// values 16-bit values from p in chunks, into a 2-lane double total.
template <class Shuffle>
__m128d int16_sums(__m128d total, const unsigned char* p, size_t values, size_t chunk, Shuffle shuffle) {
    const bool aligned = (address_of(p) & 15) == 0;
    while (values > 0) {
        const size_t c = values < chunk ? values : chunk;
        total = _mm_add_pd(total, aligned ? int16_chunk<true>(p, c, shuffle) : int16_chunk<false>(p, c, shuffle));
        p += c * 2;
        values -= c;
    }
    return total;
}

}  // namespace

double sum_int16(const int16_t* src, int count) {
    const unsigned char* p = bytes_of(src);
    size_t n = size_t(count);
    int32_t head = 0;
    for (; n > 0 && (address_of(p) & 15) >= 2; --n, p += 2) head += int16_at(p);
    const __m128d total = int16_sums(_mm_set_sd(head), p, n, kInt16Chunk, [](__m128i v) { return v; });
    return _mm_cvtsd_f64(_mm_add_sd(total, _mm_unpackhi_pd(total, total)));
}

// Each 64-bit half (x0, y0, x1, y1) becomes (x0, x1, y0, y1), so the
// pair-add gives an x sum and a y sum per half: lanes (x, y, x, y).
ComplexDouble sum_complex_int16(const int16_t* src, int count) {
    const unsigned char* p = bytes_of(src);
    size_t pairs = size_t(count);
    // 2 bytes past a 4-byte boundary: read one value later, so the pairs
    // are (im, re) and the totals come out exchanged.
    double lead = 0;
    const bool shifted = (address_of(p) & 3) == 2;
    if (shifted) {
        lead = int16_at(p);
        p += 2;
        --pairs;
    }
    int32_t head_x = 0, head_y = 0;
    for (; pairs > 0 && (address_of(p) & 15) >= 4; --pairs, p += 4) {
        head_x += int16_at(p);
        head_y += int16_at(p + 2);
    }
    const auto shuffle = [](__m128i v) {
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, _MM_SHUFFLE(3, 1, 2, 0)), _MM_SHUFFLE(3, 1, 2, 0));
    };
    const __m128d total = int16_sums(_mm_set_pd(head_y, head_x), p, pairs * 2, kInt16Chunk * 2, shuffle);
    const double x = _mm_cvtsd_f64(total), y = _mm_cvtsd_f64(_mm_unpackhi_pd(total, total));
    if (shifted) return ComplexDouble{lead + y, x + int16_at(p + pairs * 4)};
    return ComplexDouble{x, y};
}

#if ZEL32_TARGET_ID == ZEL32_TARGET_ID_sse2
// The x87 accurate sums and the saturating conversion of every SIMD path,
// built once by the SSE2 path.

namespace {

// Adds block m (counted modulo 8) of eight floats: the running sums rotate
// by one position after every block, so element j of block m goes to the
// sum that started as R[(j - m) mod 8]. Eight blocks bring the rotation
// back, so the unrolled loop needs no moves.
template <int M>
void add_rotated_block(long double (&r)[8], const unsigned char* p) {
    r[(8 - M) & 7] += float_at(p);
    r[(9 - M) & 7] += float_at(p + 4);
    r[(10 - M) & 7] += float_at(p + 8);
    r[(11 - M) & 7] += float_at(p + 12);
    r[(12 - M) & 7] += float_at(p + 16);
    r[(13 - M) & 7] += float_at(p + 20);
    r[(14 - M) & 7] += float_at(p + 24);
    r[(15 - M) & 7] += float_at(p + 28);
}

}  // namespace

// Eight x87 running sums, rotated after each block of eight so that a run
// of large values does not land in one sum.
long double sum_floats_accurate(const float* src, int count) {
    const unsigned char* p = bytes_of(src);
    size_t n = size_t(count);
    long double r[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    for (; n >= 64; n -= 64, p += 256) {
        add_rotated_block<0>(r, p);
        add_rotated_block<1>(r, p + 32);
        add_rotated_block<2>(r, p + 64);
        add_rotated_block<3>(r, p + 96);
        add_rotated_block<4>(r, p + 128);
        add_rotated_block<5>(r, p + 160);
        add_rotated_block<6>(r, p + 192);
        add_rotated_block<7>(r, p + 224);
    }
    for (; n >= 8; n -= 8, p += 32) {
        add_rotated_block<0>(r, p);
        const long double last = r[7];
        for (int j = 7; j > 0; --j) r[j] = r[j - 1];
        r[0] = last;
    }
    for (; n > 0; --n, p += 4) r[0] += float_at(p);
    return ((r[0] + r[4]) + (r[2] + r[6])) + ((r[1] + r[5]) + (r[3] + r[7]));
}

// Groups of four complex elements, float j of a group into sum j (even sums
// real parts, odd sums imaginary parts), no rotation; then the last few.
void sum_complex_accurate(const ComplexFloat* src, int count, double* result) {
    const unsigned char* p = bytes_of(src);
    size_t n = size_t(count);
    long double re = 0, im = 0;
    if (n >= 4) {
        long double a[8] = {0, 0, 0, 0, 0, 0, 0, 0};
        for (; n >= 4; n -= 4, p += 32) {
            for (int j = 0; j < 8; ++j) a[j] += float_at(p + 4 * j);
        }
        re = (a[0] + a[4]) + (a[2] + a[6]);
        im = (a[1] + a[5]) + (a[3] + a[7]);
    }
    for (; n > 0; --n, p += 8) {
        re += float_at(p);
        im += float_at(p + 4);
    }
    result[0] = static_cast<double>(re);
    result[1] = static_cast<double>(im);
}

// value * 2^-scale by single halvings or doublings (each rounds, as the
// integer sums never need), capped at 2147483647 and converted under the
// MXCSR rounding mode. The cap takes the value as its second operand so a
// NaN passes it and converts to -2147483648 like every value below range.
// A value that stops changing (zero, infinity, NaN) ends the steps early.
int32_t scale_saturate_int32(double value, int scale) {
    double v = value;
    for (; scale > 0; --scale) {
        const double next = v * 0.5;
        if (next == v || next != next) break;
        v = next;
    }
    for (; scale < 0; ++scale) {
        const double next = v * 2.0;
        if (next == v || next != next) break;
        v = next;
    }
    return _mm_cvtsd_si32(_mm_min_sd(_mm_set_sd(2147483647.0), _mm_set_sd(v)));
}

void scale_saturate_int32_pair(double re, double im, int32_t* out, int scale) {
    out[0] = scale_saturate_int32(re, scale);
    out[1] = scale_saturate_int32(im, scale);
}

#endif

ZEL32_TARGET_END
