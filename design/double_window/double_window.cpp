// The double windows on the generic path: each weight from a rotation
// (cos kθ, sin kθ) advanced by (cos θ, sin θ) in x87 registers, each
// product rounded to double where it is stored.
#define ZEL32_TARGET generic

#include <cmath>

#include "common/element_access.h"
#include "common/target.h"
#include "design/design_x87.h"
#include "design/double_window/double_window.h"

ZEL32_TARGET_BEGIN

namespace {

// Multiplies the element at p by the weight, rounding once.
inline void weigh(double* p, long double w) { store(p, static_cast<double>(load<double>(p) * w)); }

// Walks in from both ends: pair k gets f(cos kθ) for k < (len − 1) / 2,
// and for an even len the middle pair the weight of the next step.
template <typename Weight>
void rotate_in(double* p, int len, Weight f) {
    const double c = cosine(kTwoPi / (len - 1));
    const long double s = std::sqrt(to_double(1.0L - static_cast<long double>(c) * c));
    long double cs = 1, sn = 0;
    double* front = p;
    double* back = p + len - 1;
    for (int k = 0, n = (len - 1) / 2; k < n; ++k) {
        const long double w = f(cs);
        weigh(front++, w);
        weigh(back--, w);
        const long double next = c * cs - s * sn;
        sn = c * sn + s * cs;
        cs = next;
    }
    if (front != back) {
        const long double w = f(cs);
        weigh(front, w);
        weigh(back, w);
    }
}

// The window constants are doubles.
constexpr long double kHalf = 0.5, kHammingOffset = 0.54, kHammingCosine = 0.46;

void weigh_hamming(double* p, int len) {
    rotate_in(p, len, [](long double cs) { return kHammingOffset - cs * kHammingCosine; });
}

void weigh_hann(double* p, int len) {
    rotate_in(p, len, [](long double cs) { return (1 - cs) * kHalf; });
}

// w = (D − 0.5·cos kθ) − E·cos 2kθ with D = (α + 1)/2 and E = α/2 rounded
// to double, cos 2kθ = 2·cos² kθ − 1.
void weigh_blackman(double* p, int len, double alpha) {
    const long double d = to_double((alpha + 1.0L) * kHalf), e = to_double(alpha * kHalf);
    rotate_in(p, len, [d, e](long double cs) { return (d - kHalf * cs) - e * ((cs + cs) * cs - 1); });
}

// The ends are stored as +0.0; the inner weights d, 2d, ... are a running
// sum of d.
void weigh_bartlett(double* p, int len, double d) {
    store(p, 0.0);
    store(p + len - 1, 0.0);
    const int m = (len - 1) / 2;
    long double w = 0;
    for (int i = 1; i < m; ++i) {
        w += d;
        weigh(p + i, w);
        weigh(p + len - 1 - i, w);
    }
    if ((len & 1) == 0) {
        w += d;
        weigh(p + m, w);
        weigh(p + m + 1, w);
    }
}

}  // namespace

ZEL32_TARGET_END

#include "design/double_window/double_window_entries.h"
