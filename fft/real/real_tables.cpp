// The recombination table builders: one plain copy for every path, so that
// the records of all paths hold the same values for one order.
#include "fft/real/real_tables.h"

#include "common/element_access.h"
#include "common/x87.h"
#include "fft/record/record.h"

namespace zel32 {

namespace {

// The four values of bin k from the sine table: sin and cos of theta_k read
// at the stride of the real order.
struct RecombineSource {
    const float* sine;
    uint32_t stride;
    uint32_t quarter;  // N/4

    float sin_at(uint32_t k) const { return sine[stride * k]; }
    float cos_at(uint32_t k) const { return sine[stride * (quarter - k)]; }

    // 0.5 cos: a halving, exact. 0.5 - 0.5 sin: exact in double, rounded
    // once to float here, whatever the x87 precision control.
    float b(uint32_t k) const { return generic::x87_store_float(0.5L * x87_operand(cos_at(k))); }
    float a(uint32_t k) const {
        return generic::x87_store_float(0.5L - 0.5L * x87_operand(sin_at(k)));
    }
    float c(uint32_t k) const { return cos_at(k); }
};

RecombineSource source(int32_t order, const float* sine, int32_t sine_order) {
    return RecombineSource{sine, uint32_t(1) << (sine_order - order), (uint32_t(1) << order) / 4};
}

inline float flip_sign(float x) {
    const uint32_t flipped = load<uint32_t>(&x) ^ 0x80000000u;
    return load<float>(&flipped);
}

// Bin of lane l in group m: the lanes hold 4m + 2, 4m + 1, 4m + 4, 4m + 3.
constexpr uint32_t group_bin(uint32_t m, uint32_t lane) {
    constexpr uint32_t kLaneBin[4] = {2, 1, 4, 3};
    return 4 * m + kLaneBin[lane];
}

void* table_end(int32_t order, float* dest) { return align_up_32(dest + (size_t(1) << order) / 2); }

}  // namespace

void* build_real_forward_pairs(int32_t order, const float* sine, int32_t sine_order, float* dest) {
    const RecombineSource s = source(order, sine, sine_order);
    for (uint32_t k = 0; k < s.quarter; ++k) {
        dest[2 * k] = s.b(k);
        dest[2 * k + 1] = s.a(k);
    }
    return table_end(order, dest);
}

void* build_real_inverse_pairs(int32_t order, const float* sine, int32_t sine_order, float* dest) {
    const RecombineSource s = source(order, sine, sine_order);
    for (uint32_t k = 0; k < s.quarter; ++k) {
        dest[2 * k] = s.c(k);
        dest[2 * k + 1] = flip_sign(s.sin_at(k));
    }
    return table_end(order, dest);
}

void* build_real_forward_groups(int32_t order, const float* sine, int32_t sine_order, float* dest) {
    const RecombineSource s = source(order, sine, sine_order);
    for (uint32_t m = 0; m < s.quarter / 4; ++m) {
        for (uint32_t lane = 0; lane < 4; ++lane) {
            dest[8 * m + lane] = s.b(group_bin(m, lane));
            dest[8 * m + 4 + lane] = s.a(group_bin(m, lane));
        }
    }
    return table_end(order, dest);
}

// 0 - sin: the sines of bins 1 to N/4 are positive, so this is the exact
// negation.
void* build_real_inverse_groups(int32_t order, const float* sine, int32_t sine_order, float* dest) {
    const RecombineSource s = source(order, sine, sine_order);
    for (uint32_t m = 0; m < s.quarter / 4; ++m) {
        for (uint32_t lane = 0; lane < 4; ++lane) {
            dest[8 * m + lane] = s.c(group_bin(m, lane));
            dest[8 * m + 4 + lane] = generic::x87_store_float(0.0L - x87_operand(s.sin_at(group_bin(m, lane))));
        }
    }
    return table_end(order, dest);
}

void* build_real_forward_table_for(const RealFftTuning& tuning, int32_t order, const float* sine,
                                   int32_t sine_order, float* dest) {
    if (tuning.RECOMBINE_LAYOUT == kRecombinePairs) return build_real_forward_pairs(order, sine, sine_order, dest);
    return build_real_forward_groups(order, sine, sine_order, dest);
}

void* build_real_inverse_table_for(const RealFftTuning& tuning, int32_t order, const float* sine,
                                   int32_t sine_order, float* dest) {
    if (tuning.RECOMBINE_LAYOUT == kRecombinePairs) return build_real_inverse_pairs(order, sine, sine_order, dest);
    return build_real_inverse_groups(order, sine, sine_order, dest);
}

}  // namespace zel32
