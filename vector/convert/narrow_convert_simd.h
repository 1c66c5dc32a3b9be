// Narrow conversions, the body shared by every SIMD path: element
// operations, loop shapes and the kernel frame. Each path's kernels
// (vector/convert/narrow_convert_kernels.h) choose their loop shape (head,
// block loads), with the prefetch distances of the path's kTuning row.
// Everything here is local to the including object.
//
// A kernel reads its factor under the caller's MXCSR, then switches the
// rounding if its form needs that, converts, and restores by mxcsr_guard.
// Each block is loaded whole before its results are stored and the NaN
// zeroing reads the block's own source lanes, so converting into the start
// of the source array (dst == src) works like separate arrays.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "common/address.h"
#include "common/element_access.h"
#include "common/lane_helpers.h"
#include "common/target.h"
#include "vector/convert/float_to_int_shared.h"
#include "vector/convert/narrow_convert.h"
#include "vector/copy_convert_target.h"

ZEL32_TARGET_BEGIN

namespace {

template <Load L>
inline __m128 float_block(const unsigned char* p) { return _mm_castsi128_ps(load16<L>(p)); }
template <Load L>
inline __m128d double_block(const unsigned char* p) { return _mm_castsi128_pd(load16<L>(p)); }
inline void prefetch(const unsigned char* p) { _mm_prefetch(reinterpret_cast<const char*>(p), _MM_HINT_T0); }

// ---- Scaling: p = x * 2^-scale ----
// scale 0 multiplies by nothing; scales with a float factor use it (for the
// double kernels widened to double); elsewhere that factor would be 0 or
// infinite and turn zeros and infinities into NaNs, so the product is formed
// exactly in double instead.
struct NoScaling {
    __m128 operator()(__m128 x) const { return x; }
    __m128d operator()(__m128d x) const { return x; }
};

struct FloatFactor {
    __m128 f;
    __m128 operator()(__m128 x) const { return _mm_mul_ps(x, f); }
};

// A float times 2^-scale is a float wherever the result can matter (a
// smaller one converts to 0, a larger one saturates), so the exact double
// product is rounded back to float for the float kernels' element step.
struct ExactFloatScaling {
    __m128d f;
    __m128 operator()(__m128 x) const {
        const __m128 lo = _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtps_pd(x), f));
        const __m128 hi = _mm_cvtpd_ps(_mm_mul_pd(_mm_cvtps_pd(_mm_movehl_ps(x, x)), f));
        return _mm_movelh_ps(lo, hi);
    }
};

struct WidenedFactor {
    __m128d f;
    __m128d operator()(__m128d x) const { return _mm_mul_pd(x, f); }
};

// Doubles span a wider range than one double power of two can bridge: two
// factors of up to 2^600 each, of one sign. Both steps are exact unless the
// first already leaves the double range, and then so does the result
// (toward 0, or beyond the int32 range). Scales beyond 1200 either way
// stop there: a nonzero double times 2^-1200 is far below one half, times
// 2^1200 far above the int32 range.
struct ExactDoubleScaling {
    __m128d f1, f2;
    __m128d operator()(__m128d x) const { return _mm_mul_pd(_mm_mul_pd(x, f1), f2); }
};

inline __m128d both_lanes(__m128d low) { return _mm_unpacklo_pd(low, low); }

// Calls run(scaling) for src's element type; the factor is built here,
// under the MXCSR the caller had.
template <class In, class Run>
inline void with_scaling(int32_t scale, Run run) {
    if (scale == 0) {
        run(NoScaling{});
    } else if (scale_has_single_factor(scale)) {
        if constexpr (std::is_same_v<In, float>) {
            run(FloatFactor{pow2_scale_factor(scale)});
        } else {
            run(WidenedFactor{_mm_cvtps_pd(pow2_scale_factor(scale))});
        }
    } else if constexpr (std::is_same_v<In, float>) {
        run(ExactFloatScaling{both_lanes(pow2_factor_double(scale))});
    } else {
        const int32_t s = scale > 1200 ? 1200 : scale < -1200 ? -1200 : scale;
        const int32_t first = s > 600 ? 600 : s < -600 ? -600 : s;
        run(ExactDoubleScaling{both_lanes(pow2_factor_double(first)), both_lanes(pow2_factor_double(s - first))});
    }
}

// ---- Element operations ----
enum class Form { truncate, nearest, half_away };

// The float targets: the clamp before the conversion (its bound the second
// operand, so a NaN becomes the bound), the packs after it, whether the
// truncating/nearest form zeroes NaNs, and whether the half-away add works
// on the magnitude.
//
// Bytes go through int16 by signed saturation, then signed to int8 or, for
// uint8, unsigned (every negative gives 0).
template <bool Unsigned>
struct ToByte {
    using Out = std::conditional_t<Unsigned, uint8_t, int8_t>;
    static constexpr bool kNanPass = true, kMagnitude = !Unsigned;
    static __m128 clamp(__m128 p) { return _mm_min_ps(p, _mm_set1_ps(Unsigned ? 255.0f : 127.0f)); }
    static __m128i pack(__m128i a, __m128i b) {
        const __m128i w = _mm_packs_epi32(a, b);
        return Unsigned ? _mm_packus_epi16(w, w) : _mm_packs_epi16(w, w);
    }
};

struct ToInt16 {
    using Out = int16_t;
    static constexpr bool kNanPass = true, kMagnitude = true;
    static __m128 clamp(__m128 p) { return _mm_min_ps(p, _mm_set1_ps(32767.0f)); }
    static __m128i pack(__m128i a, __m128i b) { return _mm_packs_epi32(a, b); }
};

// 0..65535 through the signed pack: biased down by 32768 before it and back
// after it. A NaN and -0.0 already become +0.0 at the clamp; 2^31 and above
// convert to 0x80000000, which the bias wraps to a large positive value.
struct ToUint16 {
    using Out = uint16_t;
    static constexpr bool kNanPass = false, kMagnitude = false;
    static __m128 clamp(__m128 p) { return _mm_max_ps(p, _mm_setzero_ps()); }
    static __m128i pack(__m128i a, __m128i b) {
        const __m128i bias = _mm_set1_epi32(-32768);
        return _mm_xor_si128(_mm_packs_epi32(_mm_add_epi32(a, bias), _mm_add_epi32(b, bias)), _mm_set1_epi16(-32768));
    }
};

// Four float lanes to int32 lanes by the form. The half-away add of the
// largest float below one half, rounded by the caller's MXCSR, sends exact
// halves away from zero under round to nearest or up (toward zero or down
// it sends them toward zero) and keeps 0.49999997 at 0; every |c| >= 2^23
// saturates anyway.
template <class Target, Form F, class Scaling>
struct FloatConvert {
    using Out = typename Target::Out;
    Scaling scaling;

    __m128i lanes(__m128 x) const {
        const __m128 c = Target::clamp(scaling(x));
        if constexpr (F == Form::half_away) {
            const __m128 half = _mm_castsi128_ps(_mm_set1_epi32(0x3effffff));
            if constexpr (Target::kMagnitude) {
                const __m128 sign = _mm_and_ps(c, _mm_castsi128_ps(_mm_set1_epi32(int32_t(0x80000000u))));
                return _mm_cvttps_epi32(_mm_xor_ps(_mm_add_ps(_mm_xor_ps(c, sign), half), sign));
            } else {
                return _mm_cvttps_epi32(_mm_add_ps(c, half));
            }
        } else {
            const __m128i r = F == Form::nearest ? _mm_cvtps_epi32(c) : _mm_cvttps_epi32(c);
            if constexpr (Target::kNanPass) return nan_to_zero_pass(r, x);
            return r;
        }
    }
    // Eight floats to eight packed results.
    __m128i operator()(__m128 a, __m128 b) const { return Target::pack(lanes(a), lanes(b)); }
};

// Two double lanes to int32 lanes 0 and 1, clamped at 2147483647.0 (below
// -2^31 the conversion itself gives 0x80000000). Half away adds 0.5 to the
// magnitude under the caller's rounding, exact for every half; a magnitude
// below one half gives 0, since the add alone would round 0.49999999999999994
// up to 1.
template <Form F, class Scaling>
struct DoubleConvert {
    using Out = int32_t;
    Scaling scaling;

    __m128i lanes(__m128d x) const {
        const __m128d c = _mm_min_pd(scaling(x), _mm_set1_pd(2147483647.0));
        if constexpr (F == Form::half_away) {
            const __m128d sign = _mm_and_pd(c, _mm_set1_pd(-0.0));
            const __m128d magnitude = _mm_xor_pd(c, sign);
            const __m128d half = _mm_set1_pd(0.5);
            const __m128d rounded = _mm_and_pd(_mm_add_pd(magnitude, half), _mm_cmpge_pd(magnitude, half));
            return _mm_cvttpd_epi32(_mm_xor_pd(rounded, sign));
        } else {
            return nan_to_zero_pass(F == Form::nearest ? _mm_cvtpd_epi32(c) : _mm_cvttpd_epi32(c), x);
        }
    }
    // Four doubles to four int32.
    __m128i operator()(__m128d a, __m128d b) const { return _mm_unpacklo_epi64(lanes(a), lanes(b)); }
};

// ---- Loop pieces for float sources ----
// Single elements and the tail go through the block operation with zeros
// in the unused lanes; a zero raises no flag at any step.
template <class Conv>
inline void float_one(const unsigned char* s, unsigned char* d, const Conv& conv) {
    put_low<sizeof(typename Conv::Out)>(d, conv(_mm_castsi128_ps(load_low<4>(s)), _mm_setzero_ps()));
}

// One element at a time while the source (OnSource) or destination address
// has any of the bits set; false when count ran out first.
template <bool OnSource, uintptr_t Bits, class Conv>
inline bool float_head(const unsigned char*& s, unsigned char*& d, int& n, const Conv& conv) {
    for (; (address_of(OnSource ? s : d) & Bits) != 0; s += 4, d += sizeof(typename Conv::Out)) {
        float_one(s, d, conv);
        if (--n == 0) return false;
    }
    return true;
}

// Blocks of 8 (Width 8) or 16 elements while that many remain, prefetching
// the source Ahead bytes ahead (0: none). A 16-element block needs an
// aligned destination for its two 16-byte stores.
template <int Width, Load L, bool AlignedStore, int Ahead, class Conv>
inline int float_blocks(const unsigned char*& s, unsigned char*& d, int n, const Conv& conv) {
    constexpr size_t out = 8 * sizeof(typename Conv::Out);
    for (; n >= Width; n -= Width, s += 4 * Width, d += Width * sizeof(typename Conv::Out)) {
        if constexpr (Ahead > 0) prefetch(s + Ahead);
        const __m128 a = float_block<L>(s), b = float_block<L>(s + 16);
        if constexpr (Width == 16) {
            const __m128 c = float_block<L>(s + 32), e = float_block<L>(s + 48);
            put_low<out, AlignedStore>(d, conv(a, b));
            put_low<out, AlignedStore>(d + out, conv(c, e));
        } else {
            put_low<out, AlignedStore>(d, conv(a, b));
        }
    }
    return n;
}

// The last 0 to 7 elements: 4, then 2, then 1.
template <class Conv>
inline void float_tail(const unsigned char* s, unsigned char* d, int n, const Conv& conv) {
    constexpr size_t out = sizeof(typename Conv::Out);
    if (n >= 4) {
        put_low<4 * out>(d, conv(float_block<Load::plain>(s), _mm_setzero_ps()));
        n -= 4, s += 16, d += 4 * out;
    }
    if (n >= 2) {
        put_low<2 * out>(d, conv(_mm_castsi128_ps(load_low<8>(s)), _mm_setzero_ps()));
        n -= 2, s += 8, d += 2 * out;
    }
    if (n > 0) float_one(s, d, conv);
}

// ---- Loop shapes ----
// Byte results: one element at a time up to a 16-byte aligned source, then
// blocks of 8 with one 8-byte store each.
template <int Ahead>
struct ByteLoop {
    template <class Conv>
    void operator()(const float* src, typename Conv::Out* dst, int n, const Conv& conv) const {
        const unsigned char* s = bytes_of(src);
        unsigned char* d = bytes_of(dst);
        if (!float_head<true, 12>(s, d, n, conv)) return;
        n = is_aligned<16>(s) ? float_blocks<8, Load::aligned, false, Ahead>(s, d, n, conv)
                              : float_blocks<8, Load::plain, false, Ahead>(s, d, n, conv);
        float_tail(s, d, n, conv);
    }
};

// 16-bit results in blocks of 8 after a head that aligns the source
// (OnSource) or the destination. DestFirst: aligned accesses only where
// both arrays are aligned, aligned stores wherever the destination is;
// otherwise the source decides the loads and aligned stores need both.
template <bool OnSource, bool DestFirst>
struct WordLoop {
    template <class Conv>
    void operator()(const float* src, typename Conv::Out* dst, int n, const Conv& conv) const {
        const unsigned char* s = bytes_of(src);
        unsigned char* d = bytes_of(dst);
        if (!(OnSource ? float_head<true, 12>(s, d, n, conv) : float_head<false, 14>(s, d, n, conv))) return;
        const bool s16 = is_aligned<16>(s), d16 = is_aligned<16>(d);
        if (s16 && d16) {
            n = float_blocks<8, Load::aligned, true, 0>(s, d, n, conv);
        } else if (DestFirst ? d16 : s16) {
            n = DestFirst ? float_blocks<8, Load::plain, true, 0>(s, d, n, conv)
                          : float_blocks<8, Load::aligned, false, 0>(s, d, n, conv);
        } else {
            n = float_blocks<8, Load::plain, false, 0>(s, d, n, conv);
        }
        float_tail(s, d, n, conv);
    }
};

// 16-bit results with the destination aligned first and, where the source
// is aligned too, blocks of 16 (prefetching 128 bytes ahead) and one of 8;
// other sources in blocks of 8 with unaligned loads when 8-byte aligned and
// the path's split load otherwise. Blocks of 8 prefetch Ahead bytes ahead.
template <int Ahead>
struct WideWordLoop {
    template <class Conv>
    void operator()(const float* src, typename Conv::Out* dst, int n, const Conv& conv) const {
        const unsigned char* s = bytes_of(src);
        unsigned char* d = bytes_of(dst);
        if (!float_head<false, 14>(s, d, n, conv)) return;
        if (!is_aligned<16>(d)) {
            n = float_blocks<8, Load::plain, false, Ahead>(s, d, n, conv);
        } else if (is_aligned<16>(s)) {
            n = float_blocks<16, Load::aligned, true, 128>(s, d, n, conv);
            n = float_blocks<8, Load::aligned, true, Ahead>(s, d, n, conv);
        } else if (is_aligned<8>(s)) {
            n = float_blocks<8, Load::plain, true, Ahead>(s, d, n, conv);
        } else {
            n = float_blocks<8, Load::split, true, Ahead>(s, d, n, conv);
        }
        float_tail(s, d, n, conv);
    }
};

// Double sources: one element when the destination is 4 mod 8, blocks of 4
// (two 16-byte loads, two 8-byte stores), then 2 and 1.
struct DoubleLoop {
    template <class Conv>
    void operator()(const double* src, int32_t* dst, int n, const Conv& conv) const {
        const unsigned char* s = bytes_of(src);
        unsigned char* d = bytes_of(dst);
        const __m128d zero = _mm_setzero_pd();
        if ((address_of(d) & 4) != 0) {
            put_low<4>(d, conv(_mm_castsi128_pd(load_low<8>(s)), zero));
            if (--n == 0) return;
            s += 8, d += 4;
        }
        const auto blocks = [&](auto load) {
            for (; n >= 4; n -= 4, s += 32, d += 16) {
                const __m128i r = conv(load(s), load(s + 16));
                put_low<8>(d, r);
                put_low<8>(d + 8, _mm_unpackhi_epi64(r, r));
            }
        };
        if (is_aligned<16>(s)) {
            blocks(double_block<Load::aligned>);
        } else {
            blocks(double_block<Load::plain>);
        }
        if (n >= 2) {
            put_low<8>(d, conv(double_block<Load::plain>(s), zero));
            n -= 2, s += 16, d += 8;
        }
        if (n > 0) put_low<4>(d, conv(_mm_castsi128_pd(load_low<8>(s)), zero));
    }
};

// ---- Kernel frames ----
// Truncating (nearest 0, under any rounding) or nearest even (the guard
// switches to it where the caller's rounding differs).
template <class Target, class In, class Shape>
inline void rounding_kernel(const In* src, typename Target::Out* dst, int count, int nearest, int32_t scale,
                            Shape shape) {
    const uint32_t saved = mxcsr_guard_enter();
    with_scaling<In>(scale, [&](auto scaling) {
        using S = decltype(scaling);
        if (nearest != 0) {
            mxcsr_guard_round(saved, kMxcsrRoundNearest);
            shape(src, dst, count, typename Target::template Convert<Form::nearest, S>{scaling});
        } else {
            shape(src, dst, count, typename Target::template Convert<Form::truncate, S>{scaling});
        }
    });
    mxcsr_guard_leave(saved);
}

// Half away from zero under the caller's rounding: MXCSR is only read
// before the loop, and restored after it by the guard's rule.
template <class Target, class In, class Shape>
inline void half_away_kernel(const In* src, typename Target::Out* dst, int count, int32_t scale, Shape shape) {
    const uint32_t saved = mxcsr_guard_enter();
    with_scaling<In>(scale, [&](auto scaling) {
        shape(src, dst, count, typename Target::template Convert<Form::half_away, decltype(scaling)>{scaling});
    });
    mxcsr_guard_leave(saved);
}

// Each target names its element operation for the frames above.
template <class T>
struct FloatTarget : T {
    template <Form F, class S>
    using Convert = FloatConvert<T, F, S>;
};
struct ToInt32FromDouble {
    using Out = int32_t;
    template <Form F, class S>
    using Convert = DoubleConvert<F, S>;
};

using Int8 = FloatTarget<ToByte<false>>;
using Uint8 = FloatTarget<ToByte<true>>;
using Int16 = FloatTarget<ToInt16>;
using Uint16 = FloatTarget<ToUint16>;

}  // namespace

ZEL32_TARGET_END
