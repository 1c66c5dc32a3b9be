/*
 * Returns the status of the first failed check, without reading the data, so a null pointer with
 * count 0 reports STATUS_NULL_POINTER.
 */
#include "common/args.h"

namespace zel32 {

Status check_vector_args(const void* data, int count) {
    if (data == nullptr) return STATUS_NULL_POINTER;
    if (count < 1) return STATUS_BAD_SIZE;
    return STATUS_OK;
}

Status check_vector_pair_args(const void* src, const void* dst, int count) {
    if (src == nullptr || dst == nullptr) return STATUS_NULL_POINTER;
    if (count < 1) return STATUS_BAD_SIZE;
    return STATUS_OK;
}

}  // namespace zel32
