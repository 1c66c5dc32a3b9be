// Independent references for the half-precision kernels: integer rounding
// of exact magnitudes and double-precision decoding, plus the processor's
// own conversion instructions where it has them (used as a second opinion,
// never inside the library).
#pragma once

#include <immintrin.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include "support/bits.h"

namespace zel32::test::half_ref {

using zel32::test::bits_of;
using zel32::test::float_of;

// The rounding control a float operation runs under.
enum Rc { RC_NEAREST, RC_DOWN, RC_UP, RC_ZERO };

inline Rc rc_of_mxcsr(uint32_t csr) { return static_cast<Rc>((csr >> 13) & 3); }

// m * 2^-shift rounded to an integer (m, the result: magnitudes): to nearest
// with ties to even, down (toward zero) or up.
inline uint64_t shift_round(uint64_t m, int shift, Rc rc) {
    if (shift <= 0) return m << -shift;
    if (shift >= 64) {
        // Below 2^-63 of one unit: not even half of one.
        return (rc == RC_UP && m != 0) ? 1 : 0;
    }
    const uint64_t q = m >> shift;
    const uint64_t rem = m & ((uint64_t(1) << shift) - 1);
    const uint64_t half = uint64_t(1) << (shift - 1);
    switch (rc) {
        case RC_NEAREST: return (rem > half || (rem == half && (q & 1))) ? q + 1 : q;
        case RC_UP: return rem != 0 ? q + 1 : q;
        default: return q;
    }
}

inline int floor_log2(uint64_t m) { return 63 - __builtin_clzll(m); }

// The binary16 word for +-m * 2^e (m > 0) rounded once, nearest even or
// toward zero; past the largest finite value: infinity or 65504.
inline uint16_t encode(bool negative, uint64_t m, int e, bool nearest) {
    const int top = floor_log2(m) + e;      // value in [2^top, 2^(top+1))
    const int q = top < -14 ? -24 : top - 10;  // exponent of the result's unit
    const uint64_t n = shift_round(m, q - e, nearest ? RC_NEAREST : RC_ZERO);
    // n units of 2^q; n = 2048 carries into the next exponent by itself.
    int64_t word = (int64_t(q) + 25) * 1024 + int64_t(n) - 1024;
    if (word >= 0x7C00) word = nearest ? 0x7C00 : 0x7BFF;
    return static_cast<uint16_t>(word | (negative ? 0x8000 : 0));
}

inline uint16_t int16_to_half(int16_t v, bool nearest) {
    if (v == 0) return 0;
    return encode(v < 0, static_cast<uint64_t>(v < 0 ? -int32_t(v) : int32_t(v)), 0, nearest);
}

struct FloatParts {
    bool negative;
    uint32_t exponent;  // biased field
    uint32_t fraction;
};
inline FloatParts parts(uint32_t b) { return {(b >> 31) != 0, (b >> 23) & 0xFF, b & 0x7FFFFF}; }

// The NaN words of the two forms: the rounding form gives the largest
// pattern, the truncating form a quiet NaN with the top fraction bits.
inline uint16_t nan_word(uint32_t b, bool nearest) {
    const uint16_t s = (b >> 31) ? 0x8000 : 0;
    return nearest ? uint16_t(s | 0x7FFF) : uint16_t(s | 0x7E00 | ((b >> 13) & 0x1FF));
}

// Float to binary16 with one rounding (the conversion as the standard
// defines it), NaNs as the kernel forms give them.
inline uint16_t float_to_half_once(uint32_t b, bool nearest) {
    const FloatParts p = parts(b);
    const uint16_t s = p.negative ? 0x8000 : 0;
    if (p.exponent == 0xFF) return p.fraction ? nan_word(b, nearest) : uint16_t(s | 0x7C00);
    if (p.exponent == 0 && p.fraction == 0) return s;
    const uint64_t m = p.exponent ? (p.fraction | 0x800000u) : p.fraction;
    const int e = p.exponent ? int(p.exponent) - 150 : -149;
    return encode(p.negative, m, e, nearest);
}

// True for the magnitudes below 2^-14 (the half subnormal range and the
// values that round into 0x0400), where the kernel rounds twice.
inline bool below_half_normal(uint32_t b) { return (b & 0x7FFFFFFF) < 0x38800000u; }

// The kernel's result for a float: one rounding from 2^-14 up; below, the
// multiply first rounds the magnitude to a multiple of 2^-37 by the
// caller's rounding control (or to 0 under flush-to-zero), and that is then
// rounded to a multiple of 2^-24, nearest even or toward zero.
inline uint16_t float_to_half(uint32_t b, bool nearest, Rc rc = RC_NEAREST, bool flush_to_zero = false,
                              bool denormals_are_zero = false) {
    if (!below_half_normal(b)) return float_to_half_once(b, nearest);
    const FloatParts p = parts(b);
    const uint16_t s = p.negative ? 0x8000 : 0;
    if (flush_to_zero || (denormals_are_zero && p.exponent == 0)) return s;
    if (p.exponent == 0 && p.fraction == 0) return s;
    const uint64_t m = p.exponent ? (p.fraction | 0x800000u) : p.fraction;
    const int e = p.exponent ? int(p.exponent) - 150 : -149;
    // Toward zero and down act alike: the multiply sees the magnitude.
    const uint64_t k = shift_round(m, -37 - e, rc == RC_UP ? RC_UP : (rc == RC_NEAREST ? RC_NEAREST : RC_ZERO));
    return static_cast<uint16_t>(s | shift_round(k, 13, nearest ? RC_NEAREST : RC_ZERO));
}

// The exact value of a finite half.
inline double half_value(uint16_t h) {
    const int e = (h >> 10) & 31, f = h & 1023;
    const double v = e == 0 ? std::ldexp(double(f), -24) : std::ldexp(double(1024 + f), e - 25);
    return (h & 0x8000) ? -v : v;
}

inline bool half_is_nan(uint16_t h) { return (h & 0x7FFF) > 0x7C00; }
inline bool half_is_infinite(uint16_t h) { return (h & 0x7FFF) == 0x7C00; }

inline uint32_t half_to_float(uint16_t h, bool denormals_are_zero = false) {
    const uint32_t s = uint32_t(h & 0x8000) << 16;
    if (half_is_infinite(h)) return s | 0x7F800000u;
    if (half_is_nan(h)) return s | 0x7FC00000u | (uint32_t(h & 0x3FF) << 13);
    if ((h & 0x7C00) == 0 && denormals_are_zero) return s;
    return s | (bits_of(static_cast<float>(half_value(h))) & 0x7FFFFFFF);
}

// Integer conversion of a double by a rounding control.
inline double round_by(double v, Rc rc) {
    switch (rc) {
        case RC_DOWN: return std::floor(v);
        case RC_UP: return std::ceil(v);
        case RC_ZERO: return std::trunc(v);
        default: {
            const double r = std::floor(v);
            const double d = v - r;
            return (d > 0.5 || (d == 0.5 && std::fmod(r, 2.0) != 0)) ? r + 1 : r;
        }
    }
}

// value(h) * 2^-scale to int16: nearest by rc, else truncated; saturated;
// a NaN gives 0.
inline int16_t half_to_int16(uint16_t h, bool nearest, int scale, Rc rc = RC_NEAREST) {
    if (half_is_nan(h)) return 0;
    if (half_is_infinite(h)) return (h & 0x8000) ? -32768 : 32767;
    // Beyond +-200 nothing changes: every non-zero value saturates, or every
    // finite one is far below 1/2.
    const int clamped = scale < -200 ? -200 : (scale > 200 ? 200 : scale);
    const double r = round_by(std::ldexp(half_value(h), -clamped), nearest ? rc : RC_ZERO);
    if (r >= 32767) return 32767;
    if (r <= -32768) return -32768;
    return static_cast<int16_t>(r);
}

// The processor's own binary16 instructions, when it has them and the
// system saves the vector state they need.
inline bool hardware_half_available() {
    return __builtin_cpu_supports("avx") && __builtin_cpu_supports("f16c");
}

__attribute__((target("f16c"))) inline void hardware_float_to_half4(const float* in, uint16_t* out, bool nearest) {
    const __m128 v = _mm_loadu_ps(in);
    const __m128i r = nearest ? _mm_cvtps_ph(v, _MM_FROUND_TO_NEAREST_INT) : _mm_cvtps_ph(v, _MM_FROUND_TO_ZERO);
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), r);
}

__attribute__((target("f16c"))) inline void hardware_half_to_float4(const uint16_t* in, float* out) {
    _mm_storeu_ps(out, _mm_cvtph_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(in))));
}

}  // namespace zel32::test::half_ref
