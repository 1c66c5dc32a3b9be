// The absolute-value loop of the SIMD paths and its integer kernels; the
// float and double kernels (vector/elementwise/abs_float_simd.h) are built
// on the same loop. What differs between the paths follows from the
// instruction set the file is compiled for: from SSE3 on misaligned blocks
// are loaded with lddqu, and from SSSE3 on the integer absolute values are
// taken with pabsw/pabsd.
//
// Every kernel is one loop over bytes: a head that brings dst to a 16-byte
// boundary, blocks whose loads all come before their stores (so src == dst
// is safe), and a tail of halving steps.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "common/lane_helpers.h"
#include "common/target.h"
#include "vector/elementwise/abs.h"

ZEL32_TARGET_BEGIN

namespace {

// Sub-vector pieces go through the low lanes of a register.
template <typename Op>
inline void apply8(const unsigned char* s, unsigned char* d, Op op) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d), op(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(s))));
}
template <typename Op>
inline void apply4(const unsigned char* s, unsigned char* d, Op op) {
    int32_t v;
    std::memcpy(&v, s, 4);
    v = _mm_cvtsi128_si32(op(_mm_cvtsi32_si128(v)));
    std::memcpy(d, &v, 4);
}
template <typename Op>
inline void apply2(const unsigned char* s, unsigned char* d, Op op) {
    int16_t v;
    std::memcpy(&v, s, 2);
    v = static_cast<int16_t>(_mm_cvtsi128_si32(op(_mm_cvtsi32_si128(v))));
    std::memcpy(d, &v, 2);
}

template <int Vectors, Load L, bool AlignedStores, typename Op>
void blocks(const unsigned char*& s, unsigned char*& d, size_t n, Op op) {
    for (; n > 0; --n, s += 16 * Vectors, d += 16 * Vectors) {
        __m128i v[Vectors];
        for (int i = 0; i < Vectors; ++i) v[i] = load16<L>(s + 16 * i);
        for (int i = 0; i < Vectors; ++i) store16<AlignedStores>(d + 16 * i, op(v[i]));
    }
}

// The rest after the head: blocks of 16 * Vectors bytes with the loop form
// chosen once, then the tail. dst is 16-aligned here unless it was not even
// aligned to its element size.
template <int Vectors, bool PlainWhen8Aligned, typename Op>
void blocks_and_tail(const unsigned char* s, unsigned char* d, size_t len, Op op) {
    constexpr size_t kBlock = 16 * Vectors;
    if (const size_t n = len / kBlock) {
        if (address_of(d) & 15) {
            blocks<Vectors, Load::split, false>(s, d, n, op);
        } else if ((address_of(s) & 15) == 0) {
            blocks<Vectors, Load::aligned, true>(s, d, n, op);
        } else if (PlainWhen8Aligned && (address_of(s) & 7) == 0) {
            blocks<Vectors, Load::plain, true>(s, d, n, op);
        } else {
            blocks<Vectors, Load::split, true>(s, d, n, op);
        }
    }
    len %= kBlock;
    if (Vectors > 2 && (len & 32)) {
        const __m128i a = load16<Load::split>(s), b = load16<Load::split>(s + 16);
        store16<false>(d, op(a));
        store16<false>(d + 16, op(b));
        s += 32, d += 32;
    }
    if (len & 16) {
        store16<false>(d, op(load16<Load::split>(s)));
        s += 16, d += 16;
    }
    if (len & 8) apply8(s, d, op), s += 8, d += 8;
    if (len & 4) apply4(s, d, op), s += 4, d += 4;
    if (len & 2) apply2(s, d, op);
}

// One element at a time while dst is at least `step` bytes past a 16-byte
// boundary; returns the bytes left.
template <typename Op>
size_t head(const unsigned char*& s, unsigned char*& d, size_t len, size_t step, Op op) {
    while (len > 0 && (address_of(d) & 15) >= step) {
        if (step == 4) apply4(s, d, op); else apply2(s, d, op);
        s += step, d += step, len -= step;
    }
    return len;
}

#if defined(__SSSE3__)
// pabsw leaves -32768 alone, so lift it to -32767 first.
struct AbsInt16 {
    __m128i operator()(__m128i v) const { return _mm_abs_epi16(_mm_max_epi16(v, _mm_set1_epi16(-32767))); }
};
// pabsd leaves -2^31 negative; flipping all its bits gives 2^31 - 1.
struct AbsInt32 {
    __m128i operator()(__m128i v) const {
        const __m128i a = _mm_abs_epi32(v);
        return _mm_xor_si128(a, _mm_srai_epi32(a, 31));
    }
};
#else
// (x ^ s) - s with s the sign: the saturating subtraction caps -32768.
struct AbsInt16 {
    __m128i operator()(__m128i v) const {
        const __m128i s = _mm_srai_epi16(v, 15);
        return _mm_subs_epi16(_mm_xor_si128(v, s), s);
    }
};
// (x ^ s) - (e ^ s) with e marking -2^31: subtracts one less there.
struct AbsInt32 {
    __m128i operator()(__m128i v) const {
        const __m128i s = _mm_srai_epi32(v, 31);
        const __m128i e = _mm_cmpeq_epi32(v, _mm_set1_epi32(INT32_MIN));
        return _mm_sub_epi32(_mm_xor_si128(v, s), _mm_xor_si128(e, s));
    }
};
#endif

}  // namespace

void abs_int16_sat_kernel(const int16_t* src, int16_t* dst, int count) {
    const unsigned char* s = bytes_of(src);
    unsigned char* d = bytes_of(dst);
    if (size_t len = head(s, d, size_t(count) * 2, 2, AbsInt16{})) blocks_and_tail<2, true>(s, d, len, AbsInt16{});
}

void abs_int32_sat_kernel(const int32_t* src, int32_t* dst, int count) {
    const unsigned char* s = bytes_of(src);
    unsigned char* d = bytes_of(dst);
    if (size_t len = head(s, d, size_t(count) * 4, 4, AbsInt32{})) blocks_and_tail<2, true>(s, d, len, AbsInt32{});
}

ZEL32_TARGET_END
