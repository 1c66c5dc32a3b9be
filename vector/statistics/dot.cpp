// The dot product on the generic path: the reference.
#define ZEL32_TARGET generic

#include "vector/statistics/dot.h"
#include "common/element_access.h"
#include "common/target.h"

namespace zel32 {

Status check_dot_args(const float* a, const float* b, int count, const float* result) {
    if (a == nullptr || b == nullptr || result == nullptr) return STATUS_NULL_POINTER;
    if (count <= 0) return STATUS_BAD_SIZE;
    return STATUS_OK;
}

}  // namespace zel32

ZEL32_TARGET_BEGIN

// Index order in the x87 unit: the products are exact at 53- or 64-bit
// precision, the sum keeps the x87 exponent range, and only the store
// rounds to float.
void dot_product_kernel(const float* a, const float* b, int count, float* result) {
    long double s = 0;
    for (int k = 0; k < count; ++k) s = s + load_wide(a + k) * load_wide(b + k);
    *result = static_cast<float>(s);
}

ZEL32_TARGET_END

#include "vector/statistics/dot_entries.h"
