// The window kernels of the SIMD paths and the weighting each entry hands
// them (common/target.h names the path; its row, design/design_target.h,
// says which kernels Hann and Hamming run and where the block kernels turn
// to one scalar loop).
//
// The kernels generate y_k = B cos k theta by y_{k+1} = 2 cos theta y_k -
// y_{k-1} from y_{-1} = B cos theta and y_0 = B; pair k (elements k and
// len - 1 - k) is weighed by A - y_k, or for Blackman by
// (alpha + 0.5) - y_k - 4 alpha y_k^2, which is (alpha + 1)/2 - 0.5 cos x -
// (alpha/2) cos 2x with y = 0.5 cos x. Scalar steps run on long double: the
// x87 unit at the precision the host has set, rounded to float or double
// only where stored. Vector steps round each operation on its own.
//
// Elements are read and written with 4- and 8-byte accesses or unaligned
// 16-byte ones, so a vector may sit at any byte address.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

#include "common/address.h"
#include "common/element_access.h"
#include "common/target.h"
#include "design/design_target.h"
#include "design/window/window.h"

ZEL32_TARGET_BEGIN

namespace {

constexpr double kWindowFourPi = 12.566370614359172;

// Hann and Hamming weigh by A - B cos x; the block kernels also use A and B
// rounded to float.
struct Hann {
    static constexpr double kA = 0.5, kB = 0.5;
};
struct Hamming {
    static constexpr double kA = 0.54, kB = 0.46;
};

// --- Element access -------------------------------------------------------

// Two floats (one complex element) through the low half of a vector.
inline __m128 load_pair(const unsigned char* p) {
    return _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(p));
}
inline void store_pair(unsigned char* p, __m128 x) { _mm_storel_pi(reinterpret_cast<__m64*>(p), x); }

template <bool kAligned>
inline __m128 load_block(const unsigned char* p) {
    return kAligned ? _mm_load_ps(reinterpret_cast<const float*>(p)) : _mm_loadu_ps(reinterpret_cast<const float*>(p));
}
template <bool kAligned>
inline void store_block(unsigned char* p, __m128 x) {
    if (kAligned) _mm_store_ps(reinterpret_cast<float*>(p), x);
    else _mm_storeu_ps(reinterpret_cast<float*>(p), x);
}

inline __m128 reversed(__m128 w) { return _mm_shuffle_ps(w, w, _MM_SHUFFLE(0, 1, 2, 3)); }

// The parts of one element times a working-precision weight, each product
// rounded once to float. Each part is loaded onto the register stack and
// multiplied there, which costs no copy of the weight.
template <size_t kParts>
inline void weigh_parts(const unsigned char* src, unsigned char* dst, long double w) {
    for (size_t i = 0; i < kParts; ++i) {
        store(dst + 4 * i, static_cast<float>(x87_operand(load<float>(src + 4 * i)) * w));
    }
}

// The four symmetric ends the block kernels work on: element k from the
// front and element len - 1 - k from the back, of the source and of the
// destination (the same vector in place).
struct Ends {
    const unsigned char* src_front;
    const unsigned char* src_back;
    unsigned char* dst_front;
    unsigned char* dst_back;
    void advance(size_t bytes) {
        src_front += bytes;
        dst_front += bytes;
        src_back -= bytes;
        dst_back -= bytes;
    }
};

// Floats: a block is four floats, the back one ending at the back element.
struct FloatElements {
    static constexpr size_t kBytes = 4;
    static constexpr size_t kBackLead = 12;  // block start to back element
    static bool blocks_aligned(const unsigned char* front, const unsigned char* back) {
        return ((reinterpret_cast<uintptr_t>(front) | reinterpret_cast<uintptr_t>(back - kBackLead)) & 15) == 0;
    }
    // Front floats k .. k+3 by (w0, w1, w2, w3), back floats by the reverse.
    template <bool kAligned>
    static void weigh_block(const Ends& at, __m128 w) {
        store_block<kAligned>(at.dst_front, _mm_mul_ps(load_block<kAligned>(at.src_front), w));
        store_block<kAligned>(at.dst_back - kBackLead,
                              _mm_mul_ps(load_block<kAligned>(at.src_back - kBackLead), reversed(w)));
    }
    static void weigh_one(const unsigned char* src, unsigned char* dst, long double w) { weigh_parts<1>(src, dst, w); }
};

// Complex elements: a block is four elements in two vectors, each weight
// applied to both parts. The alignment test looks at the back vector that
// holds the back element (which starts one element before it); the other
// back vector is 16 bytes below.
struct ComplexElements {
    static constexpr size_t kBytes = 8;
    static constexpr size_t kBackLead = 8;
    static bool blocks_aligned(const unsigned char* front, const unsigned char* back) {
        return ((reinterpret_cast<uintptr_t>(front) | reinterpret_cast<uintptr_t>(back - kBackLead)) & 15) == 0;
    }
    template <bool kAligned>
    static void weigh_block(const Ends& at, __m128 w) {
        const __m128 r = reversed(w);
        store_block<kAligned>(at.dst_front, _mm_mul_ps(load_block<kAligned>(at.src_front), _mm_unpacklo_ps(w, w)));
        store_block<kAligned>(at.dst_front + 16,
                              _mm_mul_ps(load_block<kAligned>(at.src_front + 16), _mm_unpackhi_ps(w, w)));
        store_block<kAligned>(at.dst_back - 24,
                              _mm_mul_ps(load_block<kAligned>(at.src_back - 24), _mm_unpacklo_ps(r, r)));
        store_block<kAligned>(at.dst_back - 8, _mm_mul_ps(load_block<kAligned>(at.src_back - 8), _mm_unpackhi_ps(r, r)));
    }
    static void weigh_one(const unsigned char* src, unsigned char* dst, long double w) { weigh_parts<2>(src, dst, w); }
};

// --- Weights of the block kernels ------------------------------------------

// A - y: in single precision from float A in the blocks, at working
// precision from float A and the float y in the tail, from the double A in
// the scalar loop.
template <typename W>
struct CosineSumWeights {
    static constexpr bool kClearsEnds = false;
    static double b() { return W::kB; }
    static long double b_rounded() { return static_cast<float>(W::kB); }
    __m128 block(__m128 y) const { return _mm_sub_ps(_mm_set1_ps(static_cast<float>(W::kA)), y); }
    long double tail(float y) const { return static_cast<long double>(static_cast<float>(W::kA)) - y; }
    long double scalar(long double y) const { return W::kA - y; }
};

// (alpha + 0.5) - y - 4 alpha y^2: in the blocks as (y y)(-4 alpha) +
// ((alpha + 0.5) - y) in single precision, in the tail and the scalar loop
// as ((alpha + 0.5) - y) - (4 alpha)(y y) at working precision. Blackman
// kernels then clear both end elements.
struct BlackmanWeights {
    static constexpr bool kClearsEnds = true;
    explicit BlackmanWeights(float alpha)
        : offset_f(alpha + 0.5f),
          minus_four_alpha_f(-(4.0f * alpha)),
          offset(static_cast<long double>(alpha) + 0.5f),
          four_alpha(4.0f * static_cast<long double>(alpha)) {}
    static double b() { return 0.5; }
    static long double b_rounded() { return 0.5f; }
    __m128 block(__m128 y) const {
        return _mm_add_ps(_mm_mul_ps(_mm_mul_ps(y, y), _mm_set1_ps(minus_four_alpha_f)),
                          _mm_sub_ps(_mm_set1_ps(offset_f), y));
    }
    long double tail(float y) const { return scalar(y); }
    long double scalar(long double y) const { return (offset - y) - four_alpha * (y * y); }

    float offset_f, minus_four_alpha_f;
    long double offset, four_alpha;
};

// --- Block kernels -----------------------------------------------------------

// The sequence at working precision: before = y_{k-1}, now = y_k.
//
// Each step waits for the one before it, so its multiplication and
// subtraction are the loops' whole latency; the step is written out on the
// x87 stack to keep anything else off that path. two_c is pushed from
// memory and multiplied by y_k where it stands, so y_k is never copied on
// its way from one step to the next (a copy adds latency to every step);
// the result is two_c y_k - y_{k-1}, rounded as the plain expression
// rounds it. two_c is not a member: the operand's address would otherwise
// keep the whole sequence in memory.
struct Sequence {
    long double before, now;
    long double step(const double& two_c) {
        long double kept, next;
        // fsubp %st, %st(2) is st(2) = st(0) - st(2), popped.
        __asm__("fldl %[c]\n\t"
                "fmul %%st(1), %%st\n\t"
                "fsubp %%st, %%st(2)"
                : "=t"(kept), "=u"(next)
                : [c] "m"(two_c), "0"(now), "1"(before)
                : "st(7)");
        before = kept;
        now = next;
        return next;
    }
};

// Blocks of four pairs while four remain. The slots hold the next four y
// rounded to float; the sequence is four steps ahead of them. Returns the
// pairs left.
template <typename E, bool kAligned, typename Weights>
size_t weigh_blocks(Ends& at, size_t pairs, Sequence& seq, const double& two_c, float* slots,
                    const Weights& weights) {
    for (; pairs >= 4; pairs -= 4) {
        const __m128 y = _mm_load_ps(slots);
        for (size_t j = 0; j < 4; ++j) slots[j] = static_cast<float>(seq.step(two_c));
        E::template weigh_block<kAligned>(at, weights.block(y));
        at.advance(4 * E::kBytes);
    }
    return pairs;
}

// All pairs of a block kernel, from the ends inward. Up to
// kTuning.WINDOW_BLOCK_MAX_PAIRS the sequence starts from B rounded to float, runs
// blocks of four and a tail that weighs from the float slots; above it one
// scalar loop runs from the double B without float rounding of y or of the
// weight.
template <typename E, typename Weights>
void weigh_pairs(Ends at, size_t pairs, const Weights& weights, double bc, double two_c) {
    if (pairs > kTuning.WINDOW_BLOCK_MAX_PAIRS) {
        // The weight of pair k is formed after the step to y_{k+1}, so the
        // step comes first in program order and the older step wins when
        // both wait for the same unit; the weights follow one step behind.
        // The weights' constants copied, so that they stay on the register
        // stack; read through the reference they are reloaded, as 80-bit
        // values, for every pair.
        Sequence seq{bc, weights.b()};
        const Weights local = weights;
        for (; pairs > 0; --pairs) {
            seq.step(two_c);
            const long double w = local.scalar(seq.before);
            E::weigh_one(at.src_front, at.dst_front, w);
            E::weigh_one(at.src_back, at.dst_back, w);
            at.advance(E::kBytes);
        }
        return;
    }
    alignas(16) float slots[4];
    const long double y0 = weights.b_rounded();
    Sequence seq{y0, two_c * y0 - bc};
    slots[0] = static_cast<float>(seq.before);
    slots[1] = static_cast<float>(seq.now);
    slots[2] = static_cast<float>(seq.step(two_c));
    slots[3] = static_cast<float>(seq.step(two_c));
    if (pairs >= 4) {
        // Both vectors move by whole 16-byte blocks, so the test at the
        // start holds for the whole loop.
        const bool aligned = E::blocks_aligned(at.src_front, at.src_back) && E::blocks_aligned(at.dst_front, at.dst_back);
        pairs = aligned ? weigh_blocks<E, true>(at, pairs, seq, two_c, slots, weights)
                        : weigh_blocks<E, false>(at, pairs, seq, two_c, slots, weights);
    }
    for (size_t i = 0; i < pairs; ++i) {
        const long double w = weights.tail(slots[i]);
        E::weigh_one(at.src_front, at.dst_front, w);
        E::weigh_one(at.src_back, at.dst_back, w);
        at.advance(E::kBytes);
    }
}

template <typename E, typename Weights>
void clear_ends_if(const Weights&, unsigned char* first, unsigned char* last) {
    if (Weights::kClearsEnds) {
        std::memset(first, 0, E::kBytes);
        std::memset(last, 0, E::kBytes);
    }
}

// In place over `pairs` pairs; an odd len's middle element is not touched.
template <typename E, typename T, typename Weights>
void block_inplace(T* buf, T* buf_last, int pairs, const Weights& weights, double bc, double two_c) {
    unsigned char* first = bytes_of(buf);
    unsigned char* last = bytes_of(buf_last);
    weigh_pairs<E>(Ends{first, last, first, last}, unsigned(pairs), weights, bc, two_c);
    clear_ends_if<E>(weights, first, last);
}

// From a source into a separate destination; an odd len's middle element is
// copied unchanged.
template <typename E, typename T, typename Weights>
void block_copy(const T* src, const T* src_last, T* dst, T* dst_last, int len, const Weights& weights, double bc,
                double two_c) {
    const size_t pairs = unsigned(len) >> 1;
    weigh_pairs<E>(Ends{bytes_of(src), bytes_of(src_last), bytes_of(dst), bytes_of(dst_last)}, pairs, weights, bc,
                   two_c);
    if (len & 1) std::memcpy(bytes_of(dst) + pairs * E::kBytes, bytes_of(src) + pairs * E::kBytes, E::kBytes);
    clear_ends_if<E>(weights, bytes_of(dst), bytes_of(dst_last));
}

// --- Two-lane kernels ------------------------------------------------------

// Floats, two pairs a step. The lanes hold (y_k, y_k+1) and (y_k+2, y_k+3)
// in double; each lane steps by 2 theta: y_j+2 = 2 cos 2theta y_j - y_j-2.
// The seeds are computed at working precision and stored as doubles.
template <typename W>
void two_lane_float(const float* src, const float* src_last, float* dst, float* dst_last, int len, double bc,
                    double two_c, double two_cos2) {
    size_t pairs = unsigned(len) >> 1;
    Sequence seq{W::kB, two_c * static_cast<long double>(W::kB) - bc};
    const double y0 = double(seq.before), y1 = double(seq.now);
    const double y2 = double(seq.step(two_c));
    const double y3 = double(seq.step(two_c));
    __m128d p = _mm_set_pd(y1, y0), q = _mm_set_pd(y3, y2);
    const __m128d a = _mm_set1_pd(W::kA), d = _mm_set1_pd(two_cos2);
    Ends at{bytes_of(src), bytes_of(src_last), bytes_of(dst), bytes_of(dst_last)};
    for (; pairs >= 2; pairs -= 2) {
        const __m128 w = _mm_cvtpd_ps(_mm_sub_pd(a, p));  // (w_k, w_k+1, 0, 0)
        store_pair(at.dst_front, _mm_mul_ps(load_pair(at.src_front), w));
        store_pair(at.dst_back - 4, _mm_mul_ps(load_pair(at.src_back - 4), _mm_shuffle_ps(w, w, _MM_SHUFFLE(3, 2, 0, 1))));
        at.advance(8);
        const __m128d next = _mm_sub_pd(_mm_mul_pd(q, d), p);
        p = q;
        q = next;
    }
    if (pairs == 1) {
        const __m128 w = _mm_cvtpd_ps(_mm_sub_pd(a, p));
        store(at.dst_front, _mm_cvtss_f32(_mm_mul_ss(_mm_set_ss(load<float>(at.src_front)), w)));
        store(at.dst_back, _mm_cvtss_f32(_mm_mul_ss(_mm_set_ss(load<float>(at.src_back)), w)));
        at.advance(4);
    }
    if ((len & 1) && at.dst_front != at.src_front) std::memcpy(at.dst_front, at.src_front, 4);
}

// Complex elements, one pair a step; both lanes carry the same sequence.
template <typename W>
void two_lane_complex(const ComplexFloat* src, const ComplexFloat* src_last, ComplexFloat* dst,
                      ComplexFloat* dst_last, int len, double bc, double two_c) {
    size_t pairs = unsigned(len) >> 1;
    __m128d p = _mm_set1_pd(W::kB);
    __m128d q = _mm_set1_pd(double(two_c * static_cast<long double>(W::kB) - bc));
    const __m128d a = _mm_set1_pd(W::kA), t = _mm_set1_pd(two_c);
    Ends at{bytes_of(src), bytes_of(src_last), bytes_of(dst), bytes_of(dst_last)};
    do {
        const __m128 w = _mm_cvtpd_ps(_mm_sub_pd(a, p));  // (w_k, w_k, 0, 0)
        store_pair(at.dst_front, _mm_mul_ps(load_pair(at.src_front), w));
        store_pair(at.dst_back, _mm_mul_ps(load_pair(at.src_back), w));
        at.advance(8);
        const __m128d next = _mm_sub_pd(_mm_mul_pd(q, t), p);
        p = q;
        q = next;
    } while (--pairs > 0);
    if ((len & 1) && at.dst_front != at.src_front) std::memcpy(at.dst_front, at.src_front, 8);
}

}  // namespace

// --- The kernels -----------------------------------------------------------

void hann_float_kernel(const float* src, const float* src_last, float* dst, float* dst_last, int len, double bc,
                       double two_c, double two_cos2) {
    two_lane_float<Hann>(src, src_last, dst, dst_last, len, bc, two_c, two_cos2);
}

void hamming_float_kernel(const float* src, const float* src_last, float* dst, float* dst_last, int len, double bc,
                          double two_c, double two_cos2) {
    two_lane_float<Hamming>(src, src_last, dst, dst_last, len, bc, two_c, two_cos2);
}

void hann_complex_kernel(const ComplexFloat* src, const ComplexFloat* src_last, ComplexFloat* dst,
                         ComplexFloat* dst_last, int len, double bc, double two_c) {
    two_lane_complex<Hann>(src, src_last, dst, dst_last, len, bc, two_c);
}

void hamming_complex_kernel(const ComplexFloat* src, const ComplexFloat* src_last, ComplexFloat* dst,
                            ComplexFloat* dst_last, int len, double bc, double two_c) {
    two_lane_complex<Hamming>(src, src_last, dst, dst_last, len, bc, two_c);
}

void hann_float_block_kernel(float* buf, float* buf_last, int pairs, double bc, double two_c) {
    block_inplace<FloatElements>(buf, buf_last, pairs, CosineSumWeights<Hann>(), bc, two_c);
}

void hamming_float_block_kernel(float* buf, float* buf_last, int pairs, double bc, double two_c) {
    block_inplace<FloatElements>(buf, buf_last, pairs, CosineSumWeights<Hamming>(), bc, two_c);
}

void hann_complex_block_kernel(ComplexFloat* buf, ComplexFloat* buf_last, int pairs, double bc, double two_c) {
    block_inplace<ComplexElements>(buf, buf_last, pairs, CosineSumWeights<Hann>(), bc, two_c);
}

void hamming_complex_block_kernel(ComplexFloat* buf, ComplexFloat* buf_last, int pairs, double bc, double two_c) {
    block_inplace<ComplexElements>(buf, buf_last, pairs, CosineSumWeights<Hamming>(), bc, two_c);
}

void blackman_float_block_kernel(float* buf, float* buf_last, float alpha, int pairs, double half_c, double two_c) {
    block_inplace<FloatElements>(buf, buf_last, pairs, BlackmanWeights(alpha), half_c, two_c);
}

void blackman_complex_block_kernel(ComplexFloat* buf, ComplexFloat* buf_last, float alpha, int pairs, double half_c,
                                   double two_c) {
    block_inplace<ComplexElements>(buf, buf_last, pairs, BlackmanWeights(alpha), half_c, two_c);
}

void hann_float_block_copy_kernel(const float* src, const float* src_last, float* dst, float* dst_last, int len,
                                  double bc, double two_c) {
    block_copy<FloatElements>(src, src_last, dst, dst_last, len, CosineSumWeights<Hann>(), bc, two_c);
}

void hamming_float_block_copy_kernel(const float* src, const float* src_last, float* dst, float* dst_last, int len,
                                     double bc, double two_c) {
    block_copy<FloatElements>(src, src_last, dst, dst_last, len, CosineSumWeights<Hamming>(), bc, two_c);
}

void hann_complex_block_copy_kernel(const ComplexFloat* src, const ComplexFloat* src_last, ComplexFloat* dst,
                                    ComplexFloat* dst_last, int len, double bc, double two_c) {
    block_copy<ComplexElements>(src, src_last, dst, dst_last, len, CosineSumWeights<Hann>(), bc, two_c);
}

void hamming_complex_block_copy_kernel(const ComplexFloat* src, const ComplexFloat* src_last, ComplexFloat* dst,
                                       ComplexFloat* dst_last, int len, double bc, double two_c) {
    block_copy<ComplexElements>(src, src_last, dst, dst_last, len, CosineSumWeights<Hamming>(), bc, two_c);
}

void blackman_float_block_copy_kernel(const float* src, const float* src_last, float* dst, float* dst_last,
                                      float alpha, int len, double half_c, double two_c) {
    block_copy<FloatElements>(src, src_last, dst, dst_last, len, BlackmanWeights(alpha), half_c, two_c);
}

void blackman_complex_block_copy_kernel(const ComplexFloat* src, const ComplexFloat* src_last, ComplexFloat* dst,
                                        ComplexFloat* dst_last, float alpha, int len, double half_c, double two_c) {
    block_copy<ComplexElements>(src, src_last, dst, dst_last, len, BlackmanWeights(alpha), half_c, two_c);
}

// --- What the entries hand the kernels ---------------------------------------

namespace {

template <typename T>
T* last_of(T* v, int len) {
    return v + (size_t(len) - 1);
}

// Hann and Hamming: the two-lane kernels where the path runs them (the
// float one also takes 2 cos 2theta from the runtime), else the block
// kernels. Every seed is a double.
void cosine_sum_float(float* v, int len, double c, double b,
                      void (*two_lane)(const float*, const float*, float*, float*, int, double, double, double),
                      void (*block)(float*, float*, int, double, double)) {
    float* last = last_of(v, len);
    if (kTuning.WINDOW_TWO_LANE_COSINE_SUMS) {
        two_lane(v, last, v, last, len, b * c, 2 * c, 2 * std::cos(kWindowFourPi / double(len - 1)));
    } else {
        block(v, last, int(unsigned(len) >> 1), b * c, 2 * c);
    }
}

void cosine_sum_complex(ComplexFloat* v, int len, double c, double b,
                        void (*two_lane)(const ComplexFloat*, const ComplexFloat*, ComplexFloat*, ComplexFloat*, int,
                                         double, double),
                        void (*block)(ComplexFloat*, ComplexFloat*, int, double, double)) {
    ComplexFloat* last = last_of(v, len);
    if (kTuning.WINDOW_TWO_LANE_COSINE_SUMS) two_lane(v, last, v, last, len, b * c, 2 * c);
    else block(v, last, int(unsigned(len) >> 1), b * c, 2 * c);
}

void hann_float_weights(float* v, int len, double c, float) {
    cosine_sum_float(v, len, c, Hann::kB, hann_float_kernel, hann_float_block_kernel);
}

void hamming_float_weights(float* v, int len, double c, float) {
    cosine_sum_float(v, len, c, Hamming::kB, hamming_float_kernel, hamming_float_block_kernel);
}

void hann_complex_weights(ComplexFloat* v, int len, double c, float) {
    cosine_sum_complex(v, len, c, Hann::kB, hann_complex_kernel, hann_complex_block_kernel);
}

void hamming_complex_weights(ComplexFloat* v, int len, double c, float) {
    cosine_sum_complex(v, len, c, Hamming::kB, hamming_complex_kernel, hamming_complex_block_kernel);
}

void blackman_float_weights(float* v, int len, double c, float alpha) {
    blackman_float_block_kernel(v, last_of(v, len), alpha, int(unsigned(len) >> 1), 0.5 * c, 2 * c);
}

void blackman_complex_weights(ComplexFloat* v, int len, double c, float alpha) {
    blackman_complex_block_kernel(v, last_of(v, len), alpha, int(unsigned(len) >> 1), 0.5 * c, 2 * c);
}

}  // namespace

ZEL32_TARGET_END
