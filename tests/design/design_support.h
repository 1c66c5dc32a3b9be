// Shared pieces of the design tests: each path's internal tone generator
// and double windows, closed-form windows in long double, and doubles
// placed at a chosen offset from a 16-byte boundary with canaries around.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "design/design_tuning.h"
#include "design/double_window/double_window.h"
#include "design/fir/fir_design.h"
#include "design/tone/tone.h"
#include "support/bits.h"
#include "support/guarded.h"
#include "support/paths.h"

namespace zel32::test {

constexpr double kTwoPiDouble = 6.283185307179586;
constexpr long double kPiLong = 3.14159265358979323846264338327950288L;

// ---- Each path's internal routines ---------------------------------------------

using ToneFn = Status (*)(double* values, int n, double magnitude, double relFreq, double* phase, AlgorithmHint hint);

inline ToneFn tone_routine(int path) {
    static constexpr ToneFn kRoutines[kPathCount] = {generic::generate_tone, sse2::generate_tone, sse3::generate_tone,
                                                     ssse3::generate_tone,   sse41::generate_tone, avx::generate_tone};
    return kRoutines[path];
}

using ToneFillFn = void (*)(double* x, int count, double b);

// The SIMD paths' fill; null for the generic path.
inline ToneFillFn tone_fill_routine(int path) {
    static constexpr ToneFillFn kRoutines[kPathCount] = {nullptr, sse2::tone_recurrence_fill,
                                                         sse3::tone_recurrence_fill, ssse3::tone_recurrence_fill,
                                                         sse41::tone_recurrence_fill, avx::tone_recurrence_fill};
    return kRoutines[path];
}

enum class Family { hamming, hann, blackman, optimal, bartlett };

struct DoubleWindows {
    Status (*hamming)(double*, int);
    Status (*hann)(double*, int);
    Status (*blackman)(double*, int, double);
    Status (*optimal)(double*, int);
    Status (*bartlett)(double*, int);

    // alpha is read by the Blackman family only.
    Status apply(Family f, double* p, int len, double alpha = -0.16) const {
        switch (f) {
        case Family::hamming: return hamming(p, len);
        case Family::hann: return hann(p, len);
        case Family::blackman: return blackman(p, len, alpha);
        case Family::optimal: return optimal(p, len);
        case Family::bartlett: return bartlett(p, len);
        }
        return STATUS_OK;
    }
};

#define ZEL32_TEST_DOUBLE_WINDOWS(path)                                                      \
    DoubleWindows {                                                                          \
        path::window_hamming_double, path::window_hann_double, path::window_blackman_double, \
            path::window_blackman_optimal_double, path::window_bartlett_double               \
    }

inline const DoubleWindows& double_windows(int path) {
    static const DoubleWindows kWindows[kPathCount] = {
        ZEL32_TEST_DOUBLE_WINDOWS(generic), ZEL32_TEST_DOUBLE_WINDOWS(sse2),  ZEL32_TEST_DOUBLE_WINDOWS(sse3),
        ZEL32_TEST_DOUBLE_WINDOWS(ssse3),   ZEL32_TEST_DOUBLE_WINDOWS(sse41), ZEL32_TEST_DOUBLE_WINDOWS(avx)};
    return kWindows[path];
}
#undef ZEL32_TEST_DOUBLE_WINDOWS

inline const char* family_name(Family f) {
    switch (f) {
    case Family::hamming: return "hamming";
    case Family::hann: return "hann";
    case Family::blackman: return "blackman";
    case Family::optimal: return "optimal blackman";
    case Family::bartlett: return "bartlett";
    }
    return "?";
}

// ---- Closed forms ----------------------------------------------------------------

inline long double optimal_alpha(int len) {
    const long double c = std::cos(kPiLong / (len - 1));
    return -0.25L / (c * c);
}

// Weight k of a window of length len, from the textbook formula.
inline long double closed_form_weight(Family f, int len, int k, long double alpha = -0.16L) {
    const long double x = 2 * kPiLong * k / (len - 1);
    switch (f) {
    case Family::hamming: return 0.54L - 0.46L * std::cos(x);
    case Family::hann: return 0.5L - 0.5L * std::cos(x);
    case Family::optimal: alpha = optimal_alpha(len); [[fallthrough]];
    case Family::blackman: return (alpha + 1) / 2 - 0.5L * std::cos(x) - alpha / 2 * std::cos(2 * x);
    case Family::bartlett: {
        const int j = k <= (len - 1) / 2 ? k : len - 1 - k;
        return 2.0L * j / (len - 1);
    }
    }
    return 0;
}

// ---- Placement -------------------------------------------------------------------

// count elements of T at `offset` bytes past a 64-byte boundary, framed by
// the canary bytes of an Area.
template <typename T>
class Canaried {
public:
    Canaried(size_t count, size_t offset) : area_(count * sizeof(T) + offset), count_(count), offset_(offset) {}
    T* get() { return area_.at<T>(offset_); }
    void fill(const std::vector<T>& v) { std::memcpy(get(), v.data(), v.size() * sizeof(T)); }
    std::vector<T> read() {
        std::vector<T> v(count_);
        std::memcpy(v.data(), get(), count_ * sizeof(T));
        return v;
    }
    // Every byte outside the vector still holds the canary.
    bool outside_intact() const { return area_.untouched_outside(offset_, count_ * sizeof(T)); }

private:
    Area area_;
    size_t count_;
    size_t offset_;
};

// Byte offsets from a 16-byte boundary: aligned, 8-aligned only, and the
// 4-byte alignment a 32-bit caller may hand over.
constexpr size_t kOffsets[] = {0, 8, 4};

inline bool same_bits(const std::vector<double>& a, const std::vector<double>& b) {
    if (a.size() != b.size()) return false;
    return std::memcmp(a.data(), b.data(), a.size() * sizeof(double)) == 0;
}

}  // namespace zel32::test
