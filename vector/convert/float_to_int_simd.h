// Float-to-int32 body of one SIMD path. Defines float_to_int32_kernel and the loop pieces of the SSE2 path's
// half-away kernel. From SSE3 on a source that is neither 16- nor 8-byte
// aligned is read with lddqu; before, every misaligned source with
// unaligned loads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/address.h"
#include "common/args.h"
#include "common/target.h"
#include "vector/convert/float_to_int.h"
#include "vector/convert/float_to_int_shared.h"

ZEL32_TARGET_BEGIN

#if ZEL32_TARGET_ID == ZEL32_TARGET_ID_sse2
// The scale factor of every SIMD path, built once here.
__m128 pow2_scale_factor(int32_t scale) {
    const __m128 step = _mm_set_ss(scale > 0 ? 0.5f : 2.0f);
    const uint32_t steps = scale > 0 ? uint32_t(scale) : 0u - uint32_t(scale);
    __m128 v = _mm_set_ss(1.0f);
    for (uint32_t i = 0; i < steps; ++i) {
        const __m128 next = _mm_mul_ss(v, step);
        if (_mm_cvtsi128_si32(_mm_castps_si128(next)) == _mm_cvtsi128_si32(_mm_castps_si128(v))) break;
        v = next;
    }
    return _mm_shuffle_ps(v, v, 0);
}
#endif

namespace {


// int32_overflow_fix: the conversion gives 0x80000000 for every value outside
// the int32 range and for NaNs. Where the converted value's bits, as a signed
// integer, exceed those of 2147483520.0 (the largest float below 2^31: so
// 2^31 and above, +infinity and NaNs with the sign clear) that becomes
// 0x7fffffff; negative values keep 0x80000000.
inline __m128i int32_overflow_fix(__m128i r, __m128 converted) {
    return _mm_xor_si128(r, _mm_cmpgt_epi32(_mm_castps_si128(converted), _mm_set1_epi32(0x4effffff)));
}

inline __m128 load_a(const unsigned char* p) { return _mm_load_ps(reinterpret_cast<const float*>(p)); }
inline __m128 load_u(const unsigned char* p) { return _mm_loadu_ps(reinterpret_cast<const float*>(p)); }
inline void store_a(unsigned char* p, __m128i v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }
inline void store_u(unsigned char* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }

// Blocks of 8 (two vectors); both loads come before the stores, so a call
// in place reads every source before overwriting it.
template <class Load, class Store, class Op>
inline int convert_blocks(const unsigned char*& s, unsigned char*& d, int count, Load load, Store store, Op op) {
    for (; count >= 8; count -= 8, s += 32, d += 32) {
        const __m128 a = load(s), b = load(s + 16);
        store(d, op(a));
        store(d + 16, op(b));
    }
    return count;
}

// The loop of both kernels: one by one while dst has bit 2 or 3 set (a dst
// that is not 4-byte aligned stays unaligned), blocks of 8, then 4, 2 and 1.
// op converts four lanes; single elements go through it in lane 0.
template <class Op>
void convert_loop(const float* src, int32_t* dst, int count, Op op) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(src);
    unsigned char* d = reinterpret_cast<unsigned char*>(dst);
    auto one = [&] {
        int32_t x;
        std::memcpy(&x, s, 4);
        const int32_t r = _mm_cvtsi128_si32(op(_mm_castsi128_ps(_mm_cvtsi32_si128(x))));
        std::memcpy(d, &r, 4);
    };
    for (; (reinterpret_cast<uintptr_t>(d) & 12) != 0; s += 4, d += 4) {
        one();
        if (--count == 0) return;
    }
    if (!is_aligned<16>(d)) {
        count = convert_blocks(s, d, count, load_u, store_u, op);
    } else if (is_aligned<16>(s)) {
        count = convert_blocks(s, d, count, load_a, store_a, op);
#if defined(__SSE3__)
    } else if (!is_aligned<8>(s)) {
        count = convert_blocks(s, d, count, [](const unsigned char* p) {
            return _mm_castsi128_ps(_mm_lddqu_si128(reinterpret_cast<const __m128i*>(p)));
        }, store_a, op);
#endif
    } else {
        count = convert_blocks(s, d, count, load_u, store_a, op);
    }
    if (count >= 4) {
        const __m128 x = load_u(s);
        store_u(d, op(x));
        count -= 4, s += 16, d += 16;
    }
    if (count >= 2) {
        const __m128 x = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s)));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d), op(x));
        count -= 2, s += 8, d += 8;
    }
    if (count > 0) one();
}

template <bool Nearest, bool Scaled>
void convert_single_factor(const float* src, int32_t* dst, int count, __m128 factor) {
    convert_loop(src, dst, count, [factor](__m128 x) {
        const __m128 p = Scaled ? _mm_mul_ps(x, factor) : x;
        const __m128i r = Nearest ? _mm_cvtps_epi32(p) : _mm_cvttps_epi32(p);
        return nan_to_zero_pass(int32_overflow_fix(r, p), x);
    });
}

// |p| + 0.5 rounded toward zero (the kernel runs under that rounding) makes
// exact halves go away from zero, keeps 0.49999997 below 1 and passes every
// |p| >= 2^23 unchanged, so truncating it rounds half away for every float.
template <bool Scaled>
void convert_half_away(const float* src, int32_t* dst, int count, __m128 factor) {
    convert_loop(src, dst, count, [factor](__m128 x) {
        const __m128 p = Scaled ? _mm_mul_ps(x, factor) : x;
        const __m128 sign = _mm_and_ps(p, _mm_castsi128_ps(_mm_set1_epi32(int32_t(0x80000000u))));
        const __m128 y = _mm_xor_ps(_mm_add_ps(_mm_xor_ps(p, sign), _mm_set1_ps(0.5f)), sign);
        return int32_overflow_fix(_mm_cvttps_epi32(y), y);
    });
}

enum class Rounding { toward_zero, nearest_even, half_away };

// Scales without a float factor: p = x * 2^-scale in double, exact for every
// result that matters, then rounded by the mode (nearest and half away under
// the rounding the guard set) and saturated as the float path saturates. A
// zero source gives 0 and an infinite one saturates whatever the scale.
template <Rounding R>
void convert_double_factor(const float* src, int32_t* dst, int count, int32_t scale) {
    const __m128d factor = pow2_factor_double(scale);
    const unsigned char* s = reinterpret_cast<const unsigned char*>(src);
    unsigned char* d = reinterpret_cast<unsigned char*>(dst);
    for (; count > 0; --count, s += 4, d += 4) {
        int32_t bits;
        std::memcpy(&bits, s, 4);
        const __m128 x = _mm_castsi128_ps(_mm_cvtsi32_si128(bits));
        __m128d p = _mm_mul_sd(_mm_cvtss_sd(_mm_setzero_pd(), x), factor);
        if (R == Rounding::half_away) {
            const __m128d sign = _mm_and_pd(p, _mm_set_sd(-0.0));
            p = _mm_xor_pd(_mm_add_sd(_mm_xor_pd(p, sign), _mm_set_sd(0.5)), sign);
        }
        int32_t r = R == Rounding::nearest_even ? _mm_cvtsd_si32(p) : _mm_cvttsd_si32(p);
        int64_t pbits;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(&pbits), _mm_castpd_si128(p));
        if (pbits > int64_t(0x41DFFFFFFFFFFFFFull)) r = INT32_MAX;  // 2^31 and above, +inf, +NaN
        r = _mm_cvtsi128_si32(
            R == Rounding::half_away ? _mm_cvtsi32_si128(r) : nan_to_zero_pass(_mm_cvtsi32_si128(r), x));
        std::memcpy(d, &r, 4);
    }
}

// Builds the factor under the caller's MXCSR, before the guard switches the
// rounding; scale 0 multiplies by nothing.
inline __m128 single_factor(int32_t scale) {
    return scale != 0 && scale_has_single_factor(scale) ? pow2_scale_factor(scale) : _mm_setzero_ps();
}

}  // namespace

void float_to_int32_kernel(const float* src, int32_t* dst, int count, int nearest, int scale) {
    const uint32_t saved = mxcsr_guard_enter();
    const __m128 factor = single_factor(scale);
    if (nearest != 0) mxcsr_guard_round(saved, kMxcsrRoundNearest);
    if (!scale_has_single_factor(scale)) {
        if (nearest != 0) {
            convert_double_factor<Rounding::nearest_even>(src, dst, count, scale);
        } else {
            convert_double_factor<Rounding::toward_zero>(src, dst, count, scale);
        }
    } else if (scale == 0) {
        if (nearest != 0) {
            convert_single_factor<true, false>(src, dst, count, factor);
        } else {
            convert_single_factor<false, false>(src, dst, count, factor);
        }
    } else if (nearest != 0) {
        convert_single_factor<true, true>(src, dst, count, factor);
    } else {
        convert_single_factor<false, true>(src, dst, count, factor);
    }
    mxcsr_guard_leave(saved);
}

#if ZEL32_TARGET_ID == ZEL32_TARGET_ID_sse2
// The half-away kernel of every SIMD path, built once here.
void float_to_int32_half_away_kernel(const float* src, int32_t* dst, int count, int scale) {
    const uint32_t saved = mxcsr_guard_enter();
    const __m128 factor = single_factor(scale);
    mxcsr_guard_round(saved, kMxcsrRoundTowardZero);
    if (!scale_has_single_factor(scale)) {
        convert_double_factor<Rounding::half_away>(src, dst, count, scale);
    } else if (scale == 0) {
        convert_half_away<false>(src, dst, count, factor);
    } else {
        convert_half_away<true>(src, dst, count, factor);
    }
    mxcsr_guard_leave(saved);
}
#endif

ZEL32_TARGET_END
