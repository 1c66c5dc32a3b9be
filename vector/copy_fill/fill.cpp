// Fills on the generic path: the reference.
#define ZEL32_TARGET generic

#include <cstring>

#include "vector/copy_fill/fill.h"
#include "common/target.h"

ZEL32_TARGET_BEGIN

// Bytes up to a 4-byte aligned dst, then 32-byte passes of the byte
// replicated into words, then the tail bytes.
void* set_bytes_kernel(uint8_t value, void* dst, size_t len) {
    unsigned char* d = static_cast<unsigned char*>(dst);
    while (len > 0 && (reinterpret_cast<uintptr_t>(d) & 3) != 0) {
        *d++ = value;
        --len;
    }
    const uint32_t word = value * 0x01010101u;
    const size_t tail = len & 31;
    for (size_t m = len - tail; m > 0; m -= 32, d += 32) {
        for (int i = 0; i < 8; ++i) std::memcpy(d + 4 * i, &word, 4);
    }
    for (size_t i = 0; i < tail; ++i) d[i] = value;
    return dst;
}

void* clear_bytes(void* dst, size_t len) { return set_bytes_kernel(0, dst, len); }

// Eight elements per pass, then the rest singly; no alignment step.
void* fill_int32_kernel(int32_t value, int32_t* dst, int count) {
    if (count <= 0) return dst;
    unsigned char* d = reinterpret_cast<unsigned char*>(dst);
    const int tail = count & 7;
    for (int m = count - tail; m > 0; m -= 8, d += 32) {
        for (int i = 0; i < 8; ++i) std::memcpy(d + 4 * i, &value, 4);
    }
    for (int i = 0; i < tail; ++i) std::memcpy(d + 4 * i, &value, 4);
    return dst;
}

ZEL32_TARGET_END

#include "vector/copy_fill/fill_entries.h"
