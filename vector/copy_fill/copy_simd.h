// The byte-copy kernel shared by the SIMD paths. The path's COPY row
// (kTuning) holds the streaming thresholds, the read-ahead
// stride and the shape choices (direction, small copies, tails). The loads
// for a misaligned source follow the instruction set the file is built for.
// Everything here stays in an unnamed namespace of the including path, so
// no other path's object can pick it up.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/address.h"
#include "common/target.h"
#include "vector/copy_convert_target.h"
#include "vector/copy_fill/cache.h"
#include "vector/copy_fill/copy.h"

ZEL32_TARGET_BEGIN

namespace {

inline __m128i load_a(const unsigned char* p) { return _mm_load_si128(reinterpret_cast<const __m128i*>(p)); }
inline __m128i load_u(const unsigned char* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); }
inline void store_a(unsigned char* p, __m128i v) { _mm_store_si128(reinterpret_cast<__m128i*>(p), v); }
inline void store_u(unsigned char* p, __m128i v) { _mm_storeu_si128(reinterpret_cast<__m128i*>(p), v); }
inline void store_nt(unsigned char* p, __m128i v) { _mm_stream_si128(reinterpret_cast<__m128i*>(p), v); }

inline void move1(const unsigned char* s, unsigned char* d) { *d = *s; }
inline void move2(const unsigned char* s, unsigned char* d) {
    uint16_t v;
    std::memcpy(&v, s, 2);
    std::memcpy(d, &v, 2);
}
inline void move4(const unsigned char* s, unsigned char* d) {
    uint32_t v;
    std::memcpy(&v, s, 4);
    std::memcpy(d, &v, 4);
}
inline void move8(const unsigned char* s, unsigned char* d) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(d), _mm_loadl_epi64(reinterpret_cast<const __m128i*>(s)));
}

// Moves the next N bytes (1, 2, 4 or 8) forward and steps past them.
template <size_t N>
inline void move_step(const unsigned char*& s, unsigned char*& d) {
    if constexpr (N == 1) move1(s, d);
    if constexpr (N == 2) move2(s, d);
    if constexpr (N == 4) move4(s, d);
    if constexpr (N == 8) move8(s, d);
    s += N;
    d += N;
}

// 64 bytes as four 16-byte blocks, all loads before the stores.
template <__m128i (*Load)(const unsigned char*), void (*Store)(unsigned char*, __m128i)>
inline void move64(const unsigned char* s, unsigned char* d) {
    const __m128i a = Load(s), b = Load(s + 16), c = Load(s + 32), e = Load(s + 48);
    Store(d, a);
    Store(d + 16, b);
    Store(d + 32, c);
    Store(d + 48, e);
}

// The value is discarded; the read only pulls the line into the cache.
inline void touch(const unsigned char* p) { (void)*static_cast<const volatile unsigned char*>(p); }

// 64-byte passes from any src into an aligned dst while at least 64 bytes
// remain, with the given 16-byte load; advances both pointers and returns
// the rest.
template <__m128i (*Load)(const unsigned char*)>
size_t copy_passes(const unsigned char*& src, unsigned char*& dst, size_t len) {
    // Locals, so the stores cannot be taken to alias the pointers.
    const unsigned char* s = src;
    unsigned char* d = dst;
    for (; len >= 64; len -= 64, s += 64, d += 64) move64<Load, store_a>(s, d);
    src = s;
    dst = d;
    return len;
}

// load_any(p): a 16-byte load from any address. copy_misaligned(s, d, len):
// 64-byte passes from a misaligned src to an aligned dst; advances s and d
// and returns what is left (below 64 bytes) for the small copy.
#if defined(__SSSE3__)

// SSSE3 on: src K bytes past a 16-byte boundary (K = 4, 8 or 12) is read by
// aligned loads, each store joining two neighbouring blocks. The aligned
// block below src starts before the source, so the first 16 bytes are
// loaded unaligned; each pass reads one block ahead, hence the 80 bytes it
// needs. Other sources, and every other load, take movdqu.
inline __m128i load_any(const unsigned char* p) { return load_u(p); }

template <int K>
size_t copy_shifted(const unsigned char*& src, unsigned char*& dst, size_t len) {
    // Locals, so the stores cannot be taken to alias the pointers.
    const unsigned char* s = src;
    unsigned char* d = dst;
    store_a(d, load_u(s));
    s += 16;
    d += 16;
    len -= 16;
    const unsigned char* a = s - K;
    __m128i prev = load_a(a);
    for (; len >= 80; len -= 64, s += 64, d += 64, a += 64) {
        const __m128i b1 = load_a(a + 16), b2 = load_a(a + 32), b3 = load_a(a + 48), b4 = load_a(a + 64);
        store_a(d, _mm_alignr_epi8(b1, prev, K));
        store_a(d + 16, _mm_alignr_epi8(b2, b1, K));
        store_a(d + 32, _mm_alignr_epi8(b3, b2, K));
        store_a(d + 48, _mm_alignr_epi8(b4, b3, K));
        prev = b4;
    }
    src = s;
    dst = d;
    return len;
}

inline size_t copy_misaligned(const unsigned char*& s, unsigned char*& d, size_t len) {
    switch (reinterpret_cast<uintptr_t>(s) & 15) {
        case 4: len = copy_shifted<4>(s, d, len); break;
        case 8: len = copy_shifted<8>(s, d, len); break;
        case 12: len = copy_shifted<12>(s, d, len); break;
        default: break;
    }
    return copy_passes<load_u>(s, d, len);
}

#elif defined(__SSE3__)

// SSE3: the unaligned load that stays cheap when it crosses a cache line.
inline __m128i load_any(const unsigned char* p) { return _mm_lddqu_si128(reinterpret_cast<const __m128i*>(p)); }

inline size_t copy_misaligned(const unsigned char*& s, unsigned char*& d, size_t len) {
    return copy_passes<load_any>(s, d, len);
}

#else

// SSE2: movdqu for single blocks; the passes load by halves or words.
inline __m128i load_any(const unsigned char* p) { return load_u(p); }

inline __m128i load_word(const unsigned char* p) {
    int32_t v;
    std::memcpy(&v, p, 4);
    return _mm_cvtsi32_si128(v);
}

// Sixteen bytes from four 4-byte loads, for a src 4 bytes off an 8-byte
// boundary: every load stays inside one aligned word.
inline __m128i load_by_words(const unsigned char* p) {
    const __m128i lo = _mm_unpacklo_epi32(load_word(p), load_word(p + 4));
    const __m128i hi = _mm_unpacklo_epi32(load_word(p + 8), load_word(p + 12));
    return _mm_unpacklo_epi64(lo, hi);
}

// Sixteen bytes from two 8-byte loads, for any other src alignment.
inline __m128i load_by_halves(const unsigned char* p) {
    const __m128i lo = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    const __m128i hi = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p + 8));
    return _mm_unpacklo_epi64(lo, hi);
}

inline size_t copy_misaligned(const unsigned char*& s, unsigned char*& d, size_t len) {
    if ((reinterpret_cast<uintptr_t>(s) & 7) == 4) return copy_passes<load_by_words>(s, d, len);
    return copy_passes<load_by_halves>(s, d, len);
}

#endif

// Last word first, then dst-aligned words downward, then an overlapping
// first word for a ragged start. Zero bytes copy nothing.
inline void small_end_first_words(const unsigned char* s, unsigned char* d, size_t len) {
    if (len < 4) {
        while (len > 0) {
            --len;
            d[len] = s[len];
        }
        return;
    }
    move4(s + len - 4, d + len - 4);
    size_t k = len - ((reinterpret_cast<uintptr_t>(d) + len) & 3);
    while (k >= 4) {
        k -= 4;
        move4(s + k, d + k);
    }
    if (k != 0) move4(s, d);
}

// 32, 16, 8, 4 bytes forward by the bits of len, then the last 1 to 3
// bytes from the end down. len is below 64.
inline void small_forward_blocks(const unsigned char* s, unsigned char* d, size_t len) {
    if (len & 32) {
        for (int i = 0; i < 4; ++i) move_step<8>(s, d);
    }
    if (len & 16) {
        store_u(d, load_any(s));
        s += 16;
        d += 16;
    }
    if (len & 8) move_step<8>(s, d);
    if (len & 4) move_step<4>(s, d);
    for (size_t r = len & 3; r > 0;) {
        --r;
        d[r] = s[r];
    }
}

inline void small_copy(const unsigned char* s, unsigned char* d, size_t len) {
    if constexpr (kTuning.COPY.SMALL_COPY == SmallCopy::end_first_words) {
        small_end_first_words(s, d, len);
    } else {
        small_forward_blocks(s, d, len);
    }
}

// Forward when the source's page offset runs at most 160 bytes ahead of the
// destination's (modulo the page): then no load shares its page offset with
// a store just issued, which the processor would take for a dependency on
// it. Otherwise top-down, for the same reason.
inline bool forward_by_page_offset(const unsigned char* s, const unsigned char* d) {
    const ptrdiff_t diff =
        ptrdiff_t(reinterpret_cast<uintptr_t>(s) & 4095) - ptrdiff_t(reinterpret_cast<uintptr_t>(d) & 4095);
    return (diff > 0 && diff <= 160) || diff < -3936;
}

// src and dst 16-byte aligned.
void copy_aligned(const unsigned char* s, unsigned char* d, size_t len) {
    bool forward = true;
    if constexpr (kTuning.COPY.DIRECTION == CopyDirection::by_page_offset) {
        forward = forward_by_page_offset(s, d);
    } else if constexpr (kTuning.COPY.DIRECTION == CopyDirection::top_down_below_512) {
        forward = len >= 512 && forward_by_page_offset(s, d);
    }

    if (forward) {
        for (; len >= 64; len -= 64, s += 64, d += 64) move64<load_a, store_a>(s, d);
        if constexpr (kTuning.COPY.TAIL_BY_16) {
            for (; len >= 16; len -= 16, s += 16, d += 16) store_a(d, load_a(s));
            small_copy(s, d, len);
        } else {
            if (len & 32) {
                const __m128i a = load_a(s), b = load_a(s + 16);
                store_a(d, a);
                store_a(d + 16, b);
                s += 32;
                d += 32;
            }
            if (len & 16) {
                store_a(d, load_a(s));
                s += 16;
                d += 16;
            }
            if (len & 8) move_step<8>(s, d);
            if (len & 4) move_step<4>(s, d);
            if (len & 2) move_step<2>(s, d);
            if (len & 1) move_step<1>(s, d);
        }
        return;
    }

    // Top-down: the ragged end first, smallest piece first, so what is left
    // is whole aligned 64-byte blocks; the first block is written last.
    size_t end = len;
    if (len & 1) {
        end -= 1;
        move1(s + end, d + end);
    }
    if (len & 2) {
        end -= 2;
        move2(s + end, d + end);
    }
    if (len & 4) {
        end -= 4;
        move4(s + end, d + end);
    }
    if (len & 8) {
        end -= 8;
        move8(s + end, d + end);
    }
    if (len & 16) {
        end -= 16;
        store_a(d + end, load_a(s + end));
    }
    if (len & 32) {
        end -= 32;
        const __m128i a = load_a(s + end), b = load_a(s + end + 16);
        store_a(d + end, a);
        store_a(d + end + 16, b);
    }
    while (end > 0) {
        end -= 64;
        move64<load_a, store_a>(s + end, d + end);
    }
}

// dst 16-byte aligned, any src.
void copy_by_src_alignment(const unsigned char* s, unsigned char* d, size_t len) {
    if (is_aligned<16>(s)) {
        copy_aligned(s, d, len);
        return;
    }
    len = copy_misaligned(s, d, len);
    small_copy(s, d, len);
}

// n bytes (a multiple of 16) by non-temporal stores.
void stream_blocks(const unsigned char* s, unsigned char* d, size_t n) {
    size_t off = 0;
    for (; off + 64 <= n; off += 64) move64<load_any, store_nt>(s + off, d + off);
    for (; off < n; off += 16) store_nt(d + off, load_any(s + off));
}

// Non-temporal copy to an aligned dst: each chunk's source is read ahead a
// byte per stride first, so the loads that feed the streaming
// stores hit the cache.
void copy_streaming(const unsigned char* s, unsigned char* d, size_t len) {
    constexpr size_t chunk = kTuning.COPY.STREAM_CHUNK, stride = kTuning.COPY.TOUCH_STRIDE;
    if (g_copy_stream_probe != nullptr) g_copy_stream_probe(len);
    for (; len >= chunk; len -= chunk, s += chunk, d += chunk) {
        for (size_t off = 0; off < chunk; off += stride) touch(s + off);
        stream_blocks(s, d, chunk);
    }
    // The partial chunk is read ahead from its end down.
    for (size_t off = len; off >= stride;) {
        off -= stride;
        touch(s + off);
    }
    const size_t blocks = len & ~size_t(15);
    stream_blocks(s, d, blocks);
    // Order the non-temporal stores before anything that follows.
    _mm_sfence();
    small_copy(s + blocks, d + blocks, len - blocks);
}

// Length past the path's threshold, dst aligned: stream only when the copy
// is at least half the largest cache, so it would evict most of it anyway.
void copy_large(const unsigned char* s, unsigned char* d, size_t len) {
    const int32_t cache = query_largest_cache();
    if (cache < 0 || len < (size_t(cache) >> 1)) {
        copy_by_src_alignment(s, d, len);
    } else {
        copy_streaming(s, d, len);
    }
}

}  // namespace

void* copy_bytes_kernel(const void* src, void* dst, size_t len) {
    const unsigned char* s = static_cast<const unsigned char*>(src);
    unsigned char* d = static_cast<unsigned char*>(dst);
    if (len < 64) {
        small_copy(s, d, len);
        return dst;
    }

    if (!is_aligned<16>(d)) {
        // One unaligned block brings dst to a 16-byte boundary; the aligned
        // copy that follows overlaps part of it.
        store_u(d, load_any(s));
        const size_t step = 16 - (reinterpret_cast<uintptr_t>(d) & 15);
        s += step;
        d += step;
        len -= step;
        if (len < 64) {
            small_copy(s, d, len);
            return dst;
        }
        if constexpr (kTuning.COPY.HEAD_TO_MISALIGNED) {
            if (len >= kTuning.COPY.CACHE_QUERY_BYTES) {
                copy_large(s, d, len);
            } else {
                len = copy_misaligned(s, d, len);
                small_copy(s, d, len);
            }
            return dst;
        }
        if (is_aligned<16>(s)) {
            copy_aligned(s, d, len);
            return dst;
        }
    }

    if (len >= kTuning.COPY.CACHE_QUERY_BYTES) {
        copy_large(s, d, len);
    } else {
        copy_by_src_alignment(s, d, len);
    }
    return dst;
}

ZEL32_TARGET_END
