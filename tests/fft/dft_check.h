// Test helpers for the complex transforms: a direct DFT in double
// precision, random inputs, arrays placed at chosen offsets with canary
// margins, and bitwise comparison of complex arrays.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/element_types.h"
#include "support/bits.h"
#include "support/random.h"

namespace zel32::test {

using ComplexVector = std::vector<ComplexFloat>;

// Values spread over a few binades, either sign, from a fixed seed.
inline ComplexVector random_complex(int n, uint32_t seed, float scale = 1.0f) {
    const std::vector<float> parts = random_real(2 * static_cast<size_t>(n), seed);
    ComplexVector x(static_cast<size_t>(n));
    for (size_t k = 0; k < x.size(); ++k) x[k] = {scale * parts[2 * k], scale * parts[2 * k + 1]};
    return x;
}

inline ComplexVector conjugated(ComplexVector x) {
    for (ComplexFloat& v : x) v.im = float_of(bits_of(v.im) ^ 0x80000000u);
    return x;
}

// X[k] = sum x[n] exp(-+j 2 pi n k / N) in double, the angle reduced
// exactly as (n k) mod N before the cosine and sine.
inline std::vector<ComplexDouble> dft_double(const ComplexVector& x, bool inverse) {
    const size_t n = x.size();
    const double sign = inverse ? 1.0 : -1.0;
    const double two_pi = 6.283185307179586476925;
    std::vector<double> cosine(n), sine(n);
    for (size_t m = 0; m < n; ++m) {
        cosine[m] = std::cos(two_pi * double(m) / double(n));
        sine[m] = sign * std::sin(two_pi * double(m) / double(n));
    }
    std::vector<ComplexDouble> out(n);
    for (size_t k = 0; k < n; ++k) {
        double re = 0, im = 0;
        for (size_t m = 0, angle = 0; m < n; ++m, angle = (angle + k) % n) {
            re += double(x[m].re) * cosine[angle] - double(x[m].im) * sine[angle];
            im += double(x[m].re) * sine[angle] + double(x[m].im) * cosine[angle];
        }
        out[k] = {re, im};
    }
    return out;
}

inline double magnitude_sum(const ComplexVector& x) {
    double sum = 0;
    for (const ComplexFloat& v : x) sum += std::hypot(double(v.re), double(v.im));
    return sum;
}

// Bit for bit, NaN payloads included.
inline bool identical(const ComplexFloat& a, const ComplexFloat& b) {
    return bits_of(a.re) == bits_of(b.re) && bits_of(a.im) == bits_of(b.im);
}

// Bit for bit, except that any NaN matches any NaN: where both operands of
// an addition are NaNs, which one passes on depends on the operand order
// the compiler picks, and is not part of the result.
inline bool same_bits(float a, float b) { return bits_of(a) == bits_of(b) || (std::isnan(a) && std::isnan(b)); }
inline bool same_bits(const ComplexFloat& a, const ComplexFloat& b) {
    return same_bits(a.re, b.re) && same_bits(a.im, b.im);
}

// The index of the first element that differs (as same_bits), or -1.
template <typename T>
inline int first_difference(const T* a, const T* b, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (!same_bits(a[i], b[i])) return int(i);
    return -1;
}
template <typename T>
inline int first_difference(const std::vector<T>& a, const std::vector<T>& b) {
    if (a.size() != b.size()) return 0;
    return first_difference(a.data(), b.data(), a.size());
}

#define ZEL32_EXPECT_SAME_BITS(a, b)                                                             \
    do {                                                                                         \
        const int zel32_at = ::zel32::test::first_difference((a), (b));                          \
        EXPECT_EQ(zel32_at, -1) << "first difference at element " << zel32_at << ": ("           \
                                << (zel32_at >= 0 ? (a)[size_t(zel32_at)].re : 0.0f) << ", "     \
                                << (zel32_at >= 0 ? (a)[size_t(zel32_at)].im : 0.0f) << ") vs (" \
                                << (zel32_at >= 0 ? (b)[size_t(zel32_at)].re : 0.0f) << ", "     \
                                << (zel32_at >= 0 ? (b)[size_t(zel32_at)].im : 0.0f) << ")";     \
    } while (0)

// N elements at byte `offset` from a 64-byte boundary, with canary bytes on
// both sides, so a kernel that touches one byte outside the array is seen.
template <typename T>
class PlacedArray {
public:
    static constexpr unsigned char kCanary = 0xA5;
    static constexpr size_t kMargin = 64;

    PlacedArray(const std::vector<T>& values, size_t offset)
        : storage_(values.size() * sizeof(T) + offset + 2 * kMargin + 64, kCanary), count_(values.size()) {
        unsigned char* base = storage_.data() + kMargin;
        base += (64 - reinterpret_cast<uintptr_t>(base) % 64) % 64;
        at_ = base + offset;
        if (!values.empty()) std::memcpy(at_, values.data(), values.size() * sizeof(T));
    }
    // count elements of canary bytes.
    explicit PlacedArray(size_t count, size_t offset) : PlacedArray(std::vector<T>(count, T{}), offset) {
        std::memset(at_, kCanary, count * sizeof(T));
    }
    PlacedArray(const PlacedArray&) = delete;
    PlacedArray& operator=(const PlacedArray&) = delete;

    T* get() { return reinterpret_cast<T*>(at_); }
    // New contents of the array's size; the margins stay as they are.
    void load(const std::vector<T>& values) { std::memcpy(at_, values.data(), count_ * sizeof(T)); }
    std::vector<T> values() const {
        std::vector<T> out(count_);
        std::memcpy(out.data(), at_, count_ * sizeof(T));
        return out;
    }
    bool margins_intact() const {
        const unsigned char* end = at_ + count_ * sizeof(T);
        for (const unsigned char* p = storage_.data(); p < at_; ++p)
            if (*p != kCanary) return false;
        for (const unsigned char* p = end; p < storage_.data() + storage_.size(); ++p)
            if (*p != kCanary) return false;
        return true;
    }

private:
    std::vector<unsigned char> storage_;
    size_t count_;
    unsigned char* at_ = nullptr;
};

using PlacedComplex = PlacedArray<ComplexFloat>;
using PlacedFloats = PlacedArray<float>;

}  // namespace zel32::test
