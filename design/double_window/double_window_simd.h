// The double-window kernels every SIMD path shares (common/target.h names
// the path; its row, design/design_target.h, gives the Blackman kernels'
// vector limit). Vector arithmetic is SSE2 double, one rounding per
// operation; the scalar loops run in x87 registers and round each product
// where it is stored. Elements go through memcpy-based loads and stores or
// unaligned vector accesses unless every address of a loop is a multiple
// of 16, so any 4-byte-aligned vector is accepted.
#pragma once

#include <cstdint>
#include <cstring>

#include "common/address.h"
#include "common/element_access.h"
#include "common/target.h"
#include "design/design_target.h"
#include "design/design_x87.h"
#include "design/double_window/double_window.h"

ZEL32_TARGET_BEGIN

namespace {

// The parts of a complex element as doubles, without a member access (the
// element may sit at any 4-byte address).
inline const double* parts(const ComplexDouble* z) { return reinterpret_cast<const double*>(z); }
inline double* parts(ComplexDouble* z) { return reinterpret_cast<double*>(z); }

template <bool kAligned>
inline __m128d load2(const double* p) {
    if constexpr (kAligned) return _mm_load_pd(p);
    return _mm_loadu_pd(p);
}

template <bool kAligned>
inline void store2(double* p, __m128d v) {
    if constexpr (kAligned) _mm_store_pd(p, v);
    else _mm_storeu_pd(p, v);
}

inline __m128d swap_lanes(__m128d v) { return _mm_shuffle_pd(v, v, 1); }
inline double first_lane(__m128d v) { return _mm_cvtsd_f64(v); }

// One element times an x87 weight, rounded once.
inline void weigh_x87(const double* src, double* dst, long double w) {
    store(dst, static_cast<double>(load<double>(src) * w));
}
inline void weigh_x87(const ComplexDouble* src, ComplexDouble* dst, long double w) {
    weigh_x87(parts(src), parts(dst), w);
    weigh_x87(parts(src) + 1, parts(dst) + 1, w);
}

// The unweighted middle element of an odd length, copied bit for bit.
template <typename T>
inline void copy_middle(const T* src, T* dst, int len) {
    if ((len & 1) != 0 && src != dst) std::memcpy(dst + len / 2, src + len / 2, sizeof(T));
}

// The cosine families: w_k = offset − cosine·cos kθ; the SSE3 path's x87
// kernels start from the stored first weight.
struct HammingFamily {
    static constexpr double kOffset = 0.54, kCosine = 0.46, kFirstWeight = 0.08;
};
struct HannFamily {
    static constexpr double kOffset = 0.5, kCosine = 0.5, kFirstWeight = 0.0;
};

// ---- Two lanes of step 2θ over real vectors ---------------------------------

// y_0 .. y_3 of y_{k+1} = twoCos·y_k − y_{k−1} from y_0 and y_{−1} = yPrev,
// each step in x87 from the rounded previous ones: lanes (y_0, y_1) and
// (y_2, y_3).
struct LaneSeeds {
    __m128d even, odd;
};

inline LaneSeeds lane_seeds(double y0, double yPrev, double twoCos) {
    const long double tc = twoCos;
    const double y1 = to_double(tc * y0 - yPrev);
    const double y2 = to_double(tc * y1 - y0);
    const double y3 = to_double(tc * y2 - y1);
    return {_mm_set_pd(y1, y0), _mm_set_pd(y3, y2)};
}

// Hamming and Hann: offset − y in the lanes, and in x87 for the one element
// per end that a pair walk leaves.
struct CosineWeights {
    double offset;
    __m128d operator()(__m128d y) const { return _mm_sub_pd(_mm_set1_pd(offset), y); }
    void tail(const double* src, double* dst, __m128d y) const {
        weigh_x87(src, dst, static_cast<long double>(offset) - first_lane(y));
    }
};

// Blackman: (α + 0.5 − y) + y²·(−4α), both constants rounded to double once;
// the last element per end in scalar SSE2 from the first lane.
struct BlackmanWeights {
    __m128d offset, minus_four_alpha;
    explicit BlackmanWeights(double alpha)
        : offset(_mm_set1_pd(alpha + 0.5)), minus_four_alpha(_mm_set1_pd(-4.0 * alpha)) {}
    __m128d operator()(__m128d y) const {
        return _mm_add_pd(_mm_sub_pd(offset, y), _mm_mul_pd(_mm_mul_pd(y, y), minus_four_alpha));
    }
    void tail(const double* src, double* dst, __m128d y) const {
        store(dst, load<double>(src) * first_lane((*this)(y)));
    }
};

// Pairs (i, i+1) from the front and (j−1, j), j = len−1−i, from the back:
// the front pair times (w_i, w_{i+1}), the back pair times (w_{i+1}, w_i);
// the lanes advance by twoCos2. Both pairs are read before either is
// written, so src may equal dst.
template <bool kAligned, typename Weights>
void lane_pairs(const double* src, const double* srcLast, double* dst, double* dstLast, int half,
                const Weights& weights, LaneSeeds y, double twoCos2) {
    const __m128d step = _mm_set1_pd(twoCos2);
    __m128d y0 = y.even, y1 = y.odd;
    int i = 0;
    for (; half - i >= 2; i += 2) {
        const __m128d w = weights(y0);
        const __m128d front = load2<kAligned>(src + i), back = load2<kAligned>(srcLast - i - 1);
        store2<kAligned>(dst + i, _mm_mul_pd(front, w));
        store2<kAligned>(dstLast - i - 1, _mm_mul_pd(back, swap_lanes(w)));
        const __m128d next = _mm_sub_pd(_mm_mul_pd(step, y1), y0);
        y0 = y1;
        y1 = next;
    }
    if (half - i == 1) {
        weights.tail(src + i, dst + i, y0);
        weights.tail(srcLast - i, dstLast - i, y0);
    }
}

// Aligned accesses only when src, dst and both back-pair addresses are
// multiples of 16 bytes.
template <typename Weights>
void weigh_lane_pairs(const double* src, const double* srcLast, double* dst, double* dstLast, int half,
                      const Weights& weights, LaneSeeds y, double twoCos2) {
    if (((address_of(src) | address_of(dst) | address_of(srcLast - 1) | address_of(dstLast - 1)) & 15) == 0)
        lane_pairs<true>(src, srcLast, dst, dstLast, half, weights, y, twoCos2);
    else
        lane_pairs<false>(src, srcLast, dst, dstLast, half, weights, y, twoCos2);
}

// ---- One element per end and step θ ------------------------------------------

// The two arithmetics of the walk below. X87Arithmetic: long double in x87
// registers, each product rounded to double where it is stored; it weighs
// real and complex elements (both parts by the same weight), the front
// element before the back one. LaneArithmetic: a complex element in the two
// lanes of an SSE2 double vector, both lanes holding the same y, one
// rounding per operation; both ends are read before either is written,
// with aligned accesses when kAligned.
struct X87Arithmetic {
    using Value = long double;
    static Value step(Value twoCos, Value y, Value yPrev) { return twoCos * y - yPrev; }
    template <typename T>
    static void weigh_ends(const T* srcFront, const T* srcBack, T* dstFront, T* dstBack, Value w) {
        weigh_x87(srcFront, dstFront, w);
        weigh_x87(srcBack, dstBack, w);
    }
};

template <bool kAligned>
struct LaneArithmetic {
    using Value = __m128d;
    static Value step(Value twoCos, Value y, Value yPrev) { return _mm_sub_pd(_mm_mul_pd(twoCos, y), yPrev); }
    static void weigh_ends(const ComplexDouble* srcFront, const ComplexDouble* srcBack, ComplexDouble* dstFront,
                           ComplexDouble* dstBack, Value w) {
        const __m128d front = load2<kAligned>(parts(srcFront)), back = load2<kAligned>(parts(srcBack));
        store2<kAligned>(parts(dstFront), _mm_mul_pd(front, w));
        store2<kAligned>(parts(dstBack), _mm_mul_pd(back, w));
    }
};

// steps elements per end, from the ends inward, in the arithmetic Ar: weigh
// the front and the back element by w, then y_{k+1} = twoCos·y_k − y_{k−1}
// and w = weight(y_{k+1}). The caller gives the first weight.
template <typename Ar, typename T, typename Weight>
void walk_elements(const T* src, const T* srcLast, T* dst, T* dstLast, int steps, typename Ar::Value y,
                   typename Ar::Value yPrev, typename Ar::Value twoCos, typename Ar::Value w, Weight weight) {
    for (int k = 0; k < steps; ++k) {
        Ar::weigh_ends(src + k, srcLast - k, dst + k, dstLast - k, w);
        const typename Ar::Value next = Ar::step(twoCos, y, yPrev);
        yPrev = y;
        y = next;
        w = weight(y);
    }
}

// Complex elements in SSE2 double lanes, aligned accesses when all four
// pointers are multiples of 16 bytes.
template <typename Weights>
void weigh_complex_lanes(const ComplexDouble* src, const ComplexDouble* srcLast, ComplexDouble* dst,
                         ComplexDouble* dstLast, int steps, double y0, double yPrev, double twoCos,
                         const Weights& weights) {
    const __m128d y = _mm_set1_pd(y0), y_prev = _mm_set1_pd(yPrev), tc = _mm_set1_pd(twoCos);
    if (((address_of(src) | address_of(dst) | address_of(srcLast) | address_of(dstLast)) & 15) == 0)
        walk_elements<LaneArithmetic<true>>(src, srcLast, dst, dstLast, steps, y, y_prev, tc, weights(y), weights);
    else
        walk_elements<LaneArithmetic<false>>(src, srcLast, dst, dstLast, steps, y, y_prev, tc, weights(y), weights);
}

// Blackman in x87 from y_0 = 0.5: w = ((α + 0.5) − y) − y²·4α at working
// precision.
template <typename T>
void blackman_x87(const T* src, const T* srcLast, T* dst, T* dstLast, int steps, double alpha, double yPrev,
                  double twoCos) {
    const long double offset = alpha + 0.5L, four_alpha = 4.0L * alpha;
    const auto weight = [offset, four_alpha](long double y) { return (offset - y) - (y * y) * four_alpha; };
    walk_elements<X87Arithmetic>(src, srcLast, dst, dstLast, steps, 0.5L, yPrev, twoCos, weight(0.5L), weight);
}

// ---- Bartlett ----------------------------------------------------------------

// Real pairs with the lanes (0, d) at the front and (d, 0) at the back,
// both advanced by 2d; the element per end that remains takes the first
// front lane in x87.
template <bool kFrontAligned, bool kBackAligned>
void bartlett_pairs(const double* src, const double* srcLast, double* dst, double* dstLast, int half, double d) {
    __m128d front_w = _mm_set_pd(d, 0.0), back_w = _mm_set_pd(0.0, d);
    const __m128d step = _mm_set1_pd(d + d);
    int i = 0;
    for (; half - i >= 2; i += 2) {
        const __m128d front = load2<kFrontAligned>(src + i), back = load2<kBackAligned>(srcLast - i - 1);
        store2<kFrontAligned>(dst + i, _mm_mul_pd(front, front_w));
        store2<kBackAligned>(dstLast - i - 1, _mm_mul_pd(back, back_w));
        front_w = _mm_add_pd(front_w, step);
        back_w = _mm_add_pd(back_w, step);
    }
    if (half - i == 1) {
        const long double w = first_lane(front_w);
        weigh_x87(src + i, dst + i, w);
        weigh_x87(srcLast - i, dstLast - i, w);
    }
}

// Complex elements, two per end per pass, with the running weight 0, d,
// 2d, ... (SSE2 additions); a last element per end in x87. The back
// accesses are always unaligned ones.
template <bool kFrontAligned>
void bartlett_complex(const ComplexDouble* src, const ComplexDouble* srcLast, ComplexDouble* dst,
                      ComplexDouble* dstLast, int steps, double d) {
    double w = 0.0;
    int k = 0;
    for (; steps - k >= 2; k += 2) {
        const double w_next = w + d;
        const __m128d w0 = _mm_set1_pd(w), w1 = _mm_set1_pd(w_next);
        w = w_next + d;
        const __m128d f0 = load2<kFrontAligned>(parts(src + k)), f1 = load2<kFrontAligned>(parts(src + k + 1));
        const __m128d b0 = load2<false>(parts(srcLast - k)), b1 = load2<false>(parts(srcLast - k - 1));
        store2<kFrontAligned>(parts(dst + k), _mm_mul_pd(f0, w0));
        store2<kFrontAligned>(parts(dst + k + 1), _mm_mul_pd(f1, w1));
        store2<false>(parts(dstLast - k), _mm_mul_pd(b0, w0));
        store2<false>(parts(dstLast - k - 1), _mm_mul_pd(b1, w1));
    }
    if (steps - k == 1) {
        weigh_x87(src + k, dst + k, w);
        weigh_x87(srcLast - k, dstLast - k, w);
    }
}

}  // namespace

// ---- Kernels -------------------------------------------------------------------

// Up to kTuning.BLACKMAN_VECTOR_MAX_HALF elements per end in two lanes of
// step 2θ, above that in x87.
void window_blackman_double_kernel(const double* src, const double* srcLast, double* dst, double* dstLast, int len,
                                   double alpha, double yPrev, double twoCos, double twoCos2) {
    const int half = len >> 1;
    if (half > kTuning.BLACKMAN_VECTOR_MAX_HALF) {
        blackman_x87(src, srcLast, dst, dstLast, half, alpha, yPrev, twoCos);
    } else {
        weigh_lane_pairs(src, srcLast, dst, dstLast, half, BlackmanWeights(alpha), lane_seeds(0.5, yPrev, twoCos),
                         twoCos2);
    }
    copy_middle(src, dst, len);
}

// The same limit, with the same y in both lanes of a complex element.
void window_blackman_complex_double_kernel(const ComplexDouble* src, const ComplexDouble* srcLast, ComplexDouble* dst,
                                           ComplexDouble* dstLast, int len, double alpha, double yPrev,
                                           double twoCos) {
    const int half = len >> 1;
    if (half > kTuning.BLACKMAN_VECTOR_MAX_HALF) {
        blackman_x87(src, srcLast, dst, dstLast, half, alpha, yPrev, twoCos);
    } else {
        weigh_complex_lanes(src, srcLast, dst, dstLast, half, 0.5, yPrev, twoCos, BlackmanWeights(alpha));
    }
    copy_middle(src, dst, len);
}

// In place: unaligned when p is off a 16-byte boundary, aligned front and
// unaligned back when only the back pair is off, aligned otherwise.
void window_bartlett_double_kernel(double* p, double* last, int half, double d) {
    if ((address_of(p) & 15) != 0) bartlett_pairs<false, false>(p, last, p, last, half, d);
    else if ((address_of(last - 1) & 15) != 0) bartlett_pairs<true, false>(p, last, p, last, half, d);
    else bartlett_pairs<true, true>(p, last, p, last, half, d);
}

void window_bartlett_double_copy(const double* src, const double* srcLast, double* dst, double* dstLast, int len,
                                 double d) {
    if (((address_of(src) | address_of(dst) | address_of(srcLast - 1) | address_of(dstLast - 1)) & 15) == 0)
        bartlett_pairs<true, true>(src, srcLast, dst, dstLast, len >> 1, d);
    else
        bartlett_pairs<false, false>(src, srcLast, dst, dstLast, len >> 1, d);
    copy_middle(src, dst, len);
}

void window_bartlett_complex_double(ComplexDouble* p, ComplexDouble* last, int count, double d) {
    if ((address_of(p) & 15) == 0) bartlett_complex<true>(p, last, p, last, count, d);
    else bartlett_complex<false>(p, last, p, last, count, d);
}

void window_bartlett_complex_double_copy(const ComplexDouble* src, const ComplexDouble* srcLast, ComplexDouble* dst,
                                         ComplexDouble* dstLast, int len, double d) {
    if (((address_of(src) | address_of(dst)) & 15) == 0) bartlett_complex<true>(src, srcLast, dst, dstLast, len >> 1, d);
    else bartlett_complex<false>(src, srcLast, dst, dstLast, len >> 1, d);
    copy_middle(src, dst, len);
}

namespace {

// The entries' Blackman and Bartlett steps (len >= 4).
void weigh_blackman(double* p, int len, double alpha) {
    const double c = cosine(kTwoPi / (len - 1));
    double* last = p + len - 1;
    window_blackman_double_kernel(p, last, p, last, len, alpha, 0.5 * c, 2 * c, 2 * cosine(kFourPi / (len - 1)));
}

void weigh_bartlett(double* p, int len, double d) { window_bartlett_double_kernel(p, p + len - 1, len >> 1, d); }

}  // namespace

ZEL32_TARGET_END
