// Float to int32 on the generic path: the reference.
#define ZEL32_TARGET generic

#include "vector/convert/float_to_int.h"

#include <cstring>

#include "common/args.h"
#include "common/x87.h"
#include "common/target.h"

ZEL32_TARGET_BEGIN

namespace {

// The extended format holds 2^-scale exactly for |scale| up to 16382. A float
// times 2^16000 is far beyond the int32 range unless it is zero, and times
// 2^-16000 far below one half, so clamping there gives every result the exact
// factor would, where a factor stepped on to 0 or infinity would turn zero or
// infinite sources into NaNs (0 times infinity).
constexpr int32_t kExtendedScaleLimit = 16000;

long double pow2_factor(int32_t scale) {
    const int32_t s = scale > kExtendedScaleLimit ? kExtendedScaleLimit
                      : scale < -kExtendedScaleLimit ? -kExtendedScaleLimit : scale;
    long double f = 1.0L;
    if (s > 0) {
        for (int32_t i = 0; i < s; ++i) f *= 0.5L;
    } else {
        for (int32_t i = 0; i < -s; ++i) f += f;
    }
    return f;
}

constexpr long double kTwo31 = 2147483648.0L;

// c held in extended precision; at 53 or 64 bits of precision every c + h
// below is exact (c has at most 24 significant bits), except for |c| below
// 2^-30, where the rounded sum still truncates to 0.
int32_t toward_zero(long double c) {
    if (c >= kTwo31) return INT32_MAX;
    if (c <= -kTwo31) return INT32_MIN;
    if (c != c) return 0;
    return x87_chop_to_int32(c);
}

int32_t nearest_even(long double c) {
    if (c >= kTwo31) return INT32_MAX;
    if (c <= -kTwo31) return INT32_MIN;
    if (c != c) return 0;
    const long double e = c + (c < 0 ? -0.5L : 0.5L);
    int32_t d = x87_chop_to_int32(e);
    // An exact half truncated away from zero onto an odd neighbour goes back.
    if ((d & 1) != 0 && e == static_cast<long double>(d)) d += c >= 0 ? -1 : 1;
    return d;
}

// A NaN is not tested for: its truncation gives the integer indefinite,
// -2147483648.
int32_t half_away(long double c) {
    if (c >= kTwo31) return INT32_MAX;
    if (c <= -kTwo31) return INT32_MIN;
    return x87_chop_to_int32(c + (c < 0 ? -0.5L : 0.5L));
}

template <int32_t (*Round)(long double)>
void convert(const float* src, int32_t* dst, size_t n, int32_t scale) {
    const unsigned char* s = reinterpret_cast<const unsigned char*>(src);
    unsigned char* d = reinterpret_cast<unsigned char*>(dst);
    const long double f = pow2_factor(scale);
    for (size_t i = 0; i < n; ++i) {
        float x;
        std::memcpy(&x, s + 4 * i, 4);
        const int32_t r = Round(scale == 0 ? static_cast<long double>(x) : f * x);
        std::memcpy(d + 4 * i, &r, 4);
    }
}

// x87 throughout: the caller's precision control applies, each truncation
// switches the rounding control to chop and back, MXCSR is never touched.
void float_to_int32_kernel(const float* src, int32_t* dst, int count, int nearest, int scale) {
    if (nearest != 0) {
        convert<nearest_even>(src, dst, size_t(count), scale);
    } else {
        convert<toward_zero>(src, dst, size_t(count), scale);
    }
}

void float_to_int32_half_away_kernel(const float* src, int32_t* dst, int count, int scale) {
    convert<half_away>(src, dst, size_t(count), scale);
}

}  // namespace

ZEL32_TARGET_END

#include "vector/convert/float_to_int_entries.h"
