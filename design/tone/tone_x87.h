// The x87 steps of the tone generator that every path shares: the phase
// update, the seeding of a run of samples and the accurate form. The
// samples are written through store(), so the output may sit at any 4-byte
// address.
#pragma once

#include <cmath>

#include "common/element_access.h"
#include "common/target.h"
#include "design/design_x87.h"

ZEL32_TARGET_BEGIN

namespace {

constexpr long double kInverseTwoPi = 0.15915494309189535;

// The phase of sample n of a tone that starts at p with step w, reduced to
// [0, 2π); 0 when rounding leaves it outside. The range test looks at the
// rounded value, the one a following call reads.
inline double advanced_phase(long double p, long double w, int n) {
    const long double q = p + n * w;
    const long double turns = std::floor(to_double(q * kInverseTwoPi));
    const double reduced = to_double(q - kTwoPi * turns);
    return (reduced < 0 || reduced >= kTwoPi) ? 0.0 : reduced;
}

// Writes the samples first .. first + count − 1 (1 <= count <= 8) of the
// tone into x[0 .. count − 1]: two from the runtime cosine (the argument p
// plus the sample index times w, rounded to double), each rounded when
// stored and reread in that form, then steps of w, x[k] = 2cos(w)·x[k−1] −
// x[k−2], chained from the unrounded values. held[k] keeps those values;
// the result is 2·cos(w), or 0 when count < 3 (which needs no cosine
// of w).
inline long double seed_tone(double* x, int count, long double A, long double p, long double w, int first,
                             long double (&held)[8]) {
    held[0] = to_double(A * cosine(p + first * w));
    store(x, double(held[0]));
    if (count == 1) return 0;
    held[1] = to_double(A * cosine(p + (first + 1.0L) * w));
    store(x + 1, double(held[1]));
    if (count == 2) return 0;
    const long double c2 = 2 * cosine(w);
    for (int k = 2; k < count; ++k) {
        held[k] = c2 * held[k - 1] - held[k - 2];
        store(x + k, static_cast<double>(held[k]));
    }
    return c2;
}

// The accurate form: up to four samples by seed_tone, then the even and the
// odd samples as two interleaved recurrences of step 2w with a = 2·cos 2w,
// x[k] = a·x[k−2] − x[k−4], at working precision, each sample rounded only
// where it is stored.
void tone_accurate(double* x, int n, long double A, long double p, long double w) {
    long double held[8];
    const long double c2 = seed_tone(x, n < 4 ? n : 4, A, p, w, 0, held);
    if (n <= 4) return;
    const long double a = c2 * c2 - 2;
    long double e0 = held[0], o0 = held[1], e1 = held[2], o1 = held[3];
    const int pairs_end = n & ~1;
    for (int k = 4; k < pairs_end; k += 2) {
        const long double e = a * e1 - e0, o = a * o1 - o0;
        store(x + k, static_cast<double>(e));
        store(x + k + 1, static_cast<double>(o));
        e0 = e1;
        e1 = e;
        o0 = o1;
        o1 = o;
    }
    if (n & 1) store(x + n - 1, static_cast<double>(a * e1 - e0));
}

}  // namespace

ZEL32_TARGET_END
