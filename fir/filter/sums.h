// The x87 sums of the FIR filters on one path (common/target.h names it;
// the path's row says how its indexed bank is laid out). The generic path
// forms every sum here; the SIMD paths the scalar tails of the multirate
// filters and the loops of the two filters whose source carries its own
// history. Each sum starts at 0 and adds its products in order in an
// extended register, at the precision the host's x87 control word sets, and
// is rounded once to float when stored.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/element_access.h"
#include "common/target.h"
#include "fir/fir_target.h"

ZEL32_TARGET_BEGIN

namespace {

inline long double x87_product(const float* a, const float* b) {
    return x87_operand(load<float>(a)) * load<float>(b);
}

// The sum of a[k * a_step] b[k] for k < n.
inline float x87_dot(const float* a, ptrdiff_t a_step, const float* b, int32_t n) {
    long double sum = 0;
    for (int32_t k = 0; k < n; ++k) sum += x87_product(a + k * a_step, b + k);
    return static_cast<float>(sum);
}

// out[j] = the sum of taps[k] src[j+k] over k < T, for j < n: groups of four
// outputs that load each tap once, then single outputs.
inline void x87_window_sums(const float* taps, const float* src, float* dst, int32_t n, int32_t T) {
    int32_t j = 0;
    for (; n - j >= 4; j += 4) {
        long double s0 = 0, s1 = 0, s2 = 0, s3 = 0;
        for (int32_t k = 0; k < T; ++k) {
            const long double t = x87_operand(load<float>(taps + k));
            const float* w = src + j + k;
            s0 += t * load<float>(w);
            s1 += t * load<float>(w + 1);
            s2 += t * load<float>(w + 2);
            s3 += t * load<float>(w + 3);
        }
        store<float>(dst + j, static_cast<float>(s0));
        store<float>(dst + j + 1, static_cast<float>(s1));
        store<float>(dst + j + 2, static_cast<float>(s2));
        store<float>(dst + j + 3, static_cast<float>(s3));
    }
    for (; j < n; ++j) store<float>(dst + j, x87_dot(taps, 1, src + j, T));
}

// Where lane j of group k finds its list of L taps in an indexed bank, and
// the step between its taps: lane after lane (the SIMD paths), or the four
// lanes interleaved tap by tap (the generic path).
struct TapList {
    const float* first;
    ptrdiff_t step;
};

inline TapList indexed_list(const float* bank, int32_t k, int32_t j, int32_t L) {
    if (kTuning.FIR_LANE_MAJOR_INDEXED_BANK) return {bank + (ptrdiff_t(4) * k + j) * L, 1};
    return {bank + ptrdiff_t(4) * k * L + j, 4};
}

}  // namespace

ZEL32_TARGET_END
