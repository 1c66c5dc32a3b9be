// Double to float on the SIMD paths: the saturating kernel, built by the
// SSE2 path and run by every SIMD path.
#pragma once

#include <cstdint>
#include <cstring>

#include "common/element_access.h"
#include "common/target.h"
#include "vector/convert/double_to_float.h"

ZEL32_TARGET_BEGIN

namespace {

// {-B, -B, +B, +B}: B is the double nearest 3.402823466e38, just below
// FLT_MAX, so the clamped value rounds to FLT_MAX under round to nearest
// and up, to the float below it under toward zero and down.
alignas(16) constexpr uint64_t DOUBLE_TO_FLOAT_BOUNDS[4] = {
    0xC7EFFFFFDFF07036ull, 0xC7EFFFFFDFF07036ull, 0x47EFFFFFDFF07036ull, 0x47EFFFFFDFF07036ull};

// min with the bound second returns the bound for a NaN.
inline __m128 clamp_convert(__m128d x, __m128d low, __m128d high) {
    return _mm_cvtpd_ps(_mm_max_pd(_mm_min_pd(x, high), low));
}

}  // namespace

void double_to_float_kernel(const double* src, float* dst, int count) {
    const __m128d low = _mm_load_pd(reinterpret_cast<const double*>(&DOUBLE_TO_FLOAT_BOUNDS[0]));
    const __m128d high = _mm_load_pd(reinterpret_cast<const double*>(&DOUBLE_TO_FLOAT_BOUNDS[2]));
    const unsigned char* s = reinterpret_cast<const unsigned char*>(src);
    unsigned char* d = reinterpret_cast<unsigned char*>(dst);
    auto one = [&] {
        const __m128d x = _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s)));
        const int32_t r = _mm_cvtsi128_si32(_mm_castps_si128(clamp_convert(x, low, high)));
        std::memcpy(d, &r, 4);
    };
    // A src that is not 8-byte aligned never reaches 16 and goes one by one.
    for (; (reinterpret_cast<uintptr_t>(s) & 15) != 0; s += 8, d += 4) {
        one();
        if (--count == 0) return;
    }
    const bool words = (reinterpret_cast<uintptr_t>(d) & 4) != 0;
    for (; count >= 8; count -= 8, s += 64, d += 32) {
        for (int k = 0; k < 4; ++k) {
            const __m128i pair = _mm_castps_si128(
                clamp_convert(_mm_load_pd(reinterpret_cast<const double*>(s + 16 * k)), low, high));
            if (words) {
                store(d + 8 * k, _mm_cvtsi128_si32(pair));
                store(d + 8 * k + 4, _mm_cvtsi128_si32(_mm_shuffle_epi32(pair, _MM_SHUFFLE(1, 1, 1, 1))));
            } else {
                _mm_storel_epi64(reinterpret_cast<__m128i*>(d + 8 * k), pair);
            }
        }
    }
    for (; count > 0; --count, s += 8, d += 4) one();
}

ZEL32_TARGET_END
