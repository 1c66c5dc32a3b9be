// move_floats on the generic path: byte by byte, in the direction that
// leaves dst holding the former contents of src.
#define ZEL32_TARGET generic

#include <cstddef>
#include <cstdint>

#include "common/target.h"
#include "fir/helpers/move.h"

ZEL32_TARGET_BEGIN

namespace {

// Addresses are compared as integers: the two runs may lie in different
// arrays, which the pointers' own order does not cover.
void move_bytes_kernel(const void* src, void* dst, size_t nbytes) {
    const unsigned char* s = static_cast<const unsigned char*>(src);
    unsigned char* d = static_cast<unsigned char*>(dst);
    const uintptr_t from = reinterpret_cast<uintptr_t>(s), to = reinterpret_cast<uintptr_t>(d);
    if (from > to) {
        for (size_t i = 0; i < nbytes; ++i) d[i] = s[i];
    } else if (from < to) {
        for (size_t i = nbytes; i > 0; --i) d[i - 1] = s[i - 1];
    }
}

}  // namespace

ZEL32_TARGET_END

#include "fir/helpers/move_entries.h"
