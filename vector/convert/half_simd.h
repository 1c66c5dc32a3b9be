// The half-precision kernels of the SSE2 and SSE3 paths. The path's HALF
// row (kTuning) says whether int16 to half and the truncating float
// to half align the destination rather than the source. From SSE3 on a
// misaligned source of the loops that store aligned is read with lddqu,
// before with movdqu. Every variant gives the same words: the paths differ
// only in which pointer the head aligns and in the load used for a
// misaligned source.
//
// Each kernel is one 8-element conversion on registers, used by the blocks,
// the 4- and 2-element tail steps and the single-element head and tail
// (those on partially filled registers), so no element can come out of a
// different computation than its neighbours.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/address.h"
#include "common/lane_helpers.h"
#include "common/target.h"
#include "vector/convert/half.h"
#include "vector/copy_convert_target.h"

ZEL32_TARGET_BEGIN

namespace {

// Loop driver. An Op has element sizes kIn and kOut (bytes) and
// convert(in, out) on the registers of 8 elements (8 * size / 16 each).
template <class Op>
struct Loop {
    static constexpr int kIn = Op::kIn, kOut = Op::kOut;

    // n elements: whole registers where they fill one, else the low lanes.
    template <int kN, Load kLoad, bool kAlignedStore>
    static void step(const Op& op, const unsigned char* s, unsigned char* d) {
        constexpr int in_bytes = kN * kIn, out_bytes = kN * kOut;
        __m128i in[2] = {_mm_setzero_si128(), _mm_setzero_si128()};
        __m128i out[2];
        if constexpr (in_bytes >= 16) {
            for (int i = 0; i < in_bytes / 16; ++i) in[i] = load16<kLoad>(s + 16 * i);
        } else {
            in[0] = load_low<in_bytes>(s);
        }
        op.convert(in, out);
        if constexpr (out_bytes >= 16) {
            for (int i = 0; i < out_bytes / 16; ++i) store16<kAlignedStore>(d + 16 * i, out[i]);
        } else {
            put_low<out_bytes>(d, out[0]);
        }
    }

    // One element at a time while the watched pointer is off a 16-byte
    // boundary; a pointer that is not element-aligned also stops within 7
    // (2-byte) or 3 (4-byte) elements and then takes the unaligned loop.
    template <bool kWatchSource>
    static void head(const Op& op, const unsigned char*& s, unsigned char*& d, int& count) {
        constexpr uintptr_t off = (kWatchSource ? kIn : kOut) == 2 ? 0xE : 0xC;
        while (count > 0 && (reinterpret_cast<uintptr_t>(kWatchSource ? s : d) & off) != 0) {
            step<1, Load::plain, false>(op, s, d);
            s += kIn, d += kOut, --count;
        }
    }

    template <Load kLoad, bool kAlignedStore>
    static void body(const Op& op, const unsigned char* s, unsigned char* d, int count) {
        for (; count >= 8; count -= 8, s += 8 * kIn, d += 8 * kOut) step<8, kLoad, kAlignedStore>(op, s, d);
        if (count >= 4) {
            step<4, Load::plain, false>(op, s, d);
            s += 4 * kIn, d += 4 * kOut, count -= 4;
        }
        if (count >= 2) {
            step<2, Load::plain, false>(op, s, d);
            s += 2 * kIn, d += 2 * kOut, count -= 2;
        }
        if (count >= 1) step<1, Load::plain, false>(op, s, d);
    }

    // Head on the destination; then a misaligned destination takes
    // unaligned loads and stores, a misaligned source kSourceLoad loads and
    // aligned stores.
    template <Load kSourceLoad>
    static void run_aligning_destination(const Op& op, const void* src, void* dst, int count) {
        const unsigned char* s = static_cast<const unsigned char*>(src);
        unsigned char* d = static_cast<unsigned char*>(dst);
        head<false>(op, s, d, count);
        if (!is_aligned<16>(d)) body<Load::plain, false>(op, s, d, count);
        else if (!is_aligned<16>(s)) body<kSourceLoad, true>(op, s, d, count);
        else body<Load::aligned, true>(op, s, d, count);
    }

    // Head on the source; then a misaligned source takes unaligned loads and
    // stores, a misaligned destination aligned loads and unaligned stores.
    // With kEightByteStep (8-byte output per 4 elements) a destination at 8
    // modulo 16 is first brought to 16 by one step of 4.
    template <bool kEightByteStep>
    static void run_aligning_source(const Op& op, const void* src, void* dst, int count) {
        const unsigned char* s = static_cast<const unsigned char*>(src);
        unsigned char* d = static_cast<unsigned char*>(dst);
        head<true>(op, s, d, count);
        if (!is_aligned<16>(s)) {
            body<Load::plain, false>(op, s, d, count);
            return;
        }
        if constexpr (kEightByteStep) {
            if ((reinterpret_cast<uintptr_t>(d) & 15) == 8 && count >= 4) {
                step<4, Load::aligned, false>(op, s, d);
                s += 4 * kIn, d += 4 * kOut, count -= 4;
            }
        }
        if (!is_aligned<16>(d)) body<Load::aligned, false>(op, s, d, count);
        else body<Load::aligned, true>(op, s, d, count);
    }
};

// --- int16 -> half -------------------------------------------------------

template <bool kNearest>
struct Int16ToHalf {
    static constexpr int kIn = 2, kOut = 2;
    const __m128i round_base = _mm_set1_epi32(0xFFF);
    const __m128i one = _mm_set1_epi32(1);
    const __m128i sign_fill = _mm_set1_epi32(static_cast<int32_t>(0xFFFF8000u));
    const __m128i rebias = _mm_set1_epi32(0x38000000);  // 0x3800 in each upper half

    __m128i half4(__m128i widened) const {
        __m128i f = _mm_castps_si128(_mm_cvtepi32_ps(widened));  // exact for every int16
        if constexpr (kNearest) {
            // Rounds the fraction to its top 10 bits, ties to even; a carry
            // out of the fraction raises the exponent.
            f = _mm_add_epi32(f, _mm_add_epi32(round_base, _mm_and_si128(_mm_srli_epi32(f, 13), one)));
        }
        const __m128i sign = _mm_and_si128(_mm_srai_epi32(f, 16), sign_fill);
        // Exponent bias 127 -> 15 in the upper 16 bits; saturation keeps 0 at 0.
        f = _mm_subs_epu16(f, rebias);
        return _mm_or_si128(sign, _mm_srli_epi32(f, 13));
    }

    void convert(const __m128i* in, __m128i* out) const {
        const __m128i v = in[0];
        const __m128i lo = _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16);
        const __m128i hi = _mm_srai_epi32(_mm_unpackhi_epi16(v, v), 16);
        out[0] = _mm_packs_epi32(half4(lo), half4(hi));
    }
};

// --- half -> int16 -------------------------------------------------------

// Forms by scale. A (scale <= 1) and B (2..16) build value * 2^-scale as a
// float by one add on the exponent; B leaves infinities at 65536.0 so they
// still saturate. C (scale > 16) needs no float at all: every finite value
// is below 0.5. D (scale <= -14) is where the add no longer serves
// exponent-field-0 lanes (their scaled value reaches 0.5) nor fits the
// int32 range: those lanes get their exact value and values of 2^31 and
// more are saturated by sign.
enum HalfToInt16Form { FORM_A, FORM_B, FORM_C, FORM_D };

template <int kForm, bool kNearest>
struct HalfToInt16 {
    static constexpr int kIn = 2, kOut = 2;
    // Past -40 every non-zero half already saturates (2^-24 * 2^40 = 2^16).
    explicit HalfToInt16(int scale) : scale_(kForm == FORM_D && scale < -40 ? -40 : scale) {}

    const int scale_;
    const __m128i zero = _mm_setzero_si128();
    const __m128i magnitude = _mm_set1_epi16(0x7FFF);
    const __m128i exponent_ones = _mm_set1_epi16(0x7C00);
    const __m128i sign16 = _mm_set1_epi16(static_cast<int16_t>(0x8000));
    // Float exponent for value * 2^-scale: bias 15 -> 127, scale folded in.
    const __m128i bias = _mm_set1_epi32(static_cast<int32_t>(
        (uint32_t(112) - uint32_t(kForm == FORM_B ? 0 : scale_)) << 23));
    const __m128i scale_step = _mm_set1_epi32(static_cast<int32_t>(uint32_t(scale_) << 23));
    const __m128i b_infinity = _mm_set1_epi32(0x47800000);                // 65536.0
    const __m128i d_subnormal_bias =
        _mm_set1_epi32(static_cast<int32_t>((uint32_t(-24) - uint32_t(scale_)) << 23));
    const __m128i d_first_normal = _mm_set1_epi32(0x400);
    const __m128i d_int32_top = _mm_set1_epi32(0x4EFFFFFF);               // 2147483520.0

    __m128i int32_of(__m128i sign, __m128i mag, __m128i is_zero) const {
        __m128i m = _mm_add_epi32(_mm_slli_epi32(mag, 13), bias);
        if constexpr (kForm == FORM_B) {
            const __m128i finite = _mm_cmpgt_epi32(b_infinity, m);
            m = _mm_sub_epi32(m, _mm_and_si128(finite, scale_step));
        }
        if constexpr (kForm == FORM_D) {
            // Zeros and subnormals: F * 2^(-24-scale) from F as a float
            // (exact), its exponent moved by an integer add.
            const __m128i sub = _mm_add_epi32(_mm_castps_si128(_mm_cvtepi32_ps(mag)), d_subnormal_bias);
            const __m128i e0 = _mm_cmpgt_epi32(d_first_normal, mag);
            m = _mm_or_si128(_mm_and_si128(e0, sub), _mm_andnot_si128(e0, m));
        }
        // The add leaves a zero (or a removed NaN) at 2^(-15-scale), which
        // rounding up or down would turn into +-1: it must be 0.
        m = _mm_andnot_si128(is_zero, m);
        const __m128i p = _mm_or_si128(sign, m);
        __m128i r = kNearest ? _mm_cvtps_epi32(_mm_castsi128_ps(p)) : _mm_cvttps_epi32(_mm_castsi128_ps(p));
        if constexpr (kForm == FORM_D) {
            // The conversion gives 0x80000000 from 2^31 up whatever the sign.
            r = _mm_xor_si128(r, _mm_cmpgt_epi32(p, d_int32_top));
        }
        return r;
    }

    void convert(const __m128i* in, __m128i* out) const {
        __m128i h = in[0];
        __m128i mag = _mm_and_si128(h, magnitude);
        const __m128i nan = _mm_cmpgt_epi16(mag, exponent_ones);
        h = _mm_andnot_si128(nan, h);
        mag = _mm_andnot_si128(nan, mag);
        if constexpr (kForm == FORM_C) {
            const __m128i infinity = _mm_cmpeq_epi16(mag, exponent_ones);
            out[0] = _mm_and_si128(infinity, _mm_xor_si128(_mm_srai_epi16(h, 15), magnitude));
        } else {
            const __m128i sign = _mm_and_si128(h, sign16);
            const __m128i is_zero = _mm_cmpeq_epi16(mag, zero);
            const __m128i lo = int32_of(_mm_unpacklo_epi16(zero, sign), _mm_unpacklo_epi16(mag, zero),
                                        _mm_unpacklo_epi16(is_zero, is_zero));
            const __m128i hi = int32_of(_mm_unpackhi_epi16(zero, sign), _mm_unpackhi_epi16(mag, zero),
                                        _mm_unpackhi_epi16(is_zero, is_zero));
            out[0] = _mm_packs_epi32(lo, hi);
        }
    }
};

// --- half -> float -------------------------------------------------------

struct HalfToFloat {
    static constexpr int kIn = 2, kOut = 4;
    const __m128i zero = _mm_setzero_si128();
    const __m128i magnitude = _mm_set1_epi16(0x7FFF);
    const __m128i sign16 = _mm_set1_epi16(static_cast<int16_t>(0x8000));
    const __m128i exponent_ones = _mm_set1_epi16(0x7C00);
    const __m128i float_exponent_ones = _mm_set1_epi32(0x7F800000);
    const __m128 rebias = _mm_castsi128_ps(_mm_set1_epi32(0x77800000));  // 2^112

    void convert(const __m128i* in, __m128i* out) const {
        const __m128i h = in[0];
        const __m128i sign = _mm_and_si128(h, sign16);
        const __m128i mag = _mm_and_si128(h, magnitude);
        __m128i lo = _mm_or_si128(_mm_unpacklo_epi16(zero, sign), _mm_slli_epi32(_mm_unpacklo_epi16(mag, zero), 13));
        __m128i hi = _mm_or_si128(_mm_unpackhi_epi16(zero, sign), _mm_slli_epi32(_mm_unpackhi_epi16(mag, zero), 13));
        // Infinities and NaNs need the whole float exponent; they are rare,
        // so a block without them pays one compare and one test.
        const __m128i special = _mm_cmpeq_epi16(_mm_and_si128(h, exponent_ones), exponent_ones);
        if (_mm_movemask_epi8(special) != 0) {
            lo = _mm_or_si128(lo, _mm_and_si128(_mm_unpacklo_epi16(special, special), float_exponent_ones));
            hi = _mm_or_si128(hi, _mm_and_si128(_mm_unpackhi_epi16(special, special), float_exponent_ones));
        }
        // Exact: only the exponent moves (a subnormal half is a float
        // subnormal here and comes out normal); NaNs come out quiet.
        out[0] = _mm_castps_si128(_mm_mul_ps(_mm_castsi128_ps(lo), rebias));
        out[1] = _mm_castps_si128(_mm_mul_ps(_mm_castsi128_ps(hi), rebias));
    }
};

// --- float -> half -------------------------------------------------------

template <bool kNearest>
struct FloatToHalf {
    static constexpr int kIn = 4, kOut = 2;
    const __m128i sign32 = _mm_set1_epi32(static_cast<int32_t>(0x80000000u));
    const __m128i magnitude32 = _mm_set1_epi32(0x7FFFFFFF);
    const __m128i clamp = _mm_set1_epi32(0x47800000);  // 65536.0
    const __m128i infinity = _mm_set1_epi32(0x7F800000);
    const __m128 rebias = _mm_castsi128_ps(_mm_set1_epi32(0x07800000));  // 2^-112
    const __m128i round_base = _mm_set1_epi32(0xFFF);
    const __m128i one = _mm_set1_epi32(1);
    const __m128i magnitude16 = _mm_set1_epi32(0x7FFF);

    __m128i half4(__m128i b) const {
        const __m128 a = _mm_castsi128_ps(_mm_and_si128(b, magnitude32));
        __m128i bound = clamp;
        if constexpr (!kNearest) {
            // Finite values stop just below 65536 (truncating to 65504);
            // infinities stay at 65536, which gives the infinity.
            bound = _mm_add_epi32(bound, _mm_cmpgt_epi32(infinity, _mm_castps_si128(a)));
        }
        // A NaN passes the minimum as its second operand.
        __m128i c = _mm_castps_si128(_mm_mul_ps(_mm_min_ps(_mm_castsi128_ps(bound), a), rebias));
        if constexpr (kNearest) {
            // Rounds at bit 13, ties to even; a NaN pattern ends above 0x7FFF
            // and saturates there in the pack.
            c = _mm_add_epi32(c, _mm_add_epi32(round_base, _mm_and_si128(_mm_srli_epi32(c, 13), one)));
            return _mm_srli_epi32(c, 13);
        } else {
            return _mm_and_si128(_mm_srai_epi32(c, 13), magnitude16);
        }
    }

    void convert(const __m128i* in, __m128i* out) const {
        const __m128i sign = _mm_packs_epi32(_mm_and_si128(in[0], sign32), _mm_and_si128(in[1], sign32));
        out[0] = _mm_or_si128(_mm_packs_epi32(half4(in[0]), half4(in[1])), sign);
    }
};

template <int kForm>
void half_to_int16_rounding(const Half* src, int16_t* dst, int count, int nearest, int scale) {
    if (nearest != 0) {
        const HalfToInt16<kForm, true> op(scale);
        Loop<HalfToInt16<kForm, true>>::template run_aligning_destination<Load::split>(op, src, dst, count);
    } else {
        const HalfToInt16<kForm, false> op(scale);
        Loop<HalfToInt16<kForm, false>>::template run_aligning_destination<Load::split>(op, src, dst, count);
    }
}

template <bool kNearest>
void int16_to_half_rounding(const int16_t* src, Half* dst, int count) {
    const Int16ToHalf<kNearest> op;
    if constexpr (kTuning.HALF.HEAD_ON_DESTINATION) {
        Loop<Int16ToHalf<kNearest>>::template run_aligning_destination<Load::split>(op, src, dst, count);
    } else {
        Loop<Int16ToHalf<kNearest>>::template run_aligning_source<false>(op, src, dst, count);
    }
}

}  // namespace

void int16_to_half_kernel(const int16_t* src, Half* dst, int count, int nearest) {
    if (nearest != 0) int16_to_half_rounding<true>(src, dst, count);
    else int16_to_half_rounding<false>(src, dst, count);
}

void half_to_int16_kernel(const Half* src, int16_t* dst, int count, int nearest, int scale) {
    if (scale > 16) half_to_int16_rounding<FORM_C>(src, dst, count, nearest, scale);
    else if (scale >= 2) half_to_int16_rounding<FORM_B>(src, dst, count, nearest, scale);
    else if (scale >= -13) half_to_int16_rounding<FORM_A>(src, dst, count, nearest, scale);
    else half_to_int16_rounding<FORM_D>(src, dst, count, nearest, scale);
}

void half_to_float_kernel(const Half* src, float* dst, int count) {
    const HalfToFloat op;
    Loop<HalfToFloat>::run_aligning_destination<Load::split>(op, src, dst, count);
}

void float_to_half_kernel(const float* src, Half* dst, int count, int nearest) {
    if (nearest != 0) {
        const FloatToHalf<true> op;
        Loop<FloatToHalf<true>>::run_aligning_source<true>(op, src, dst, count);
    } else {
        const FloatToHalf<false> op;
        if constexpr (kTuning.HALF.HEAD_ON_DESTINATION) {
            Loop<FloatToHalf<false>>::run_aligning_destination<Load::plain>(op, src, dst, count);
        } else {
            Loop<FloatToHalf<false>>::run_aligning_source<true>(op, src, dst, count);
        }
    }
}

ZEL32_TARGET_END
