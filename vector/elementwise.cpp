/*
 * Argument check and double rounding for the element-wise operations.
 */
#include "vector/elementwise.h"

namespace zel32 {

Status check_elementwise_args(const void* src, const void* dst, int count) {
    if (src == nullptr || dst == nullptr) return STATUS_NULL_POINTER;
    if (count <= 0) return STATUS_BAD_SIZE;
    return STATUS_OK;
}

namespace generic {

double stored_double(double v) {
    // Volatile forces the store and reload; a plain copy could stay in a register.
    volatile double d = v;
    return d;
}

}  // namespace generic

}  // namespace zel32
