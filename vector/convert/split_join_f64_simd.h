// The 8-byte split and join movers of one SIMD path. Extract streams when the items left after the head, minus one
// block of 8, exceed kTuning.SPLIT_JOIN.EXTRACT_F64_STREAM_ABOVE; join when
// the items, minus one block of 4, exceed JOIN_F64_STREAM_ABOVE.
// Streamed blocks bypass the cache, so a fence orders them before the call
// returns and the caller hands the result on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/target.h"
#include "vector/convert/split_join.h"
#include "vector/copy_convert_target.h"

ZEL32_TARGET_BEGIN

namespace {

inline void move8(const unsigned char* s, unsigned char* d) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s)));
}

template <bool Stream>
inline void store_pair(unsigned char* d, __m128i lo, __m128i hi) {
    const __m128i v = _mm_unpacklo_epi64(lo, hi);
    if (Stream) {
        _mm_stream_si128(reinterpret_cast<__m128i*>(d), v);
    } else {
        _mm_store_si128(reinterpret_cast<__m128i*>(d), v);
    }
}

// Blocks of 8 items into a 16-byte aligned dst; returns the items left.
template <bool Stream>
int extract_f64_blocks(const unsigned char*& s, unsigned char*& d, int count) {
    for (; count >= 8; count -= 8, s += 128, d += 64) {
        for (int k = 0; k < 4; ++k) {
            store_pair<Stream>(d + 16 * k, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + 32 * k)),
                               _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s + 32 * k + 16)));
        }
    }
    return count;
}

template <bool Stream>
int join_f64_blocks(const unsigned char*& re, const unsigned char*& im, unsigned char*& d, int count) {
    for (; count >= 4; count -= 4, re += 32, im += 32, d += 64) {
        for (int k = 0; k < 4; ++k) {
            store_pair<Stream>(d + 16 * k, _mm_loadl_epi64(reinterpret_cast<const __m128i*>(re + 8 * k)),
                               _mm_loadl_epi64(reinterpret_cast<const __m128i*>(im + 8 * k)));
        }
    }
    return count;
}

}  // namespace

void extract_real_parts_f64_kernel(const void* src, void* dst, int count) {
    const unsigned char* s = static_cast<const unsigned char*>(src);
    unsigned char* d = static_cast<unsigned char*>(dst);
    // A dst that is not 8-byte aligned never reaches 16 and goes item by item.
    for (; (reinterpret_cast<uintptr_t>(d) & 15) != 0; s += 16, d += 8) {
        move8(s, d);
        if (--count == 0) return;
    }
    if (count - 8 > kTuning.SPLIT_JOIN.EXTRACT_F64_STREAM_ABOVE) {
        count = extract_f64_blocks<true>(s, d, count);
        _mm_sfence();
    } else {
        count = extract_f64_blocks<false>(s, d, count);
    }
    for (; count > 0; --count, s += 16, d += 8) move8(s, d);
}

void join_complex_f64_kernel(const void* re, const void* im, void* dst, int count) {
    const unsigned char* r = static_cast<const unsigned char*>(re);
    const unsigned char* i = static_cast<const unsigned char*>(im);
    unsigned char* d = static_cast<unsigned char*>(dst);
    // Items are 16 bytes: a misaligned dst stays misaligned, item by item.
    if ((reinterpret_cast<uintptr_t>(d) & 15) == 0) {
        if (count - 4 > kTuning.SPLIT_JOIN.JOIN_F64_STREAM_ABOVE) {
            count = join_f64_blocks<true>(r, i, d, count);
            _mm_sfence();
        } else {
            count = join_f64_blocks<false>(r, i, d, count);
        }
    }
    for (; count > 0; --count, r += 8, i += 8, d += 16) {
        move8(r, d);
        move8(i, d + 8);
    }
}

ZEL32_TARGET_END
