// The butterflies of the SIMD medium transforms, four lanes at a time, in
// the namespace of the path common/target.h names: each path keeps its own
// internal copy.
//
// Every step is one single-precision operation rounded on its own, in the
// grouping written here; any loop order that feeds the same operands gives
// the same bits, which is what lets the fused transform, the radix passes
// and the blocked and unblocked schedules agree exactly.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/address.h"
#include "common/target.h"
#include "frame/paths.h"

ZEL32_TARGET_BEGIN

namespace {

// Four complex values, one per lane: real parts, imaginary parts.
struct Quad {
    __m128 re, im;
};

inline Quad add(Quad a, Quad b) { return {_mm_add_ps(a.re, b.re), _mm_add_ps(a.im, b.im)}; }
inline Quad sub(Quad a, Quad b) { return {_mm_sub_ps(a.re, b.re), _mm_sub_ps(a.im, b.im)}; }

// w * x forward, conj(w) * x inverse; the full multiply for every twiddle,
// 1 + 0j included, so signed zeros and non-finite inputs come out the same
// whichever twiddle a lane holds.
template <bool kInverse>
inline Quad twiddle(Quad x, __m128 wr, __m128 wi) {
    if (kInverse)
        return {_mm_add_ps(_mm_mul_ps(wr, x.re), _mm_mul_ps(wi, x.im)),
                _mm_sub_ps(_mm_mul_ps(wr, x.im), _mm_mul_ps(wi, x.re))};
    return {_mm_sub_ps(_mm_mul_ps(wr, x.re), _mm_mul_ps(wi, x.im)),
            _mm_add_ps(_mm_mul_ps(wr, x.im), _mm_mul_ps(wi, x.re))};
}

// The 4-point DFT of x0, x1, x2, x3 (consecutive points of a bit-reversed
// run), in place. The radix-4 butterfly of any span is this step applied to
// a, b * w^2k, c * w^k, d * w^3k.
template <bool kInverse>
inline void dft4(Quad& x0, Quad& x1, Quad& x2, Quad& x3) {
    const Quad u0 = add(x0, x1), u1 = sub(x0, x1), u2 = add(x2, x3), u3 = sub(x2, x3);
    x0 = add(u0, u2);
    x2 = sub(u0, u2);
    // u1 - j u3 and u1 + j u3.
    const Quad minus_j = {_mm_add_ps(u1.re, u3.im), _mm_sub_ps(u1.im, u3.re)};
    const Quad plus_j = {_mm_sub_ps(u1.re, u3.im), _mm_add_ps(u1.im, u3.re)};
    x1 = kInverse ? plus_j : minus_j;
    x3 = kInverse ? minus_j : plus_j;
}

// One block of a radix-4 section: re and im of w^k, w^2k, w^3k for four
// consecutive k, each spread over the lanes.
inline Quad twiddle_at(const float* block, int which) {
    return {_mm_load_ps(block + 8 * which), _mm_load_ps(block + 8 * which + 4)};
}

// Radix-4 butterflies of four consecutive k: a, b, c, d are the quarters.
template <bool kInverse>
inline void radix4(Quad& a, Quad& b, Quad& c, Quad& d, const float* block) {
    const Quad w1 = twiddle_at(block, 0), w2 = twiddle_at(block, 1), w3 = twiddle_at(block, 2);
    b = twiddle<kInverse>(b, w2.re, w2.im);
    c = twiddle<kInverse>(c, w1.re, w1.im);
    d = twiddle<kInverse>(d, w3.re, w3.im);
    dft4<kInverse>(a, b, c, d);
}

// W8^k = exp(-j 2 pi k / 8) for k = 0 to 3. The diagonal is 0x3F3504F4, one
// unit above the float nearest sqrt(1/2): the value these transforms have
// always used, kept so their results do not change.
constexpr uint32_t kW8Re[4] = {0x3F800000u, 0x3F3504F4u, 0x00000000u, 0xBF3504F4u};
constexpr uint32_t kW8Im[4] = {0x00000000u, 0xBF3504F4u, 0xBF800000u, 0xBF3504F4u};

inline __m128 bits4(const uint32_t (&bits)[4]) {
    return _mm_castsi128_ps(_mm_setr_epi32(static_cast<int32_t>(bits[0]), static_cast<int32_t>(bits[1]),
                                           static_cast<int32_t>(bits[2]), static_cast<int32_t>(bits[3])));
}

// The 8-point combination of two 4-point DFTs P and Q (lanes k = 0 to 3):
// t = Q[k] W8^k, then P + t (points 0-3) and P - t (points 4-7).
template <bool kInverse>
inline void combine8(Quad& p, Quad& q) {
    const Quad t = twiddle<kInverse>(q, bits4(kW8Re), bits4(kW8Im));
    q = sub(p, t);
    p = add(p, t);
}

// Lanes to groups: four side-by-side values per register become one
// register per lane.
inline void transpose(Quad& x0, Quad& x1, Quad& x2, Quad& x3) {
    _MM_TRANSPOSE4_PS(x0.re, x1.re, x2.re, x3.re);
    _MM_TRANSPOSE4_PS(x0.im, x1.im, x2.im, x3.im);
}

// A group of the blocked layout (16-byte aligned).
inline Quad load_group(const float* p) { return {_mm_load_ps(p), _mm_load_ps(p + 4)}; }
inline void store_group(float* p, Quad x) {
    _mm_store_ps(p, x.re);
    _mm_store_ps(p + 4, x.im);
}

// A group written back as four interleaved points, or left blocked.
template <bool kInterleaved, bool kAligned>
inline void store_result(float* p, Quad x) {
    __m128 lo = x.re, hi = x.im;
    if (kInterleaved) {
        lo = _mm_unpacklo_ps(x.re, x.im);
        hi = _mm_unpackhi_ps(x.re, x.im);
    }
    if (kAligned) {
        _mm_store_ps(p, lo);
        _mm_store_ps(p + 4, hi);
    } else {
        _mm_storeu_ps(p, lo);
        _mm_storeu_ps(p + 4, hi);
    }
}

template <bool kAligned>
inline __m128 load_pair(const float* p) {
    return kAligned ? _mm_load_ps(p) : _mm_loadu_ps(p);
}

// Two single points (8 bytes each, any alignment) in one register.
inline __m128 load_two_points(const float* a, const float* b) {
    const __m128 lo = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(a)));
    return _mm_loadh_pi(lo, reinterpret_cast<const __m64*>(b));
}

// Real and imaginary lanes of four points held as two interleaved pairs
// (a0, a1) and (b0, b1): lanes a0, a1, b0, b1.
inline Quad deinterleave(__m128 a, __m128 b) {
    return {_mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)), _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1))};
}

inline void store_point(float* p, __m128 v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_castps_si128(v)); }

}  // namespace

ZEL32_TARGET_END
