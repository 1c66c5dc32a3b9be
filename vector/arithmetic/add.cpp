// Addition into a separate destination and of a constant on the generic path: the reference.
#define ZEL32_TARGET generic

#include "vector/arithmetic/add.h"

#include "common/element_access.h"
#include "common/target.h"

namespace zel32 {

Status check_add_floats_args(const float* a, const float* b, const float* dst, int count) {
    if (a == nullptr || b == nullptr || dst == nullptr) return STATUS_NULL_POINTER;
    if (count < 1) return STATUS_BAD_SIZE;
    return STATUS_OK;
}

}  // namespace zel32

ZEL32_TARGET_BEGIN

namespace {

// The x87 unit adds at the caller's precision control and rounds once on the
// store; at 53 or 64 bits that equals the single-precision sum.
void add_floats_kernel(const float* a, const float* b, float* dst, int count) {
    for (int i = 0; i < count; ++i) {
        const long double x = load_wide(a + i);
        store_element(dst + i, static_cast<float>(x + load_element(b + i)));
    }
}

void add_constant_kernel(float value, float* srcdst, int count) {
    const long double v = x87_operand(value);
    for (int i = 0; i < count; ++i) store_element(srcdst + i, static_cast<float>(load_element(srcdst + i) + v));
}

}  // namespace

ZEL32_TARGET_END

#include "vector/arithmetic/add_entries.h"
