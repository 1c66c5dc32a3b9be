// Widening kernels of one SIMD path (float to double, int16 to double and
// to float). A kernel streams when the elements left after its alignment
// head, minus one block of 8, exceed its threshold in kTuning.WIDEN; the
// int16-to-float kernels never do. Streamed blocks bypass the cache, so a
// fence orders them before the call returns and the caller hands the
// result on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/target.h"
#include "vector/convert/widen.h"
#include "vector/copy_convert_target.h"

ZEL32_TARGET_BEGIN

namespace {

constexpr int kNeverStream = 0x7fffffff;

inline void store8(unsigned char* d, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(d), v); }
inline void store4(unsigned char* d, __m128i v) {
    const int32_t w = _mm_cvtsi128_si32(v);
    std::memcpy(d, &w, 4);
}
inline __m128i load16(const unsigned char* s) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(s)); }
inline __m128i int16_at(const unsigned char* s) {
    int16_t v;
    std::memcpy(&v, s, 2);
    return _mm_cvtsi32_si128(v);
}
// Eight int16 sign-extended into two vectors of int32 lanes.
inline void int16_lanes(__m128i v, __m128i* out) {
    out[0] = _mm_srai_epi32(_mm_unpacklo_epi16(v, v), 16);
    out[1] = _mm_srai_epi32(_mm_unpackhi_epi16(v, v), 16);
}

// A widening: one(s, d) converts one element, block(s, out) eight, into
// kVectors 16-byte vectors.
struct FloatToDouble {
    using S = float;
    using D = double;
    static constexpr int kVectors = 4;
    void one(const unsigned char* s, unsigned char* d) const {
        int32_t bits;
        std::memcpy(&bits, s, 4);
        store8(d, _mm_castpd_si128(_mm_cvtss_sd(_mm_setzero_pd(), _mm_castsi128_ps(_mm_cvtsi32_si128(bits)))));
    }
    void block(const unsigned char* s, __m128i* out) const {
        for (int h = 0; h < 2; ++h) {
            const __m128 v = _mm_castsi128_ps(load16(s + 16 * h));
            out[2 * h] = _mm_castpd_si128(_mm_cvtps_pd(v));
            out[2 * h + 1] = _mm_castpd_si128(_mm_cvtps_pd(_mm_movehl_ps(v, v)));
        }
    }
};

template <bool Scaled>
struct Int16ToDouble {
    using S = int16_t;
    using D = double;
    static constexpr int kVectors = 4;
    __m128d factor;
    __m128d scaled(__m128d v) const { return Scaled ? _mm_mul_pd(v, factor) : v; }
    void one(const unsigned char* s, unsigned char* d) const {
        store8(d, _mm_castpd_si128(scaled(_mm_cvtepi32_pd(int16_at(s)))));
    }
    void block(const unsigned char* s, __m128i* out) const {
        __m128i lanes[2];
        int16_lanes(load16(s), lanes);
        for (int h = 0; h < 2; ++h) {
            out[2 * h] = _mm_castpd_si128(scaled(_mm_cvtepi32_pd(lanes[h])));
            out[2 * h + 1] = _mm_castpd_si128(scaled(_mm_cvtepi32_pd(_mm_unpackhi_epi64(lanes[h], lanes[h]))));
        }
    }
};

template <bool Scaled>
struct Int16ToFloat {
    using S = int16_t;
    using D = float;
    static constexpr int kVectors = 2;
    __m128 factor;
    __m128 scaled(__m128 v) const { return Scaled ? _mm_mul_ps(v, factor) : v; }
    void one(const unsigned char* s, unsigned char* d) const {
        store4(d, _mm_castps_si128(scaled(_mm_cvtepi32_ps(int16_at(s)))));
    }
    void block(const unsigned char* s, __m128i* out) const {
        __m128i lanes[2];
        int16_lanes(load16(s), lanes);
        for (int h = 0; h < 2; ++h) out[h] = _mm_castps_si128(scaled(_mm_cvtepi32_ps(lanes[h])));
    }
};

template <bool Stream, class W>
int widen_blocks(const unsigned char*& s, unsigned char*& d, int count, const W& w) {
    for (; count >= 8; count -= 8, s += 8 * sizeof(typename W::S), d += 8 * sizeof(typename W::D)) {
        __m128i v[W::kVectors];
        w.block(s, v);
        for (int q = 0; q < W::kVectors; ++q) {
            if (Stream) {
                _mm_stream_ps(reinterpret_cast<float*>(d + 16 * q), _mm_castsi128_ps(v[q]));
            } else {
                _mm_store_si128(reinterpret_cast<__m128i*>(d + 16 * q), v[q]);
            }
        }
    }
    return count;
}

// One by one until dst is 16-byte aligned (a dst not aligned to its element
// never gets there), blocks of 8, then the rest one by one.
template <class W>
void widen(const void* src, void* dst, int count, int stream_above, const W& w) {
    const unsigned char* s = static_cast<const unsigned char*>(src);
    unsigned char* d = static_cast<unsigned char*>(dst);
    for (; (reinterpret_cast<uintptr_t>(d) & 15) != 0; s += sizeof(typename W::S), d += sizeof(typename W::D)) {
        w.one(s, d);
        if (--count == 0) return;
    }
    if (count - 8 > stream_above) {
        count = widen_blocks<true>(s, d, count, w);
        _mm_sfence();
    } else {
        count = widen_blocks<false>(s, d, count, w);
    }
    for (; count > 0; --count, s += sizeof(typename W::S), d += sizeof(typename W::D)) w.one(s, d);
}

}  // namespace

void float_to_double_kernel(const float* src, double* dst, int count) {
    widen(src, dst, count, kTuning.WIDEN.FLOAT_TO_DOUBLE_STREAM_ABOVE, FloatToDouble{});
}
void int16_to_double_scaled_kernel(const int16_t* src, double* dst, int count, const double* scale) {
    widen(src, dst, count, kTuning.WIDEN.INT16_TO_DOUBLE_STREAM_ABOVE, Int16ToDouble<true>{_mm_set1_pd(*scale)});
}
void int16_to_double_plain_kernel(const int16_t* src, double* dst, int count) {
    widen(src, dst, count, kTuning.WIDEN.INT16_TO_DOUBLE_STREAM_ABOVE, Int16ToDouble<false>{_mm_setzero_pd()});
}
void int16_to_float_scaled_kernel(const int16_t* src, float* dst, int count, const float* scale) {
    widen(src, dst, count, kNeverStream, Int16ToFloat<true>{_mm_set1_ps(*scale)});
}
void int16_to_float_plain_kernel(const int16_t* src, float* dst, int count) {
    widen(src, dst, count, kNeverStream, Int16ToFloat<false>{_mm_setzero_ps()});
}

ZEL32_TARGET_END
