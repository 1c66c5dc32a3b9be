// In-place addition of two vectors on the generic path: the reference.
#define ZEL32_TARGET generic

#include "vector/arithmetic/add_inplace.h"

#include "common/element_access.h"
#include "common/target.h"

namespace zel32 {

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

}  // namespace zel32

ZEL32_TARGET_BEGIN

namespace {

// One x87 addition at the caller's precision control, rounded once on the
// store: the single-precision sum.
void add_floats_inplace_kernel(const float* src, float* srcdst, int count) {
    for (int i = 0; i < count; ++i) {
        const long double x = load_wide(srcdst + i);
        store_element(srcdst + i, static_cast<float>(x + load_element(src + i)));
    }
}

}  // namespace

ZEL32_TARGET_END

#include "vector/arithmetic/add_inplace_entries.h"
