// multiply_packed_spectra on the generic path: the x87 unit forms each
// product and sum at the caller's precision, and each result is rounded to
// float once, where it is stored.
#define ZEL32_TARGET generic

#include <cstddef>
#include <cstdint>

#include "common/element_access.h"
#include "common/target.h"
#include "common/x87.h"
#include "fir/helpers/products.h"

ZEL32_TARGET_BEGIN

namespace {

// x[0..1] := h[0..1] * x[0..1] as one complex bin.
inline void multiply_bin(const float* h, float* x) {
    const long double ar = load_wide(h), ai = load_wide(h + 1);
    const long double br = load_wide(x), bi = load_wide(x + 1);
    store_element(x, x87_store_float(ar * br - ai * bi));
    store_element(x + 1, x87_store_float(br * ai + bi * ar));
}

inline void multiply_real(const float* h, float* x) { store_element(x, x87_store_float(load_wide(x) * load_wide(h))); }

// The real bins, then the complex bins two per pass and the last one alone
// when their number is odd.
void multiply_packed_kernel(const float* H, float* X, int32_t n) {
    multiply_real(H, X);
    size_t first = 1;
    if (n % 2 == 0) {
        multiply_real(H + 1, X + 1);
        first = 2;
    }
    const size_t bins = (size_t(n) - first) / 2;
    const float* h = H + first;
    float* x = X + first;
    size_t k = 0;
    for (; k + 2 <= bins; k += 2) {
        multiply_bin(h + 2 * k, x + 2 * k);
        multiply_bin(h + 2 * k + 2, x + 2 * k + 2);
    }
    if (k < bins) multiply_bin(h + 2 * k, x + 2 * k);
}

}  // namespace

ZEL32_TARGET_END

#include "fir/helpers/products_entries.h"
