// Byte copy, SSE2 path.
#include <emmintrin.h>

#include <cstring>

#include "vector/copy_fill/cache.h"
#include "vector/copy_fill/copy.h"

namespace zel32 {
namespace sse2 {

#include "vector/copy_fill/copy_simd.h"

namespace {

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

struct Path {
    // Streaming is considered above 128 KiB.
    static constexpr size_t kStreamTestMin = 0x20000 + 1;
    static constexpr size_t kTouchStride = 32;
    static constexpr bool kHeadToMisaligned = true;
    static constexpr Direction kDirection = Direction::always_forward;
    static constexpr bool kTailBy16 = true;
    static constexpr SmallCopy kSmallCopy = SmallCopy::end_first_words;

    static __m128i load_unaligned(const unsigned char* p) { return load_u(p); }
    static size_t copy_misaligned(const unsigned char*& s, unsigned char*& d, size_t len) {
        if ((reinterpret_cast<uintptr_t>(s) & 7) == 4) return copy_passes<load_by_words>(s, d, len);
        return copy_passes<load_by_halves>(s, d, len);
    }
};

}  // namespace

void* copy_bytes_kernel(const void* src, void* dst, size_t len) { return copy_bytes_body<Path>(src, dst, len); }

#include "vector/copy_fill/copy_entries.h"

}  // namespace sse2
}  // namespace zel32
