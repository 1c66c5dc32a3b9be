// Complex split and join movers of the SIMD paths, built by the SSE2 path
// and run by every SIMD path, with the 8-byte movers of the path itself
// (vector/convert/split_join_f64_simd.h). Only moves and shuffles touch
// the data, so every bit pattern arrives unchanged.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/address.h"
#include "common/target.h"
#include "vector/convert/split_join.h"
#include "vector/convert/split_join_f64_simd.h"

ZEL32_TARGET_BEGIN

namespace {


inline void move4(const unsigned char* s, unsigned char* d) { std::memcpy(d, s, 4); }
inline void move2(const unsigned char* s, unsigned char* d) { std::memcpy(d, s, 2); }
inline uint32_t load4(const unsigned char* s) {
    uint32_t w;
    std::memcpy(&w, s, 4);
    return w;
}
inline uint32_t load2(const unsigned char* s) {
    uint16_t w;
    std::memcpy(&w, s, 2);
    return w;
}

inline __m128i loada(const unsigned char* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }
inline __m128i loadl(const unsigned char* p) { return _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)); }
inline void storea(unsigned char* p, __m128i v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }

// Which half of each complex element (or int16 pair) a mover takes.
enum class Part { real, imaginary };

// The bytes from an element's start to its part, for parts of E bytes.
template <Part P, size_t E>
constexpr size_t kPartOffset = P == Part::real ? 0 : E;

// The real (even) or imaginary (odd) floats of a and b; shuffles move bits.
template <Part P>
inline __m128 pick(__m128 a, __m128 b) {
    return P == Part::real ? _mm_shuffle_ps(a, b, _MM_SHUFFLE(2, 0, 2, 0)) : _mm_shuffle_ps(a, b, _MM_SHUFFLE(3, 1, 3, 1));
}

template <Part P>
void extract_parts(const ComplexFloat* src, float* dst, int count) {
    constexpr size_t part = kPartOffset<P, 4>;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(src);
    unsigned char* d = reinterpret_cast<unsigned char*>(dst);
    // A dst that is not 4-byte aligned never reaches 16 and goes one by one.
    for (; !is_aligned<16>(d); s += 8, d += 4) {
        move4(s + part, d);
        if (--count == 0) return;
    }
    if (is_aligned<16>(s)) {
        for (; count >= 16; count -= 16, s += 128, d += 64) {
            for (int k = 0; k < 4; ++k) {
                const __m128 a = _mm_castsi128_ps(loada(s + 32 * k));
                const __m128 b = _mm_castsi128_ps(loada(s + 32 * k + 16));
                storea(d + 16 * k, _mm_castps_si128(pick<P>(a, b)));
            }
        }
    }
    // Blocks of 8 from unaligned loads, shuffled the same way.
    for (; count >= 8; count -= 8, s += 64, d += 32) {
        for (int k = 0; k < 2; ++k) {
            const __m128 a = _mm_loadu_ps(reinterpret_cast<const float*>(s + 32 * k));
            const __m128 b = _mm_loadu_ps(reinterpret_cast<const float*>(s + 32 * k + 16));
            storea(d + 16 * k, _mm_castps_si128(pick<P>(a, b)));
        }
    }
    for (; count > 0; --count, s += 8, d += 4) move4(s + part, d);
}

// Sources of one part of a join: an array of E-byte values, or zeros.
template <size_t E>
struct Values {
    const unsigned char* p;
    bool aligned8() const { return is_aligned<8>(p); }
    uint32_t one(size_t k) const { return E == 4 ? load4(p + 4 * k) : load2(p + 2 * k); }
    __m128i eight_bytes(size_t k) const { return loadl(p + E * k); }
    __m128i sixteen_bytes(size_t k) const { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + E * k)); }
};
struct Zeros {
    bool aligned8() const { return true; }
    uint32_t one(size_t) const { return 0; }
    __m128i eight_bytes(size_t) const { return _mm_setzero_si128(); }
    __m128i sixteen_bytes(size_t) const { return _mm_setzero_si128(); }
};

// Complex floats from two part sources: once dst is 16-byte aligned, blocks
// of 8 with aligned stores (taken when at least one source is 8-byte
// aligned); every other element four, then two at a time with unaligned
// stores, then the last one.
template <class Re, class Im>
void join_floats(Re re, Im im, ComplexFloat* dst, int count) {
    unsigned char* d = reinterpret_cast<unsigned char*>(dst);
    const size_t n = size_t(count);
    size_t k = 0;
    if (is_aligned<8>(d)) {
        if (!is_aligned<16>(d)) {
            const uint32_t w[2] = {re.one(0), im.one(0)};
            std::memcpy(d, w, 8);
            if (++k == n) return;
        }
        if (re.aligned8() || im.aligned8()) {
            for (; n - k >= 8; k += 8) {
                for (size_t j = k; j < k + 8; j += 4) {
                    const __m128i r = re.sixteen_bytes(j), i = im.sixteen_bytes(j);
                    storea(d + 8 * j, _mm_unpacklo_epi32(r, i));
                    storea(d + 8 * j + 16, _mm_unpackhi_epi32(r, i));
                }
            }
        }
    }
    for (; n - k >= 4; k += 4) {
        const __m128i r = re.sixteen_bytes(k), i = im.sixteen_bytes(k);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 8 * k), _mm_unpacklo_epi32(r, i));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 8 * k + 16), _mm_unpackhi_epi32(r, i));
    }
    for (; n - k >= 2; k += 2) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + 8 * k), _mm_unpacklo_epi32(re.eight_bytes(k), im.eight_bytes(k)));
    }
    if (k < n) {
        const uint32_t w[2] = {re.one(k), im.one(k)};
        std::memcpy(d + 8 * k, w, 8);
    }
}

// Pairs of int16 from two part sources; blocks of 16 pairs from 8-byte loads
// interleaved by 16-bit lanes once dst is 16-byte aligned.
template <class Re, class Im>
void join_int16(Re re, Im im, int16_t* dst, int count) {
    unsigned char* d = reinterpret_cast<unsigned char*>(dst);
    const size_t n = size_t(count);
    size_t k = 0;
    auto one = [&](size_t j) {
        const uint16_t w[2] = {uint16_t(re.one(j)), uint16_t(im.one(j))};
        std::memcpy(d + 4 * j, w, 4);
    };
    if (is_aligned<4>(d)) {
        for (; k < n && !is_aligned<16>(d + 4 * k); ++k) one(k);
        if (re.aligned8() || im.aligned8()) {
            for (; n - k >= 16; k += 16) {
                for (size_t j = k; j < k + 16; j += 4) {
                    storea(d + 4 * j, _mm_unpacklo_epi16(re.eight_bytes(j), im.eight_bytes(j)));
                }
            }
        }
    }
    for (; k < n; ++k) one(k);
}

// The real part is the first int16 of each pair, the imaginary the second.
template <Part P>
void extract_int16(const int16_t* src, int16_t* dst, int count) {
    constexpr size_t part = kPartOffset<P, 2>;
    const unsigned char* s = reinterpret_cast<const unsigned char*>(src);
    unsigned char* d = reinterpret_cast<unsigned char*>(dst);
    // A dst that is not 2-byte aligned never reaches 16 and goes one by one.
    for (; !is_aligned<16>(d); s += 4, d += 2) {
        move2(s + part, d);
        if (--count == 0) return;
    }
    if (is_aligned<16>(s)) {
        // Each 32-bit lane sign-extends its wanted half, so the saturating
        // pack back to 16 bits leaves every value as it was.
        for (; count >= 8; count -= 8, s += 32, d += 16) {
            __m128i a = loada(s), b = loada(s + 16);
            if (P == Part::real) {
                a = _mm_slli_epi32(a, 16);
                b = _mm_slli_epi32(b, 16);
            }
            storea(d, _mm_packs_epi32(_mm_srai_epi32(a, 16), _mm_srai_epi32(b, 16)));
        }
    } else {
        for (; count >= 8; count -= 8, s += 32, d += 16) {
            for (int k = 0; k < 4; ++k) {
                const uint32_t w = load2(s + 8 * k + part) | load2(s + 8 * k + 4 + part) << 16;
                std::memcpy(d + 4 * k, &w, 4);
            }
        }
    }
    for (; count > 0; --count, s += 4, d += 2) move2(s + part, d);
}


}  // namespace

void extract_real_parts_kernel(const ComplexFloat* src, float* dst, int count) {
    extract_parts<Part::real>(src, dst, count);
}
void extract_imag_parts_kernel(const ComplexFloat* src, float* dst, int count) {
    extract_parts<Part::imaginary>(src, dst, count);
}

void join_complex_kernel(const float* re, const float* im, ComplexFloat* dst, int count) {
    join_floats(Values<4>{bytes_of(re)}, Values<4>{bytes_of(im)}, dst, count);
}
void join_real_zero_kernel(const float* re, ComplexFloat* dst, int count) {
    join_floats(Values<4>{bytes_of(re)}, Zeros{}, dst, count);
}
void join_zero_imag_kernel(const float* im, ComplexFloat* dst, int count) {
    join_floats(Zeros{}, Values<4>{bytes_of(im)}, dst, count);
}

void extract_real_parts_i16_kernel(const int16_t* src, int16_t* dst, int count) {
    extract_int16<Part::real>(src, dst, count);
}
void extract_imag_parts_i16_kernel(const int16_t* src, int16_t* dst, int count) {
    extract_int16<Part::imaginary>(src, dst, count);
}

void join_complex_i16_kernel(const int16_t* re, const int16_t* im, int16_t* dst, int count) {
    join_int16(Values<2>{bytes_of(re)}, Values<2>{bytes_of(im)}, dst, count);
}
void join_real_zero_i16_kernel(const int16_t* re, int16_t* dst, int count) {
    join_int16(Values<2>{bytes_of(re)}, Zeros{}, dst, count);
}
void join_zero_imag_i16_kernel(const int16_t* im, int16_t* dst, int count) {
    join_int16(Zeros{}, Values<2>{bytes_of(im)}, dst, count);
}

namespace {

// Two passes over src: all real parts, then all imaginary parts.
void split_complex_kernel(const ComplexFloat* src, float* re, float* im, int count) {
    extract_real_parts_kernel(src, re, count);
    extract_imag_parts_kernel(src, im, count);
}

}  // namespace

ZEL32_TARGET_END
