// The creation entry (i049) of one path, after the path's creators.
#pragma once

#include <cstdint>

#include "common/target.h"
#if !ZEL32_TARGET_SIMD
#include "common/x87.h"
#endif
#include "fir/state/single_rate_entries.h"
#include "fir/state/state.h"

ZEL32_TARGET_BEGIN

namespace {

// T / (T + 3D), the sum in 64 bits (it leaves the int32 range for large D)
// and the quotient rounded to double: an exact 3/10 then equals the double
// nearest 0.3 and is not above it. The generic path's x87 quotient carries
// more bits until it is stored as a double.
inline double bank_ratio(int32_t tap_count, int32_t down_factor) {
    const int64_t sum = int64_t(tap_count) + 3 * int64_t(down_factor);
#if defined(__SSE2_MATH__)
    return double(tap_count) / double(sum);
#else
    return x87_store_double(static_cast<long double>(tap_count) / static_cast<long double>(sum));
#endif
}

}  // namespace

// Checks in order: pointers, tap count, rates, phases; nothing is written on
// a failed check. One rate: the single-rate state, whose failures leave
// *out alone. Changed rates: the padded bank when the taps are long against
// 3D, else the indexed one; *out receives the record or null.
Status ZEL32_CALL fir_create_state(FirState** out, const float* taps, int tap_count, int up_factor, int up_phase,
                                   int down_factor, int down_phase, const float* delay) {
    if (out == nullptr || taps == nullptr) return STATUS_NULL_POINTER;
    if (tap_count <= 0) return STATUS_BAD_TAP_COUNT;
    if (up_factor <= 0 || down_factor <= 0) return STATUS_BAD_RATE;
    if (up_phase < 0 || up_phase >= up_factor || down_phase < 0 || down_phase >= down_factor) {
        return STATUS_BAD_PHASE;
    }
    if (up_factor == 1 && down_factor == 1) return fir_create_single_rate(out, taps, tap_count, delay);
    const double ratio = bank_ratio(tap_count, down_factor);
    const bool padded = up_factor == 1 ? ratio > FIR_BANK_RATIO_DECIMATE : ratio > FIR_BANK_RATIO_RESAMPLE;
    Status status = STATUS_NO_MEMORY;
    *out = (padded ? build_padded_bank_state : build_indexed_bank_state)(taps, tap_count, up_factor, up_phase,
                                                                         down_factor, down_phase, delay, &status,
                                                                         FIR_ID_MULTIRATE);
    return status;
}

ZEL32_TARGET_END
