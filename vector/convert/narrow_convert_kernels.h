// The narrow-conversion kernels of each SIMD path: the loop shape (head,
// block loads) and prefetch distance each kernel takes on that path. The
// SSE2 path also builds the kernels every SIMD path shares (double to
// int32, the half-away forms, the int64 shift).
#pragma once

#include <cstdint>
#include <cstring>

#include "common/lane_helpers.h"
#include "common/target.h"
#include "vector/convert/narrow_convert.h"
#include "vector/convert/narrow_convert_simd.h"
#include "vector/copy_convert_target.h"

ZEL32_TARGET_BEGIN

#if ZEL32_TARGET_ID == ZEL32_TARGET_ID_sse2

void float_to_int8_kernel(const float* src, int8_t* dst, int count, int nearest, int scale) {
    rounding_kernel<Int8>(src, dst, count, nearest, scale, ByteLoop<kTuning.NARROW.INT8_PREFETCH>{});
}

void float_to_uint8_kernel(const float* src, uint8_t* dst, int count, int nearest, int scale) {
    rounding_kernel<Uint8>(src, dst, count, nearest, scale, ByteLoop<kTuning.NARROW.UINT8_PREFETCH>{});
}

// Unscaled, the destination is aligned first; scaled, the source.
void float_to_int16_kernel(const float* src, int16_t* dst, int count, int nearest, int scale) {
    rounding_kernel<Int16>(src, dst, count, nearest, scale, [scale](auto... args) {
        if (scale == 0) {
            WordLoop<false, true>{}(args...);
        } else {
            WordLoop<true, false>{}(args...);
        }
    });
}

void float_to_uint16_kernel(const float* src, uint16_t* dst, int count, int nearest, int scale) {
    rounding_kernel<Uint16>(src, dst, count, nearest, scale, WordLoop<true, false>{});
}

void double_to_int32_kernel(const double* src, int32_t* dst, int count, int nearest, int scale) {
    rounding_kernel<ToInt32FromDouble>(src, dst, count, nearest, scale, DoubleLoop{});
}

void float_to_int8_half_away_kernel(const float* src, int8_t* dst, int count, int scale) {
    half_away_kernel<Int8>(src, dst, count, scale, ByteLoop<0>{});
}

void float_to_uint8_half_away_kernel(const float* src, uint8_t* dst, int count, int scale) {
    half_away_kernel<Uint8>(src, dst, count, scale, ByteLoop<0>{});
}

void float_to_int16_half_away_kernel(const float* src, int16_t* dst, int count, int scale) {
    half_away_kernel<Int16>(src, dst, count, scale, WordLoop<true, true>{});
}

void float_to_uint16_half_away_kernel(const float* src, uint16_t* dst, int count, int scale) {
    half_away_kernel<Uint16>(src, dst, count, scale, WordLoop<true, false>{});
}

void double_to_int32_half_away_kernel(const double* src, int32_t* dst, int count, int scale) {
    half_away_kernel<ToInt32FromDouble>(src, dst, count, scale, DoubleLoop{});
}

namespace {

// x / 2^shift rounded half away from zero, in both 64-bit lanes, as
// floor(x / 2^shift) plus a carry of ((x mod 2^shift) + 2^(shift-1) - [x < 0])
// >> shift: x + 2^(shift-1) itself would wrap for x near INT64_MAX. Results
// saturated to int32, in 32-bit lanes 0 and 2.
struct ShiftRound {
    __m128i shift, fill, mask, half;
    explicit ShiftRound(int s)
        : shift(_mm_cvtsi32_si128(s)),
          fill(_mm_cvtsi32_si128(64 - s)),
          mask(_mm_set1_epi64x(int64_t((uint64_t(1) << s) - 1))),
          half(_mm_set1_epi64x(int64_t(uint64_t(1) << (s - 1)))) {}

    __m128i operator()(__m128i x) const {
        const __m128i negative = _mm_shuffle_epi32(_mm_srai_epi32(x, 31), _MM_SHUFFLE(3, 3, 1, 1));
        const __m128i floor = _mm_or_si128(_mm_srl_epi64(x, shift), _mm_sll_epi64(negative, fill));
        const __m128i rest = _mm_add_epi64(_mm_add_epi64(_mm_and_si128(x, mask), half), negative);
        const __m128i q = _mm_add_epi64(floor, _mm_srl_epi64(rest, shift));
        // q fits in int32 when its high word repeats the sign of its low word.
        const __m128i high = _mm_shuffle_epi32(q, _MM_SHUFFLE(3, 3, 1, 1));
        const __m128i fits = _mm_cmpeq_epi32(high, _mm_shuffle_epi32(_mm_srai_epi32(q, 31), _MM_SHUFFLE(2, 2, 0, 0)));
        const __m128i saturated = _mm_xor_si128(_mm_set1_epi32(0x7fffffff), _mm_srai_epi32(high, 31));
        return _mm_or_si128(_mm_and_si128(fits, q), _mm_andnot_si128(fits, saturated));
    }
};

}  // namespace

// Blocks of 4, then one at a time; MXCSR plays no part.
void int64_to_int32_shift_kernel(const int64_t* src, int32_t* dst, int count, int shift) {
    const ShiftRound round(shift);
    const unsigned char* s = bytes_of(src);
    unsigned char* d = bytes_of(dst);
    for (; count >= 4; count -= 4, s += 32, d += 16) {
        const __m128i a = round(load16<Load::plain>(s)), b = round(load16<Load::plain>(s + 16));
        store16<false>(d, _mm_castps_si128(_mm_shuffle_ps(_mm_castsi128_ps(a), _mm_castsi128_ps(b),
                                                          _MM_SHUFFLE(2, 0, 2, 0))));
    }
    for (; count > 0; --count, s += 8, d += 4) put_low<4>(d, round(load_low<8>(s)));
}

#endif

#if ZEL32_TARGET_ID == ZEL32_TARGET_ID_sse3

void float_to_int8_kernel(const float* src, int8_t* dst, int count, int nearest, int scale) {
    rounding_kernel<Int8>(src, dst, count, nearest, scale, ByteLoop<kTuning.NARROW.INT8_PREFETCH>{});
}

void float_to_int16_kernel(const float* src, int16_t* dst, int count, int nearest, int scale) {
    rounding_kernel<Int16>(src, dst, count, nearest, scale, WideWordLoop<kTuning.NARROW.INT16_PREFETCH>{});
}

void float_to_uint16_kernel(const float* src, uint16_t* dst, int count, int nearest, int scale) {
    rounding_kernel<Uint16>(src, dst, count, nearest, scale, WideWordLoop<kTuning.NARROW.UINT16_PREFETCH>{});
}

#endif

#if ZEL32_TARGET_ID == ZEL32_TARGET_ID_ssse3

void float_to_uint8_kernel(const float* src, uint8_t* dst, int count, int nearest, int scale) {
    rounding_kernel<Uint8>(src, dst, count, nearest, scale, ByteLoop<kTuning.NARROW.UINT8_PREFETCH>{});
}

#endif

ZEL32_TARGET_END
