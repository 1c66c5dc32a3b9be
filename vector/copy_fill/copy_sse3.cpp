// Byte copy, SSE3 path.
#include <pmmintrin.h>

#include <cstring>

#include "vector/copy_fill/cache.h"
#include "vector/copy_fill/copy.h"

namespace zel32 {
namespace sse3 {

#include "vector/copy_fill/copy_simd.h"

namespace {

struct Path {
    static constexpr size_t kStreamTestMin = 0x80000;
    static constexpr size_t kTouchStride = 64;
    static constexpr bool kHeadToMisaligned = false;
    // Short aligned copies go top-down; from 512 bytes the page offsets
    // decide.
    static constexpr Direction kDirection = Direction::top_down_below_512;
    static constexpr bool kTailBy16 = false;
    static constexpr SmallCopy kSmallCopy = SmallCopy::end_first_words;

    // The unaligned load that stays cheap when it crosses a cache line.
    static __m128i load_unaligned(const unsigned char* p) {
        return _mm_lddqu_si128(reinterpret_cast<const __m128i*>(p));
    }
    static size_t copy_misaligned(const unsigned char*& s, unsigned char*& d, size_t len) {
        return copy_passes<load_unaligned>(s, d, len);
    }
};

}  // namespace

void* copy_bytes_kernel(const void* src, void* dst, size_t len) { return copy_bytes_body<Path>(src, dst, len); }

#include "vector/copy_fill/copy_entries.h"

}  // namespace sse3
}  // namespace zel32
