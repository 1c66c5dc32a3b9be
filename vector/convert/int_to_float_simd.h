// Integer-to-float body of one SIMD path (common/target.h names it; the
// path's row gives the int32 elements per block pass). From SSE3 on a
// misaligned source of the aligned-store loops is read with lddqu; from
// SSSE3 on bytes are spread by a byte shuffle and int16 widened with a sign
// mask, before by unpacking. Every conversion of an int32 rounds by MXCSR;
// the narrower ones are exact.
#pragma once

#include <cstdint>
#include <cstring>

#include "common/address.h"
#include "common/lane_helpers.h"
#include "common/target.h"
#include "vector/convert/int_to_float.h"
#include "vector/copy_convert_target.h"

ZEL32_TARGET_BEGIN

namespace {

constexpr int kInt32Block = kTuning.INT_TO_FLOAT.INT32_BLOCK;


inline __m128i load_low(const unsigned char* p, size_t bytes) {
    if (bytes == 8) return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    uint32_t w = 0;
    std::memcpy(&w, p, bytes);
    return _mm_cvtsi32_si128(int(w));
}

// Stores the first n floats of v[] (n = 8, 4 or 2) without alignment.
inline void store_floats(unsigned char* d, const __m128* v, size_t n) {
    if (n == 2) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm_castps_si128(v[0]));
        return;
    }
    for (size_t q = 0; q < n / 4; ++q) _mm_storeu_ps(reinterpret_cast<float*>(d + 16 * q), v[q]);
}

inline void store_one(unsigned char* d, __m128 v) {
    const int32_t w = _mm_cvtsi128_si32(_mm_castps_si128(v));
    std::memcpy(d, &w, 4);
}

// Widening of one source type into 32-bit lanes: kBlock elements per
// 16-byte load, spread(v, out) fills kBlock / 4 vectors of int32 lanes.
struct Int8 {
    using T = int8_t;
    static constexpr int kBlock = 16;
    static void spread(__m128i v, __m128i* out) {
#if defined(__SSSE3__)
        // Byte j of quarter q goes to the top byte of lane j.
        for (int q = 0; q < 4; ++q) {
            const char b = char(4 * q);
            const __m128i pick = _mm_setr_epi8(-128, -128, -128, b, -128, -128, -128, char(b + 1), -128, -128,
                                               -128, char(b + 2), -128, -128, -128, char(b + 3));
            out[q] = _mm_srai_epi32(_mm_shuffle_epi8(v, pick), 24);
        }
#else
        const __m128i z = _mm_setzero_si128();
        const __m128i lo = _mm_unpacklo_epi8(z, v), hi = _mm_unpackhi_epi8(z, v);
        out[0] = _mm_srai_epi32(_mm_unpacklo_epi16(z, lo), 24);
        out[1] = _mm_srai_epi32(_mm_unpackhi_epi16(z, lo), 24);
        out[2] = _mm_srai_epi32(_mm_unpacklo_epi16(z, hi), 24);
        out[3] = _mm_srai_epi32(_mm_unpackhi_epi16(z, hi), 24);
#endif
    }
};
struct Uint8 {
    using T = uint8_t;
    static constexpr int kBlock = 16;
    static void spread(__m128i v, __m128i* out) {
        const __m128i z = _mm_setzero_si128();
        const __m128i lo = _mm_unpacklo_epi8(v, z), hi = _mm_unpackhi_epi8(v, z);
        out[0] = _mm_unpacklo_epi16(lo, z);
        out[1] = _mm_unpackhi_epi16(lo, z);
        out[2] = _mm_unpacklo_epi16(hi, z);
        out[3] = _mm_unpackhi_epi16(hi, z);
    }
};
struct Int16 {
    using T = int16_t;
    static constexpr int kBlock = 8;
    static void spread(__m128i v, __m128i* out) {
        const __m128i z = _mm_setzero_si128();
#if defined(__SSSE3__)
        const __m128i sign = _mm_cmpgt_epi16(z, v);
        out[0] = _mm_unpacklo_epi16(v, sign);
        out[1] = _mm_unpackhi_epi16(v, sign);
#else
        out[0] = _mm_srai_epi32(_mm_unpacklo_epi16(z, v), 16);
        out[1] = _mm_srai_epi32(_mm_unpackhi_epi16(z, v), 16);
#endif
    }
};
struct Uint16 {
    using T = uint16_t;
    static constexpr int kBlock = 8;
    static void spread(__m128i v, __m128i* out) {
        const __m128i z = _mm_setzero_si128();
        out[0] = _mm_unpacklo_epi16(v, z);
        out[1] = _mm_unpackhi_epi16(v, z);
    }
};

template <class W>
inline void widen_one(const unsigned char* s, unsigned char* d) {
    typename W::T v;
    std::memcpy(&v, s, sizeof v);
    store_one(d, _mm_cvtsi32_ss(_mm_setzero_ps(), int(v)));
}

// Converts the spread lanes of v and stores them, all kBlock of them.
template <class W, bool AlignedStore>
inline void widen_block(__m128i v, unsigned char* d) {
    __m128i lanes[4];
    W::spread(v, lanes);
    for (int q = 0; q < W::kBlock / 4; ++q) {
        const __m128 f = _mm_cvtepi32_ps(lanes[q]);
        if (AlignedStore) {
            _mm_store_ps(reinterpret_cast<float*>(d + 16 * q), f);
        } else {
            _mm_storeu_ps(reinterpret_cast<float*>(d + 16 * q), f);
        }
    }
}

// Head while dst has bit 2 or 3 set, blocks of kBlock, then halving tails.
template <class W>
void widen_to_float(const typename W::T* src, float* dst, int count) {
    constexpr size_t E = sizeof(typename W::T);
    const unsigned char* s = reinterpret_cast<const unsigned char*>(src);
    unsigned char* d = reinterpret_cast<unsigned char*>(dst);
    for (; (reinterpret_cast<uintptr_t>(d) & 12) != 0; s += E, d += 4) {
        widen_one<W>(s, d);
        if (--count == 0) return;
    }
    const size_t step = W::kBlock * E;
    if (!is_aligned<16>(d)) {
        for (; count >= W::kBlock; count -= W::kBlock, s += step, d += 4 * W::kBlock)
            widen_block<W, false>(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s)), d);
    } else if (is_aligned<16>(s)) {
        for (; count >= W::kBlock; count -= W::kBlock, s += step, d += 4 * W::kBlock)
            widen_block<W, true>(_mm_load_si128(reinterpret_cast<const __m128i*>(s)), d);
    } else {
        for (; count >= W::kBlock; count -= W::kBlock, s += step, d += 4 * W::kBlock)
            widen_block<W, true>(load16<Load::split>(s), d);
    }
    for (int n = W::kBlock / 2; n >= 2; n /= 2) {
        if (count < n) continue;
        __m128i lanes[4];
        W::spread(load_low(s, size_t(n) * E), lanes);
        __m128 f[2];
        for (int q = 0; q < (n + 3) / 4; ++q) f[q] = _mm_cvtepi32_ps(lanes[q]);
        store_floats(d, f, size_t(n));
        count -= n, s += size_t(n) * E, d += 4 * size_t(n);
    }
    if (count > 0) widen_one<W>(s, d);
}

// One int32 to float: converted by MXCSR, then scaled when Scaled.
template <bool Scaled>
inline void int32_one(const unsigned char* s, unsigned char* d, __m128 factor) {
    int32_t v;
    std::memcpy(&v, s, 4);
    __m128 f = _mm_cvtsi32_ss(_mm_setzero_ps(), v);
    if (Scaled) f = _mm_mul_ss(f, factor);
    store_one(d, f);
}

template <bool Scaled>
inline __m128 int32_vector(__m128i v, __m128 factor) {
    const __m128 f = _mm_cvtepi32_ps(v);
    return Scaled ? _mm_mul_ps(f, factor) : f;
}

// Blocks of kInt32Block; aligned stores into a 16-byte aligned dst, else
// unaligned loads and stores.
template <bool Scaled>
void int32_blocks(const unsigned char*& s, unsigned char*& d, size_t& n, __m128 factor) {
    auto run = [&](auto load, auto store) {
        for (; n >= size_t(kInt32Block); n -= kInt32Block, s += 4 * kInt32Block, d += 4 * kInt32Block) {
            for (int q = 0; q < kInt32Block / 4; ++q) store(d + 16 * q, int32_vector<Scaled>(load(s + 16 * q), factor));
        }
    };
    auto store_a = [](unsigned char* p, __m128 v) { _mm_store_ps(reinterpret_cast<float*>(p), v); };
    auto store_u = [](unsigned char* p, __m128 v) { _mm_storeu_ps(reinterpret_cast<float*>(p), v); };
    auto load_u = [](const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    if (!is_aligned<16>(d)) {
        run(load_u, store_u);
    } else if (is_aligned<16>(s)) {
        run([](const unsigned char* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }, store_a);
    } else {
        run([](const unsigned char* p) { return load16<Load::split>(p); }, store_a);
    }
}

// The vector loop runs only for separated arrays (more than the array's
// byte length apart, measured in pointer-sized arithmetic) and a 4-byte
// aligned dst with a full block after the alignment head; everything else
// converts one by one, first to last, each store before the next load.
template <bool Scaled>
void int32_to_float_body(const int32_t* src, float* dst, int count, __m128 factor) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(src);
    unsigned char* d = reinterpret_cast<unsigned char*>(dst);
    size_t n = size_t(count);
    const uintptr_t a = reinterpret_cast<uintptr_t>(s), b = reinterpret_cast<uintptr_t>(d);
    const size_t bytes = n * 4;
    const bool separated = (b > a && b - a > bytes) || (a > b && a - b > bytes);
    size_t head = (b & 15) != 0 ? (16 - (b & 15)) / 4 : 0;
    if (n <= 6 || !separated || (b & 3) != 0 || n < head + kInt32Block) head = n;
    for (; head > 0; --head, --n, s += 4, d += 4) int32_one<Scaled>(s, d, factor);
    int32_blocks<Scaled>(s, d, n, factor);
    for (; n > 0; --n, s += 4, d += 4) int32_one<Scaled>(s, d, factor);
}

void int32_to_float_unscaled(const int32_t* src, float* dst, int count) {
    int32_to_float_body<false>(src, dst, count, _mm_setzero_ps());
}

void int32_to_float_times(const int32_t* src, float* dst, int count, float factor) {
    int32_to_float_body<true>(src, dst, count, _mm_set1_ps(factor));
}

}  // namespace

void int8_to_float_kernel(const int8_t* src, float* dst, int count) { widen_to_float<Int8>(src, dst, count); }
void uint8_to_float_kernel(const uint8_t* src, float* dst, int count) { widen_to_float<Uint8>(src, dst, count); }
void int16_to_float_kernel(const int16_t* src, float* dst, int count) { widen_to_float<Int16>(src, dst, count); }
void uint16_to_float_kernel(const uint16_t* src, float* dst, int count) { widen_to_float<Uint16>(src, dst, count); }

// Same head as the widening kernels; tails of 4 (on the paths with blocks
// of 8), 2 and 1.
void int32_to_float_kernel(const int32_t* src, float* dst, int count) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(src);
    unsigned char* d = reinterpret_cast<unsigned char*>(dst);
    const __m128 none = _mm_setzero_ps();
    for (; (reinterpret_cast<uintptr_t>(d) & 12) != 0; s += 4, d += 4) {
        int32_one<false>(s, d, none);
        if (--count == 0) return;
    }
    size_t n = size_t(count);
    int32_blocks<false>(s, d, n, none);
    if (kInt32Block == 8 && n >= 4) {
        _mm_storeu_ps(reinterpret_cast<float*>(d), _mm_cvtepi32_ps(_mm_loadu_si128(reinterpret_cast<const __m128i*>(s))));
        n -= 4, s += 16, d += 16;
    }
    if (n >= 2) {
        const __m128 f = _mm_cvtepi32_ps(load_low(s, 8));
        store_floats(d, &f, 2);
        n -= 2, s += 8, d += 8;
    }
    if (n > 0) int32_one<false>(s, d, none);
}

// At most one element of head (dst at 8 mod 16), blocks of 4, tails 2, 1.
void int32_to_double_kernel(const int32_t* src, double* dst, int count) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(src);
    unsigned char* d = reinterpret_cast<unsigned char*>(dst);
    auto one = [](const unsigned char* p, unsigned char* q) {
        int32_t v;
        std::memcpy(&v, p, 4);
        _mm_storel_epi64(reinterpret_cast<__m128i*>(q), _mm_castpd_si128(_mm_cvtsi32_sd(_mm_setzero_pd(), v)));
    };
    if ((reinterpret_cast<uintptr_t>(d) & 8) != 0) {
        one(s, d);
        if (--count == 0) return;
        s += 4, d += 8;
    }
    const bool aligned_dst = is_aligned<16>(d);
    for (; count >= 4; count -= 4, s += 16, d += 32) {
        for (int h = 0; h < 2; ++h) {
            const __m128d v = _mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + 8 * h)));
            if (aligned_dst) {
                _mm_store_pd(reinterpret_cast<double*>(d + 16 * h), v);
            } else {
                _mm_storeu_pd(reinterpret_cast<double*>(d + 16 * h), v);
            }
        }
    }
    if (count >= 2) {
        _mm_storeu_pd(reinterpret_cast<double*>(d),
                      _mm_cvtepi32_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s))));
        count -= 2, s += 8, d += 16;
    }
    if (count > 0) one(s, d);
}

ZEL32_TARGET_END
