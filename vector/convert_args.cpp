/*
 * Tests the arguments without dereferencing them; the first failure decides the status.
 */
#include "vector/convert_args.h"

namespace zel32 {

Status check_conversion_args(const void* src, const void* dst, int count) {
    if (src == nullptr) return STATUS_NULL_POINTER;
    if (dst == nullptr) return STATUS_NULL_POINTER;
    // Zero is an error too, not an empty success.
    if (count < 1) return STATUS_BAD_SIZE;
    return STATUS_OK;
}

}  // namespace zel32
