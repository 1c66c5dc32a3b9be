// The generic path of the float and complex windows: (cos k theta,
// sin k theta) rotated by theta on the x87 unit, at the precision the host
// has set, from both ends of the vector inward.
#include "design/window/window.h"

#include <cmath>
#include <cstring>

#include "common/element_access.h"
#include "common/x87.h"

namespace zel32 {

namespace generic {

namespace {

// Weights from cos x (and cos 2x for Blackman), at working precision.
struct HannWeight {
    static constexpr bool kDoubleAngle = false;
    long double operator()(long double co, long double) const { return (1 - co) * 0.5; }
};

struct HammingWeight {
    static constexpr bool kDoubleAngle = false;
    long double operator()(long double co, long double) const { return 0.54 - co * 0.46; }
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
    long double operator()(long double co, long double co2) const { return (d - 0.5 * co) - e * co2; }
    long double d, e;
};

// The parts of one element times the weight; only the product is rounded,
// once, to float.
template <size_t kParts>
void weigh_element(unsigned char* p, long double w) {
    for (size_t i = 0; i < kParts; ++i) store(p + 4 * i, x87_store_float(load<float>(p + 4 * i) * w));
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
        const long double w = weight(co, co2);
        weigh_element<kParts>(front, w);
        weigh_element<kParts>(back, w);
        front += kBytes;
        back -= kBytes;
        const long double next = cd * co - s * si;
        si = cd * si + s * co;
        co = next;
        if (Weight::kDoubleAngle) co2 = (co + co) * co - 1;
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

#include "design/window/window_entries.h"

}  // namespace generic

}  // namespace zel32
