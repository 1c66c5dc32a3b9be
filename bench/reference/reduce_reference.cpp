/*
 * Folds an array, or a pair, into one float in a single pass.
 */
#include "reference/reduce_reference.h"

namespace zel32::bench {

float reference_max(const float* x, int count) {
    // Seeding from the first element requires count of at least 1.
    float m = x[0];
    // A later NaN fails the comparison and is skipped, but one in x[0] stays.
    for (int i = 1; i < count; ++i) m = x[i] > m ? x[i] : m;
    return m;
}

float reference_min(const float* x, int count) {
    float m = x[0];
    for (int i = 1; i < count; ++i) m = x[i] < m ? x[i] : m;
    return m;
}

float reference_mean(const float* x, int count) {
    double s = 0;
    for (int i = 0; i < count; ++i) s += x[i];
    return static_cast<float>(s / count);
}

float reference_dot(const float* a, const float* b, int count) {
    double s = 0;
    for (int i = 0; i < count; ++i) s += double(a[i]) * double(b[i]);
    return static_cast<float>(s);
}

}  // namespace zel32::bench
