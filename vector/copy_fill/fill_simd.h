// The SIMD fill kernels, one body for every SIMD slot. The path's FILL row
// (kTuning) says above how many bytes a fill asks for the cache size. The body uses SSE2 intrinsics only; the later instruction sets add
// nothing a fill could use.
//
// Layout of every fill: small ranges by at most two overlapping stores per
// width, an aligning head, 64-byte passes of aligned 16-byte stores, and for
// ranges large against the largest cache non-temporal stores, so a big fill
// does not evict everything else from the cache.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/target.h"
#include "vector/copy_convert_target.h"
#include "vector/copy_fill/cache.h"
#include "vector/copy_fill/fill.h"

ZEL32_TARGET_BEGIN

namespace {

// Stores of one width from the low end of a pattern register.
inline void store1(unsigned char* p, __m128i v) { *p = static_cast<unsigned char>(_mm_cvtsi128_si32(v)); }
inline void store2(unsigned char* p, __m128i v) {
    const uint16_t w = static_cast<uint16_t>(_mm_cvtsi128_si32(v));
    std::memcpy(p, &w, 2);
}
inline void store4(unsigned char* p, __m128i v) {
    const uint32_t w = static_cast<uint32_t>(_mm_cvtsi128_si32(v));
    std::memcpy(p, &w, 4);
}
inline void store8(unsigned char* p, __m128i v) { _mm_storel_epi64(reinterpret_cast<__m128i*>(p), v); }
inline void store16(unsigned char* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
inline void store16_aligned(unsigned char* p, __m128i v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }

// One element of kUnit bytes, at any address.
template <size_t kUnit>
inline void store_unit(unsigned char* p, __m128i v) {
    if constexpr (kUnit == 2) store2(p, v);
    else if constexpr (kUnit == 4) store4(p, v);
    else if constexpr (kUnit == 8) store8(p, v);
    else store16(p, v);
}

// 1 to 15 bytes (a multiple of kUnit) with at most two overlapping stores
// of one width, or up to three single bytes. The pattern repeats every
// kUnit bytes and both stores start a multiple of kUnit from p, so the
// overlap writes the same bytes twice.
template <size_t kUnit>
inline void fill_short(unsigned char* p, size_t len, __m128i v) {
    if (len >= 8) {
        if (len != 8) store8(p, v);
        store8(p + len - 8, v);
    } else if (len >= 4) {
        if (len != 4) store4(p, v);
        store4(p + len - 4, v);
    } else if constexpr (kUnit == 2) {
        store2(p, v);
    } else {
        store1(p, v);
        if (len > 1) store1(p + 1, v);
        if (len > 2) store1(p + 2, v);
    }
}

// 16-byte aligned p: 64-byte passes, then single 16-byte stores, then the
// short rest ending exactly at p + len.
template <size_t kUnit>
inline void fill_aligned(unsigned char* p, size_t len, __m128i v) {
    for (; len >= 64; len -= 64, p += 64) {
        store16_aligned(p, v);
        store16_aligned(p + 16, v);
        store16_aligned(p + 32, v);
        store16_aligned(p + 48, v);
    }
    for (; len >= 16; len -= 16, p += 16) store16_aligned(p, v);
    if (len != 0) fill_short<kUnit>(p, len, v);
}

// 16-byte aligned p: every whole 16-byte block non-temporally, the fence
// that orders them before any later store, then the short rest as usual.
template <size_t kUnit>
inline void fill_streaming(unsigned char* p, size_t len, __m128i v) {
    __m128i* q = reinterpret_cast<__m128i*>(p);
    for (; len >= 64; len -= 64, q += 4) {
        _mm_stream_si128(q, v);
        _mm_stream_si128(q + 1, v);
        _mm_stream_si128(q + 2, v);
        _mm_stream_si128(q + 3, v);
    }
    for (; len >= 16; len -= 16, ++q) _mm_stream_si128(q, v);
    _mm_sfence();
    if (len != 0) fill_short<kUnit>(reinterpret_cast<unsigned char*>(q), len, v);
}

// The largest cache in bytes, or 0 without an answer: every size compared
// with it below is positive, so "no answer" keeps to ordinary stores.
inline size_t largest_cache_bytes() {
    const int32_t answer = query_largest_cache();
    return answer > 0 ? static_cast<size_t>(answer) : 0;
}

// The part of a byte fill above the fixed threshold, kept out of line so
// the common sizes run as a leaf without saving the pattern around a call.
__attribute__((noinline)) void fill_bytes_large(unsigned char* p, size_t len, __m128i v) {
    // A fill as large as the whole cache would only evict it.
    const size_t cache = largest_cache_bytes();
    if (cache != 0 && len >= cache) {
        fill_streaming<1>(p, len, v);
    } else {
        fill_aligned<1>(p, len, v);
    }
}

inline void fill_bytes(void* dst, size_t len, __m128i v) {
    unsigned char* p = static_cast<unsigned char*>(dst);
    if (len < 16) {
        fill_short<1>(p, len, v);
        return;
    }
    if (const size_t misaligned = reinterpret_cast<uintptr_t>(p) & 15) {
        // Head by the bits of its length, smallest first: each store lands
        // naturally aligned and the last one ends at the 16-byte boundary.
        const size_t head = 16 - misaligned;
        if (head & 1) {
            store1(p, v);
            p += 1;
        }
        if (head & 2) {
            store2(p, v);
            p += 2;
        }
        if (head & 4) {
            store4(p, v);
            p += 4;
        }
        if (head & 8) {
            store8(p, v);
            p += 8;
        }
        len -= head;  // len was at least 16, so something is left
    }
    if (len > kTuning.FILL.BYTES_STREAM_ABOVE) {
        fill_bytes_large(p, len, v);
    } else {
        fill_aligned<1>(p, len, v);
    }
}

// Every element by its own store, front to back, for starts too misaligned
// for wider stores. The empty asm hides p's progress from the vectoriser,
// which would otherwise merge these stores into 16-byte ones.
template <size_t kUnit>
void fill_each(unsigned char* p, int count, __m128i v) {
    for (int i = 0; i < count; ++i, p += kUnit) {
        __asm__("" : "+r"(p));
        store_unit<kUnit>(p, v);
    }
}

// Elements of kUnit bytes from p, which is a multiple of kUnit (of 2 for
// 2-byte elements); v holds the pattern as it stands at p.
template <size_t kUnit>
void fill_units(unsigned char* p, int count, __m128i v) {
    constexpr int kThreshold = static_cast<int>(kTuning.FILL.ELEMENTS_STREAM_ABOVE / kUnit);
    if (count > kThreshold) {
        // Single elements up to the 16-byte boundary.
        while ((reinterpret_cast<uintptr_t>(p) & 15) != 0) {
            store_unit<kUnit>(p, v);
            p += kUnit;
            if (--count == 0) return;
        }
        // Stream only when the bytes exceed the largest cache.
        const size_t cache = largest_cache_bytes();
        if (cache != 0 && static_cast<size_t>(count) > cache / kUnit) {
            fill_streaming<kUnit>(p, static_cast<size_t>(count) * kUnit, v);
        } else {
            fill_aligned<kUnit>(p, static_cast<size_t>(count) * kUnit, v);
        }
        return;
    }
    size_t len = static_cast<size_t>(count) * kUnit;
    if constexpr (kUnit < 16) {
        if (len < 16) {
            fill_short<kUnit>(p, len, v);
            return;
        }
        // The first 16 bytes unaligned, then on from the next boundary, a
        // multiple of kUnit further, so the pattern keeps its phase.
        if constexpr (kUnit == 8) {
            store16(p, v);
        } else {
            store8(p, v);
            store8(p + 8, v);
        }
        unsigned char* next = reinterpret_cast<unsigned char*>((reinterpret_cast<uintptr_t>(p) + 16) & ~uintptr_t(15));
        len -= static_cast<size_t>(next - p);
        p = next;
        if (len == 0) return;
    }
    fill_aligned<kUnit>(p, len, v);
}

// Elements of kUnit bytes at any address. A start that is not a multiple
// of half an element (of 2 bytes for 2-byte elements) never reaches a
// 16-byte boundary a whole number of elements away, so every element goes
// by its own store. A start exactly half an element off is rotated: the
// first and the last element are stored whole, and the rest, from half an
// element on, is the same byte sequence laid from an aligned address by the
// pattern turned by half an element.
template <size_t kUnit>
void fill_elements(unsigned char* p, int count, __m128i v) {
    constexpr uintptr_t kHalf = kUnit / 2;
    constexpr uintptr_t kSingly = kUnit == 2 ? 1 : kHalf - 1;
    const uintptr_t misaligned = reinterpret_cast<uintptr_t>(p) & (kUnit - 1);
    if (misaligned & kSingly) {
        fill_each<kUnit>(p, count, v);
        return;
    }
    if constexpr (kUnit > 2) {
        if (misaligned == kHalf) {
            store_unit<kUnit>(p, v);
            store_unit<kUnit>(p + static_cast<size_t>(count - 1) * kUnit, v);
            if (--count == 0) return;
            p += kHalf;
            // The pattern repeats every kUnit bytes, so turning the whole
            // register by kHalf bytes turns every element.
            v = _mm_or_si128(_mm_srli_si128(v, kHalf), _mm_slli_si128(v, 16 - kHalf));
        }
    }
    fill_units<kUnit>(p, count, v);
}

}  // namespace

void* set_bytes_kernel(uint8_t value, void* dst, size_t len) {
    fill_bytes(dst, len, _mm_set1_epi8(static_cast<char>(value)));
    return dst;
}

void* clear_bytes(void* dst, size_t len) {
    fill_bytes(dst, len, _mm_setzero_si128());
    return dst;
}

void* fill_int16_kernel(int16_t value, void* dst, int count) {
    fill_elements<2>(static_cast<unsigned char*>(dst), count, _mm_set1_epi16(value));
    return dst;
}

void* fill_int32_kernel(int32_t value, int32_t* dst, int count) {
    fill_elements<4>(reinterpret_cast<unsigned char*>(dst), count, _mm_set1_epi32(value));
    return dst;
}

void* fill_int64_kernel(int64_t value, void* dst, int count) {
    fill_elements<8>(static_cast<unsigned char*>(dst), count, _mm_set1_epi64x(value));
    return dst;
}

void* fill_int128_kernel(const void* value16, void* dst, int count) {
    fill_elements<16>(static_cast<unsigned char*>(dst), count, _mm_loadu_si128(static_cast<const __m128i*>(value16)));
    return dst;
}

ZEL32_TARGET_END
