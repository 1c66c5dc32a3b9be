#include "vector/arithmetic/multiply.h"

#include "vector/arithmetic/add.h"
#include "common/element_access.h"

namespace zel32 {
namespace generic {

// The product of two floats is exact at 53 or 64 bits, so the one rounding
// on the store gives the single-precision product.
Status ZEL32_CALL multiply_floats_inplace(const float* src, float* srcdst, int count) {
    if (Status s = check_vector_pair_args(src, srcdst, count)) return s;
    for (int i = 0; i < count; ++i) {
        const long double x = load_wide(srcdst + i);
        store_element(srcdst + i, static_cast<float>(x * load_element(src + i)));
    }
    return STATUS_OK;
}

}  // namespace generic
}  // namespace zel32
