// The recombination passes of the generic path: one bin pair at a time on
// the x87 unit, every intermediate at the unit's precision, each result
// rounded to float where it is stored. The table holds (B_k, A_k) or
// (C_k, S_k) pairs.
#include "fft/real/recombine.h"

#include <cstdint>

#include "common/element_access.h"
#include "common/x87.h"

namespace zel32 {
namespace generic {

namespace {

inline void store_rounded(float* p, long double v) { store_element(p, x87_store_float(v)); }

}  // namespace

void real_fft_recombine_forward(float* data, int m, int, const float* table) {
    if (m == 1) return;
    for (int k = 1; k < m / 2; ++k) {
        float* lo = data + 2 * k;
        float* hi = data + 2 * (m - k);
        const long double b = load_wide(lo), e = load_wide(lo + 1), c = load_wide(hi), d = load_wide(hi + 1);
        const long double big_b = load_wide(table + 2 * k), big_a = load_wide(table + 2 * k + 1);
        const long double bc = b - c, ed = e + d;
        const long double g = big_a * bc + big_b * ed;
        const long double h = big_a * ed - big_b * bc;
        store_rounded(lo, c + g);
        store_rounded(hi, b - g);
        store_rounded(lo + 1, h - d);
        store_rounded(hi + 1, h - e);
    }
    // Slot M/2 is its own partner: its conjugate, by the sign bit alone.
    store(data + m + 1, load<uint32_t>(data + m + 1) ^ 0x80000000u);
}

void real_fft_recombine_inverse(const float* src, float* dst, int m, int, const float* table) {
    if (m == 1) return;
    for (int k = 1; k < m / 2; ++k) {
        const float* lo = src + 2 * k;
        const float* hi = src + 2 * (m - k);
        const long double c = load_wide(lo), e = load_wide(lo + 1), d = load_wide(hi), f = load_wide(hi + 1);
        const long double big_c = load_wide(table + 2 * k), big_s = load_wide(table + 2 * k + 1);
        const long double cd = c - d, ef = e + f;
        const long double h = big_s * cd - big_c * ef;
        const long double g = big_c * cd + big_s * ef;
        const long double sum = c + d, diff = e - f;
        store_rounded(dst + 2 * k, sum + h);
        store_rounded(dst + 2 * k + 1, diff + g);
        store_rounded(dst + 2 * (m - k), sum - h);
        store_rounded(dst + 2 * (m - k) + 1, g - diff);
    }
    store_rounded(dst + m, 2.0L * load_wide(src + m));
    store_rounded(dst + m + 1, -2.0L * load_wide(src + m + 1));
}

}  // namespace generic
}  // namespace zel32
