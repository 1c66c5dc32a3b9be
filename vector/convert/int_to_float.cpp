// Integer to float on the generic path: the reference.
#define ZEL32_TARGET generic

#include <cstdint>
#include <cstring>

#include "common/target.h"
#include "common/x87.h"
#include "vector/convert/int_to_float.h"

ZEL32_TARGET_BEGIN

namespace {

// The x87 unit loads each integer exactly, multiplies by the power of two
// exactly (the clamp keeps the product normal) and rounds once, by its own
// rounding control, on the store. Each element is stored before the next
// is read, so overlapping arrays convert as a one-by-one loop would.
template <bool kScaled>
void convert(const int32_t* src, float* dst, int count, long double factor) {
    const unsigned char* in = reinterpret_cast<const unsigned char*>(src);
    unsigned char* out = reinterpret_cast<unsigned char*>(dst);
    for (size_t i = 0, n = size_t(count); i < n; ++i) {
        int32_t v;
        std::memcpy(&v, in + 4 * i, 4);
        const float r = kScaled ? x87_store_float(v * factor) : x87_store_float(v);
        std::memcpy(out + 4 * i, &r, 4);
    }
}

void int32_to_float_unscaled(const int32_t* src, float* dst, int count) { convert<false>(src, dst, count, 1.0L); }

void int32_to_float_times(const int32_t* src, float* dst, int count, float factor) {
    convert<true>(src, dst, count, factor);
}

}  // namespace

ZEL32_TARGET_END

#include "vector/convert/int_to_float_entries.h"
