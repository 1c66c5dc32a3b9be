// Double to float on the generic path: the reference.
#define ZEL32_TARGET generic

#include "vector/convert/double_to_float.h"

#include <cstring>

#include "common/args.h"
#include "common/x87.h"
#include "common/target.h"

ZEL32_TARGET_BEGIN

namespace {

// Compared exactly with plus and minus FLT_MAX as doubles; anything between
// (a NaN included: both comparisons fail) is rounded once by the x87 rounding
// control, so a NaN stays a quiet NaN with its sign and leading payload.
void double_to_float_kernel(const double* src, float* dst, int count) {
    constexpr double kFloatMax = 3.4028234663852886e38;
    constexpr uint32_t kFloatMaxBits = 0x7f7fffffu;
    const unsigned char* in = reinterpret_cast<const unsigned char*>(src);
    unsigned char* out = reinterpret_cast<unsigned char*>(dst);
    for (size_t i = 0, n = size_t(count); i < n; ++i) {
        double x;
        std::memcpy(&x, in + 8 * i, 8);
        uint32_t r;
        if (x <= -kFloatMax) {
            r = kFloatMaxBits | 0x80000000u;
        } else if (x >= kFloatMax) {
            r = kFloatMaxBits;
        } else {
            const float f = x87_store_float(x);
            std::memcpy(&r, &f, 4);
        }
        std::memcpy(out + 4 * i, &r, 4);
    }
}

}  // namespace

ZEL32_TARGET_END

#include "vector/convert/double_to_float_entries.h"
