// Pieces shared by the SIMD float-to-integer kernels of every path (float
// to int32 and the narrow conversions): the power-of-two scale factor, the
// MXCSR rule (mxcsr_guard) and the NaN zeroing. SIMD files only. The inline
// pieces have internal linkage, so each path's object carries its own copy
// built with its own flags.
#pragma once

#include <emmintrin.h>

#include <cstdint>

#include "common/routines.h"
#include "frame/paths.h"

// 2^-scale in all four lanes, for scale != 0: 1.0 stepped by 0.5 (scale > 0)
// or 2.0 (scale < 0), one single-precision multiply per step under the
// caller's MXCSR, so the caller's rounding, FZ and DAZ shape the result:
// exact for -127..126, a denormal power of two for 127..149 (0 if the caller
// flushes). A step that leaves the value unchanged ends the loop (0, the
// smallest denormal under rounding up, infinity, or the largest float under
// rounding toward zero), so a huge scale returns at once with the same value.
#define ZEL32_POW2_SCALE_FACTOR_ROUTINES(X, context) X(context, __m128, pow2_scale_factor, (int32_t scale))

namespace zel32 {

// Built once, by the SSE2 path's file; every SIMD path runs it.
ZEL32_DECLARE_ROUTINES(ZEL32_POW2_SCALE_FACTOR_ROUTINES, sse2)
ZEL32_FORWARD_ROUTINES(ZEL32_POW2_SCALE_FACTOR_ROUTINES, sse2, sse3, ssse3, sse41, avx)

namespace {

// Scales whose factor 2^-scale is a float (normal or denormal). Outside them
// the stepped factor ends at 0 or infinity (or at the largest float or the
// smallest denormal under directed rounding), and 0 times infinity would
// turn a zero or an infinite source into a NaN; there the kernels multiply
// in double by pow2_factor_double instead.
constexpr int32_t kSingleFactorScaleMin = -127;
constexpr int32_t kSingleFactorScaleMax = 149;

inline bool scale_has_single_factor(int32_t scale) {
    return scale >= kSingleFactorScaleMin && scale <= kSingleFactorScaleMax;
}

// 2^-scale as a double in the low lane: exact for |scale| <= 600. Beyond
// that it stays at 2^-600 or 2^600: a nonzero float times either is already
// far below one half or far above the int32 range, so every result is what
// the exact factor would give.
inline __m128d pow2_factor_double(int32_t scale) {
    const int32_t s = scale > 600 ? 600 : scale < -600 ? -600 : scale;
    return _mm_castsi128_pd(_mm_set_epi32(0, 0, int32_t(uint32_t(1023 - s) << 20), 0));
}

// MXCSR fields the rule reads and writes.
constexpr uint32_t kMxcsrRoundMask = 0x6000;
constexpr uint32_t kMxcsrRoundNearest = 0x0000;
constexpr uint32_t kMxcsrRoundTowardZero = 0x6000;
constexpr uint32_t kMxcsrDenormalsAreZero = 0x0040;
constexpr uint32_t kMxcsrInvalidFlag = 0x0001;

// mxcsr_guard, in three steps around a kernel's loop:
//   enter  reads MXCSR before anything else (the scale factor is built under
//          it afterwards);
//   round  switches the rounding control only when the caller's differs,
//          clearing DAZ with it; FZ, masks and flags stay the caller's;
//   leave  restores the caller's value with DAZ cleared when the rounding
//          was switched or the loop raised the invalid flag that the caller
//          did not have (the loop's flags are then dropped); otherwise the
//          caller keeps the loop's flags. Returns MXCSR as the loop left it.
// The DAZ-clearing restore is part of what callers of these kernels see.
inline uint32_t mxcsr_guard_enter() { return _mm_getcsr(); }

inline void mxcsr_guard_round(uint32_t saved, uint32_t rounding) {
    if ((saved & kMxcsrRoundMask) != rounding)
        _mm_setcsr((saved & ~(kMxcsrRoundMask | kMxcsrDenormalsAreZero)) | rounding);
}

inline uint32_t mxcsr_guard_leave(uint32_t saved) {
    const uint32_t after = _mm_getcsr();
    if (((after ^ saved) & (kMxcsrRoundMask | kMxcsrInvalidFlag)) != 0) _mm_setcsr(saved & ~kMxcsrDenormalsAreZero);
    return after;
}

// nan_to_zero_pass: the lanes of r whose source lane is a NaN (its bits with
// the sign cleared, as a signed integer, above those of infinity) become 0.
// Kernels apply it to each block before storing it, so the source is still
// there when a call converts in place. A NaN made only by the scaling
// (infinity times a zero factor) is no NaN source and keeps its result.
inline __m128i nan_to_zero_pass(__m128i r, __m128 src) {
    const __m128i magnitude = _mm_and_si128(_mm_castps_si128(src), _mm_set1_epi32(0x7fffffff));
    return _mm_andnot_si128(_mm_cmpgt_epi32(magnitude, _mm_set1_epi32(0x7f800000)), r);
}

// The same for two double sources whose results are int32 lanes 0 and 1 of
// r: a NaN has its high word, sign cleared, above 0x7ff00000, or equal to it
// with a nonzero low word (equal with a zero low word is an infinity).
inline __m128i nan_to_zero_pass(__m128i r, __m128d src) {
    const __m128i bits = _mm_castpd_si128(src);
    const __m128i infinity_high = _mm_set_epi32(0x7ff00000, 0, 0x7ff00000, 0);
    const __m128i high = _mm_and_si128(bits, _mm_set_epi32(0x7fffffff, 0, 0x7fffffff, 0));
    const __m128i low_nonzero = _mm_xor_si128(_mm_cmpeq_epi32(bits, _mm_setzero_si128()), _mm_set1_epi32(-1));
    const __m128i nan = _mm_or_si128(_mm_cmpgt_epi32(high, infinity_high),
                                     _mm_and_si128(_mm_cmpeq_epi32(high, infinity_high), _mm_slli_epi64(low_nonzero, 32)));
    // The high-word lanes 1 and 3 hold the answers; lane 0 is always clear.
    return _mm_andnot_si128(_mm_shuffle_epi32(nan, _MM_SHUFFLE(0, 0, 3, 1)), r);
}

}  // namespace

}  // namespace zel32
