// Byte copy, SSSE3 path (also run by the SSE4.1 and AVX slots).
#include <tmmintrin.h>

#include <cstring>

#include "vector/copy_fill/cache.h"
#include "vector/copy_fill/copy.h"

namespace zel32 {
namespace ssse3 {

#include "vector/copy_fill/copy_simd.h"

namespace {

// src K bytes past a 16-byte boundary (K = 4, 8 or 12): aligned loads, each
// store joining two neighbouring blocks. The aligned block below src starts
// before the source, so the first 16 bytes are loaded unaligned; each pass
// reads one block ahead, hence the 80 bytes it needs.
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

struct Path {
    static constexpr size_t kStreamTestMin = 0x100000;
    static constexpr size_t kTouchStride = 64;
    static constexpr bool kHeadToMisaligned = false;
    static constexpr Direction kDirection = Direction::page_offset;
    static constexpr bool kTailBy16 = false;
    static constexpr SmallCopy kSmallCopy = SmallCopy::forward_blocks;

    static __m128i load_unaligned(const unsigned char* p) { return load_u(p); }
    static size_t copy_misaligned(const unsigned char*& s, unsigned char*& d, size_t len) {
        switch (reinterpret_cast<uintptr_t>(s) & 15) {
            case 4: len = copy_shifted<4>(s, d, len); break;
            case 8: len = copy_shifted<8>(s, d, len); break;
            case 12: len = copy_shifted<12>(s, d, len); break;
            default: break;
        }
        return copy_passes<load_u>(s, d, len);
    }
};

}  // namespace

void* copy_bytes_kernel(const void* src, void* dst, size_t len) { return copy_bytes_body<Path>(src, dst, len); }

#include "vector/copy_fill/copy_entries.h"

}  // namespace ssse3
}  // namespace zel32
