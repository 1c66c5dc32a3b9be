/*
 * Rejects null pointers and counts below 1, so a kernel may read src[0] unconditionally
 * afterwards.
 */
#include "vector/statistics/reduction.h"

namespace zel32 {

Status check_reduction_args(const void* src, int count, const void* result) {
    if (src == nullptr || result == nullptr) return STATUS_NULL_POINTER;
    if (count <= 0) return STATUS_BAD_SIZE;
    return STATUS_OK;
}

}  // namespace zel32
