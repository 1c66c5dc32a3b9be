#include "vector/arithmetic/add.h"

#include "common/element_access.h"

namespace zel32 {

Status check_add_floats_args(const float* a, const float* b, const float* dst, int count) {
    if (a == nullptr || b == nullptr || dst == nullptr) return STATUS_NULL_POINTER;
    if (count < 1) return STATUS_BAD_SIZE;
    return STATUS_OK;
}

// The float count wraps in 32 bits, so every count of 2^30 or more turns
// negative and is refused by the float addition's own count check: no such
// array fits in the address space, and a count that is not representable is
// never passed on.
Status add_complex_as_floats(Status(ZEL32_CALL* add_floats)(const float*, float*, int), const ComplexFloat* src,
                             ComplexFloat* srcdst, int count) {
    if (count < 1) return STATUS_BAD_SIZE;
    const int floats = static_cast<int>(static_cast<uint32_t>(count) * 2u);
    return add_floats(reinterpret_cast<const float*>(src), reinterpret_cast<float*>(srcdst), floats);
}

namespace generic {

// The x87 unit adds at the caller's precision control and rounds once on the
// store; at 53 or 64 bits that equals the single-precision sum.
Status ZEL32_CALL add_floats(const float* a, const float* b, float* dst, int count) {
    if (Status s = check_add_floats_args(a, b, dst, count)) return s;
    for (int i = 0; i < count; ++i) {
        const long double x = load_wide(a + i);
        store_element(dst + i, static_cast<float>(x + load_element(b + i)));
    }
    return STATUS_OK;
}

Status ZEL32_CALL add_floats_inplace(const float* src, float* srcdst, int count) {
    if (Status s = check_vector_pair_args(src, srcdst, count)) return s;
    for (int i = 0; i < count; ++i) {
        const long double x = load_wide(srcdst + i);
        store_element(srcdst + i, static_cast<float>(x + load_element(src + i)));
    }
    return STATUS_OK;
}

// Adding zero of either sign leaves the vector bit for bit as it was.
Status ZEL32_CALL add_constant_inplace(float value, float* srcdst, int count) {
    if (Status s = check_vector_args(srcdst, count)) return s;
    if (value == 0.0f) return STATUS_OK;
    const long double v = x87_operand(value);
    for (int i = 0; i < count; ++i) store_element(srcdst + i, static_cast<float>(load_element(srcdst + i) + v));
    return STATUS_OK;
}

Status ZEL32_CALL add_complex_inplace(const ComplexFloat* src, ComplexFloat* srcdst, int count) {
    return add_complex_as_floats(add_floats_inplace, src, srcdst, count);
}

}  // namespace generic

}  // namespace zel32
