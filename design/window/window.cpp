// The generic path of the float and complex windows: (cos k theta,
// sin k theta) rotated by theta on the x87 unit, at the precision the host
// has set, from both ends of the vector inward.
#define ZEL32_TARGET generic

#include <cmath>
#include <cstring>

#include "common/element_access.h"
#include "common/target.h"
#include "common/x87.h"
#include "design/window/window.h"

ZEL32_TARGET_BEGIN

namespace {

// Working-precision steps with a double in memory as the second operand.
// Multiplying or subtracting a constant from memory costs one instruction;
// left to itself the compiler may instead copy the constant onto the
// register stack, or reload it as an 80-bit value, on every element.
inline long double x87_times(long double v, const double& m) {
    __asm__("fmull %1" : "+t"(v) : "m"(m));
    return v;
}
inline long double x87_minus(long double v, const double& m) {
    __asm__("fsubl %1" : "+t"(v) : "m"(m));
    return v;
}
inline long double x87_from(const double& m, long double v) {  // m - v
    __asm__("fsubrl %1" : "+t"(v) : "m"(m));
    return v;
}

constexpr double kOne = 1, kHalf = 0.5, kHammingA = 0.54, kHammingB = 0.46;

// Weights from cos x (and cos 2x for Blackman), at working precision.
struct HannWeight {
    static constexpr bool kDoubleAngle = false;
    long double operator()(long double co, long double) const { return x87_times(x87_from(kOne, co), kHalf); }
};

struct HammingWeight {
    static constexpr bool kDoubleAngle = false;
    long double operator()(long double co, long double) const {
        return x87_from(kHammingA, x87_times(co, kHammingB));
    }
};

// (d - 0.5 cos x) - e cos 2x with d = (alpha + 1)/2 and e = alpha/2 as
// doubles. The first weight, (d - 0.5) - e, is an exact zero for ordinary
// alpha, so the ends keep the sign of the input and NaN or infinite ends
// become NaN.
struct BlackmanWeight {
    static constexpr bool kDoubleAngle = true;
    explicit BlackmanWeight(float alpha)
        : d(x87_store_double((static_cast<long double>(alpha) + 1) * 0.5)),
          e(x87_store_double(static_cast<long double>(alpha) * 0.5)) {}
    long double operator()(long double co, long double co2) const {
        return x87_from(d, x87_times(co, kHalf)) - x87_times(co2, e);
    }
    double d, e;
};

// The parts of one element times the weight; only the product is rounded,
// once, to float. Each part is loaded onto the register stack and
// multiplied there: that costs no copy of the weight, which a product with
// the part as a memory operand needs while the weight is still in use.
template <size_t kParts>
void weigh_element(unsigned char* p, long double w) {
    for (size_t i = 0; i < kParts; ++i) x87_store_float(p + 4 * i, x87_operand(load<float>(p + 4 * i)) * w);
}

// (len - 1) / 2 pairs from the ends inward; then, for even len, the two
// middle elements by the weight of the next angle. An odd len's middle
// element (weight 1) is left alone. cos_{k+1} = c cos_k - s sin_k,
// sin_{k+1} = c sin_k + s cos_k, never rounded between steps; s is
// sqrt(1 - c^2) through the runtime with its argument rounded to double.
template <size_t kParts, typename Weight>
void rotate(void* v, int len, double c, const Weight& weight) {
    constexpr size_t kBytes = 4 * kParts;
    const long double cd = x87_store_double(c);
    const long double s = std::sqrt(x87_store_double(1 - cd * cd));
    unsigned char* front = static_cast<unsigned char*>(v);
    unsigned char* back = front + (size_t(len) - 1) * kBytes;
    long double co = 1, si = 0, co2 = 1;
    for (int k = (len - 1) / 2; k > 0; --k) {
        // The rotation to k + 1 first, the weighing of pair k after it:
        // the rotation is the loop's latency, and placed first it goes
        // ahead of the weighing when both wait for the same unit.
        const long double co_k = co, co2_k = co2;
        const long double next = cd * co - s * si;
        si = cd * si + s * co;
        co = next;
        if (Weight::kDoubleAngle) co2 = x87_minus((co + co) * co, kOne);
        const long double w = weight(co_k, co2_k);
        weigh_element<kParts>(front, w);
        weigh_element<kParts>(back, w);
        front += kBytes;
        back -= kBytes;
    }
    if (front != back) {
        const long double w = weight(co, co2);
        weigh_element<kParts>(front, w);
        weigh_element<kParts>(back, w);
    }
}

void hann_float_weights(float* v, int len, double c, float) { rotate<1>(v, len, c, HannWeight()); }
void hann_complex_weights(ComplexFloat* v, int len, double c, float) { rotate<2>(v, len, c, HannWeight()); }
void hamming_float_weights(float* v, int len, double c, float) { rotate<1>(v, len, c, HammingWeight()); }
void hamming_complex_weights(ComplexFloat* v, int len, double c, float) { rotate<2>(v, len, c, HammingWeight()); }
void blackman_float_weights(float* v, int len, double c, float alpha) {
    rotate<1>(v, len, c, BlackmanWeight(alpha));
}
void blackman_complex_weights(ComplexFloat* v, int len, double c, float alpha) {
    rotate<2>(v, len, c, BlackmanWeight(alpha));
}

}  // namespace

ZEL32_TARGET_END

#include "design/window/window_entries.h"
