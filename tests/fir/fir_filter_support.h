// Shared pieces of the FIR filtering tests: single-rate states from i049 and
// their input streams, deterministic data, the tap layouts the kernels
// read, double-precision references and the error bound of a
// single-precision sum.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "fir/state/state.h"
#include "support/paths.h"
#include "support/random.h"

namespace zel32::test {

// A single-rate state from i049 of the path (delay line newest first, or
// null for zeros), freed with i048.
struct SingleRateState {
    FirState* s = nullptr;
    SingleRateState(int path, const std::vector<float>& h, const std::vector<float>* delay) {
        EXPECT_EQ(table().fir_create_state[path](&s, h.data(), int(h.size()), 1, 0, 1, 0,
                                                  delay != nullptr ? delay->data() : nullptr),
                  STATUS_OK);
    }
    ~SingleRateState() {
        if (s != nullptr) {
            EXPECT_EQ(table().fir_free_state[PATH_GENERIC](s), STATUS_OK);
        }
    }
    SingleRateState(const SingleRateState&) = delete;
    SingleRateState& operator=(const SingleRateState&) = delete;
};

// A single-rate input stream: x[p] for p >= 0, the caller's delay line
// (newest first) for p = -1 .. -T.
struct SingleRateStream {
    std::vector<float> history;
    std::vector<float> x;
    double at(int64_t p) const { return p >= 0 ? x[size_t(p)] : history[size_t(-p - 1)]; }
};

inline bool aligned_to(const void* p, uintptr_t bytes) { return reinterpret_cast<uintptr_t>(p) % bytes == 0; }

// Floats at a chosen byte offset from a 64-byte boundary, framed by 64
// canary bytes either side, so a kernel's stray write shows.
class FloatSlot {
public:
    static constexpr unsigned char kCanary = 0xA5;
    FloatSlot(size_t count, size_t byte_offset) : raw_(count * 4 + byte_offset + 256, kCanary), count_(count) {
        unsigned char* base = raw_.data();
        base += (64 - reinterpret_cast<uintptr_t>(base) % 64) % 64;
        data_ = base + 64 + byte_offset;
    }
    float* data() { return reinterpret_cast<float*>(data_); }
    std::vector<float> values() const {
        std::vector<float> v(count_);
        std::memcpy(v.data(), data_, count_ * 4);
        return v;
    }
    // Every canary byte of the 64 before and after the range is intact.
    bool frame_intact() const {
        for (const unsigned char* p = data_ - 64; p < data_; ++p)
            if (*p != kCanary) return false;
        for (const unsigned char* p = data_ + 4 * count_; p < data_ + 4 * count_ + 64; ++p)
            if (*p != kCanary) return false;
        return true;
    }

private:
    std::vector<unsigned char> raw_;
    unsigned char* data_;
    size_t count_;
};

// 16-byte aligned floats, zero-filled.
class AlignedFloats {
public:
    explicit AlignedFloats(size_t n) : raw_(n + 8, 0.0f) {
        float* p = raw_.data();
        while (!aligned_to(p, 16)) ++p;
        data_ = p;
    }
    float* data() { return data_; }
    float& operator[](size_t i) { return data_[i]; }

private:
    std::vector<float> raw_;
    float* data_;
};

// The broadcast table of taps h: entry i holds h[i] four times.
inline AlignedFloats broadcast_table(const std::vector<float>& h) {
    AlignedFloats t(4 * h.size());
    for (size_t i = 0; i < h.size(); ++i)
        for (int j = 0; j < 4; ++j) t[4 * i + j] = h[i];
    return t;
}

// Copy length of the shifted copies of T taps.
inline int copy_length(int taps) { return (taps + 6) & ~3; }

// Four copies of the reversed taps r[k] = h[T-1-k]; copy c holds c zeros,
// r, then zeros.
inline AlignedFloats shifted_copies(const std::vector<float>& h) {
    const int T = int(h.size()), L = copy_length(T);
    AlignedFloats t(4 * size_t(L));
    for (int c = 0; c < 4; ++c)
        for (int k = 0; k < T; ++k) t[size_t(c * L + c + k)] = h[size_t(T - 1 - k)];
    return t;
}

// Compares outputs with a double reference and the bound of each; reports
// the first few differences.
inline void expect_near_all(const std::vector<double>& expected, const std::vector<double>& bound, const float* actual,
                            size_t n, const std::string& what) {
    int shown = 0;
    for (size_t j = 0; j < n; ++j) {
        const double d = std::fabs(double(actual[j]) - expected[j]);
        if (!(d <= bound[j])) {
            ADD_FAILURE() << what << ": output " << j << " is " << actual[j] << ", expected " << expected[j]
                          << " within " << bound[j];
            if (++shown == 5) return;
        }
    }
}

// The error bound of a single-precision sum of n products of magnitudes
// adding up to magnitude: each product and each addition rounded once, in
// any order, with room for one more rounding of the result.
inline double sum_bound(int n, double magnitude) { return (n + 3) * std::ldexp(magnitude, -24) + 1e-30; }

// One output of a single-rate stream, y[j] = sum of h[i] x[j - i] in
// double, with the bounds of the direct form's single-precision sums and
// of overlap-save's transforms of a frame.
struct ConvolvedOutput {
    double value, direct_bound, fft_bound;
};

inline ConvolvedOutput convolved(const std::vector<float>& h, const SingleRateStream& s, int64_t j) {
    double y = 0, magnitude = 0, taps = 0;
    for (size_t i = 0; i < h.size(); ++i) {
        const double p = double(h[i]) * s.at(j - int64_t(i));
        y += p;
        magnitude += std::fabs(p);
        taps += std::fabs(double(h[i]));
    }
    return {y, sum_bound(int(h.size()), magnitude), sum_bound(int(h.size()), magnitude) + 2e-6 * taps};
}

}  // namespace zel32::test
