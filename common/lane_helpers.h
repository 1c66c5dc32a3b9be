// Small SIMD helpers of the element-wise, conversion and FIR kernels: the
// path's loads and stores of 16, 8 and 4 bytes, lane selects and range
// tests. Everything is in the path's namespace with internal linkage, so
// every path keeps its own copy: nothing here can be merged with another
// path's code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "common/address.h"
#include "common/target.h"

ZEL32_TARGET_BEGIN

namespace {

// How a block is loaded: aligned; plain misaligned (movdqu); or split, the
// path's load for blocks that may cross a cache line (lddqu from SSE3 on,
// movdqu before).
enum class Load { aligned, plain, split };

template <Load L>
inline __m128i load16(const void* p) {
    const __m128i* q = static_cast<const __m128i*>(p);
    if constexpr (L == Load::aligned) return _mm_load_si128(q);
#if defined(__SSE3__)
    if constexpr (L == Load::split) return _mm_lddqu_si128(q);
#endif
    return _mm_loadu_si128(q);
}

template <Load L>
inline __m128 load4f(const float* p) {
    return _mm_castsi128_ps(load16<L>(p));
}

template <bool Aligned>
inline void store16(void* p, __m128i v) {
    __m128i* q = static_cast<__m128i*>(p);
    if constexpr (Aligned) _mm_store_si128(q, v); else _mm_storeu_si128(q, v);
}

template <bool Aligned>
inline void store4f(float* p, __m128 v) {
    store16<Aligned>(p, _mm_castps_si128(v));
}

// Eight bytes into the low half of a register and back (movq).
inline __m128 load2f(const float* p) { return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))); }
inline void store2f(float* p, __m128 v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_castps_si128(v)); }

// Bytes bytes (2, 4 or 8) into the low lanes of a register, the rest zero.
template <int Bytes>
inline __m128i load_low(const void* p) {
    static_assert(Bytes == 2 || Bytes == 4 || Bytes == 8, "partial load");
    if constexpr (Bytes == 8) {
        return _mm_loadl_epi64(static_cast<const __m128i*>(p));
    } else if constexpr (Bytes == 4) {
        int32_t w;
        std::memcpy(&w, p, 4);
        return _mm_cvtsi32_si128(w);
    } else {
        uint16_t w;
        std::memcpy(&w, p, 2);
        return _mm_cvtsi32_si128(w);
    }
}

// The first Bytes bytes of v (at most 4, 8 or 16) to p, little-endian: the
// low bytes first. Aligned only matters for 16 bytes.
template <size_t Bytes, bool Aligned = false>
inline void put_low(void* p, __m128i v) {
    if constexpr (Bytes == 16) {
        store16<Aligned>(p, v);
    } else if constexpr (Bytes == 8) {
        _mm_storel_epi64(static_cast<__m128i*>(p), v);
    } else {
        const int32_t w = _mm_cvtsi128_si32(v);
        std::memcpy(p, &w, Bytes);
    }
}

// Calls f with the Load as a compile-time constant.
template <typename F>
inline void with_load(Load l, F&& f) {
    switch (l) {
    case Load::aligned: f(std::integral_constant<Load, Load::aligned>{}); break;
    case Load::plain: f(std::integral_constant<Load, Load::plain>{}); break;
    case Load::split: f(std::integral_constant<Load, Load::split>{}); break;
    }
}

inline __m128 splat_bits(uint32_t bits) { return _mm_castsi128_ps(_mm_set1_epi32(static_cast<int32_t>(bits))); }

inline __m128 select(__m128 mask, __m128 yes, __m128 no) {
    return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}

// Lanes whose bit pattern, read as unsigned, lies in [Lo, Hi]: one add and
// one signed compare (the add moves the range to the bottom of the signed
// order).
template <uint32_t Lo, uint32_t Hi>
inline __m128i bits_in_range(__m128 v) {
    static_assert(Lo <= Hi, "empty range");
    const __m128i moved = _mm_add_epi32(_mm_castps_si128(v), _mm_set1_epi32(static_cast<int32_t>(0x80000000u - Lo)));
    const int32_t limit = static_cast<int32_t>(Hi - Lo + 1 + 0x80000000u);
    return _mm_cmpgt_epi32(_mm_set1_epi32(limit), moved);
}

}  // namespace

namespace {

// The load for a block source that is not known to be aligned: aligned
// when it is; from SSE3 on, movdqu when 8-aligned and lddqu otherwise;
// movdqu before.
inline Load load_for(const void* p) {
    if ((address_of(p) & 15) == 0) return Load::aligned;
#if defined(__SSE3__)
    if ((address_of(p) & 7) != 0) return Load::split;
#endif
    return Load::plain;
}

}  // namespace

ZEL32_TARGET_END
