// The byte-copy kernel body shared by the SIMD paths. Included inside one
// path's namespace, after <emmintrin.h> (or later), vector/cache.h and
// vector/copy.h; the file then defines a traits struct with that path's
// thresholds, load kind and misaligned-source loop and instantiates
// copy_bytes_body with it. Everything here stays in an unnamed namespace of
// the including path, so no other path's object can pick it up.
//
// A traits struct P holds:
//   kStreamTestMin    smallest length (after the dst head) that asks for the
//                     cache size
//   kTouchStride      distance between the source bytes read ahead of each
//                     streamed chunk
//   kHeadToMisaligned after a dst head, skip the src alignment check and go
//                     straight to the streaming test or the misaligned loop
//   kDirection        how the aligned copy picks its direction
//   kTailBy16         the forward aligned copy ends with 16-byte blocks and
//                     a small copy, not with the 32/16/8/4/2/1 ladder
//   kSmallCopy        the path's method for copies below 64 bytes
//   load_unaligned(p) 16-byte load from any address
//   copy_misaligned(s, d, len) copies 64-byte passes from a misaligned src
//                     to an aligned dst, advances s and d, returns what is
//                     left (below 64 bytes) for the small copy
namespace {

enum class Direction { always_forward, top_down_below_512, page_offset };
enum class SmallCopy { end_first_words, forward_blocks };

constexpr size_t kStreamChunk = 0x40000;

inline bool aligned16(const void* p) { return (reinterpret_cast<uintptr_t>(p) & 15) == 0; }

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
template <class P>
inline void small_forward_blocks(const unsigned char* s, unsigned char* d, size_t len) {
    if (len & 32) {
        for (int i = 0; i < 4; ++i) move_step<8>(s, d);
    }
    if (len & 16) {
        store_u(d, P::load_unaligned(s));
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

template <class P>
inline void small_copy(const unsigned char* s, unsigned char* d, size_t len) {
    if constexpr (P::kSmallCopy == SmallCopy::end_first_words) {
        small_end_first_words(s, d, len);
    } else {
        small_forward_blocks<P>(s, d, len);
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
template <class P>
void copy_aligned(const unsigned char* s, unsigned char* d, size_t len) {
    bool forward = true;
    if constexpr (P::kDirection == Direction::page_offset) {
        forward = forward_by_page_offset(s, d);
    } else if constexpr (P::kDirection == Direction::top_down_below_512) {
        forward = len >= 512 && forward_by_page_offset(s, d);
    }

    if (forward) {
        for (; len >= 64; len -= 64, s += 64, d += 64) move64<load_a, store_a>(s, d);
        if constexpr (P::kTailBy16) {
            for (; len >= 16; len -= 16, s += 16, d += 16) store_a(d, load_a(s));
            small_copy<P>(s, d, len);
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
template <class P>
void copy_by_src_alignment(const unsigned char* s, unsigned char* d, size_t len) {
    if (aligned16(s)) {
        copy_aligned<P>(s, d, len);
        return;
    }
    len = P::copy_misaligned(s, d, len);
    small_copy<P>(s, d, len);
}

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

// n bytes (a multiple of 16) by non-temporal stores.
template <class P>
void stream_blocks(const unsigned char* s, unsigned char* d, size_t n) {
    size_t off = 0;
    for (; off + 64 <= n; off += 64) move64<P::load_unaligned, store_nt>(s + off, d + off);
    for (; off < n; off += 16) store_nt(d + off, P::load_unaligned(s + off));
}

// Non-temporal copy to an aligned dst: each 256 KiB chunk's source is read
// ahead a byte per stride first, so the loads that feed the streaming
// stores hit the cache.
template <class P>
void copy_streaming(const unsigned char* s, unsigned char* d, size_t len) {
    if (g_copy_stream_probe != nullptr) g_copy_stream_probe(len);
    for (; len >= kStreamChunk; len -= kStreamChunk, s += kStreamChunk, d += kStreamChunk) {
        for (size_t off = 0; off < kStreamChunk; off += P::kTouchStride) touch(s + off);
        stream_blocks<P>(s, d, kStreamChunk);
    }
    // The partial chunk is read ahead from its end down.
    for (size_t off = len; off >= P::kTouchStride;) {
        off -= P::kTouchStride;
        touch(s + off);
    }
    const size_t blocks = len & ~size_t(15);
    stream_blocks<P>(s, d, blocks);
    // Order the non-temporal stores before anything that follows.
    _mm_sfence();
    small_copy<P>(s + blocks, d + blocks, len - blocks);
}

// Length past the path's threshold, dst aligned: stream only when the copy
// is at least half the largest cache, so it would evict most of it anyway.
template <class P>
void copy_large(const unsigned char* s, unsigned char* d, size_t len) {
    const int32_t cache = query_largest_cache();
    if (cache < 0 || len < (size_t(cache) >> 1)) {
        copy_by_src_alignment<P>(s, d, len);
    } else {
        copy_streaming<P>(s, d, len);
    }
}

template <class P>
void* copy_bytes_body(const void* src, void* dst, size_t len) {
    const unsigned char* s = static_cast<const unsigned char*>(src);
    unsigned char* d = static_cast<unsigned char*>(dst);
    if (len < 64) {
        small_copy<P>(s, d, len);
        return dst;
    }

    if (!aligned16(d)) {
        // One unaligned block brings dst to a 16-byte boundary; the aligned
        // copy that follows overlaps part of it.
        store_u(d, P::load_unaligned(s));
        const size_t step = 16 - (reinterpret_cast<uintptr_t>(d) & 15);
        s += step;
        d += step;
        len -= step;
        if (len < 64) {
            small_copy<P>(s, d, len);
            return dst;
        }
        if constexpr (P::kHeadToMisaligned) {
            if (len >= P::kStreamTestMin) {
                copy_large<P>(s, d, len);
            } else {
                len = P::copy_misaligned(s, d, len);
                small_copy<P>(s, d, len);
            }
            return dst;
        }
        if (aligned16(s)) {
            copy_aligned<P>(s, d, len);
            return dst;
        }
    }

    if (len >= P::kStreamTestMin) {
        copy_large<P>(s, d, len);
    } else {
        copy_by_src_alignment<P>(s, d, len);
    }
    return dst;
}

}  // namespace
