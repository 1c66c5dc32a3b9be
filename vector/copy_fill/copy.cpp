// Byte copy on the generic path: the reference.
#define ZEL32_TARGET generic

#include <cstring>

#include "vector/copy_fill/copy.h"
#include "common/target.h"

namespace zel32 {

void (*g_copy_stream_probe)(size_t len) = nullptr;

}  // namespace zel32

ZEL32_TARGET_BEGIN

// Bytes up to a 4-byte aligned dst, then 32-byte passes of 4-byte words,
// then the tail bytes.
void* copy_bytes_kernel(const void* src, void* dst, size_t len) {
    const unsigned char* s = static_cast<const unsigned char*>(src);
    unsigned char* d = static_cast<unsigned char*>(dst);
    while (len > 0 && (reinterpret_cast<uintptr_t>(d) & 3) != 0) {
        *d++ = *s++;
        --len;
    }
    const size_t tail = len & 31;
    for (size_t m = len - tail; m > 0; m -= 32, s += 32, d += 32) {
        uint32_t w[8];
        std::memcpy(w, s, 32);
        std::memcpy(d, w, 32);
    }
    for (size_t i = 0; i < tail; ++i) d[i] = s[i];
    return dst;
}

ZEL32_TARGET_END

#include "vector/copy_fill/copy_entries.h"
