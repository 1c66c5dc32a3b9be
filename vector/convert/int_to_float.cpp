#include "vector/convert/int_to_float.h"

#include <cstring>

#include "common/args.h"
#include "common/x87.h"

namespace zel32 {
namespace generic {

// The x87 unit loads each integer exactly, multiplies by the power of two
// exactly (the clamp keeps the product normal) and rounds once, by its own
// rounding control, on the store. Each element is stored before the next
// is read, so overlapping arrays convert as a one-by-one loop would.
Status ZEL32_CALL int32_to_float_scaled(const int32_t* src, float* dst, int count, int scale) {
    if (Status s = check_vector_pair_args(src, dst, count)) return s;
    const unsigned char* in = reinterpret_cast<const unsigned char*>(src);
    unsigned char* out = reinterpret_cast<unsigned char*>(dst);
    const size_t n = size_t(count);
    long double factor = 1.0L;
    if (scale != 0) {
        const int s = scale < kIntToFloatScaleMin ? kIntToFloatScaleMin
                      : scale > kIntToFloatScaleMax ? kIntToFloatScaleMax : scale;
        const uint32_t bits = uint32_t(127 - s) << 23;
        float f;
        std::memcpy(&f, &bits, 4);
        factor = f;
    }
    for (size_t i = 0; i < n; ++i) {
        int32_t v;
        std::memcpy(&v, in + 4 * i, 4);
        const float r = scale == 0 ? x87_store_float(v) : x87_store_float(v * factor);
        std::memcpy(out + 4 * i, &r, 4);
    }
    return STATUS_OK;
}

}  // namespace generic
}  // namespace zel32
