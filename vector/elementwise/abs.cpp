// Absolute values on the generic path: the reference.
#define ZEL32_TARGET generic

#include "vector/elementwise/abs.h"
#include "common/target.h"

ZEL32_TARGET_BEGIN

namespace {

// Each element goes through the x87 unit: the barrier keeps the compiler
// from turning the load, fabs and store into a bit operation, so a
// signalling NaN comes out quiet as the x87 load makes it.
inline float x87_abs(float v) {
    long double x = v;
    __asm__("" : "+t"(x));
    return static_cast<float>(__builtin_fabsl(x));
}

void abs_floats_kernel(const float* src, float* dst, int count) {
    int k = 0;
    for (; count - k >= 4; k += 4) {
        const float a = x87_abs(src[k]), b = x87_abs(src[k + 1]);
        const float c = x87_abs(src[k + 2]), d = x87_abs(src[k + 3]);
        dst[k] = a;
        dst[k + 1] = b;
        dst[k + 2] = c;
        dst[k + 3] = d;
    }
    for (; k < count; ++k) dst[k] = x87_abs(src[k]);
}

}  // namespace

ZEL32_TARGET_END

#include "vector/elementwise/abs_entries.h"
