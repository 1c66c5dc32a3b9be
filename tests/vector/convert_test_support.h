// Helpers of the conversion tests: bit views, canary-framed byte areas at
// chosen alignments, the rounding modes in both units, and a float-to-int32
// reference computed on the float's bits with integer arithmetic only.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "support/fpu.h"
#include "support/paths.h"
#include "support/bits.h"

// A table of one kind of kernel per path: make(ns) for each SIMD path's
// namespace; the generic slot stays empty (that path has no such kernels).
#define ZEL32_SIMD_PATH_TABLE(make) {{}, make(sse2), make(sse3), make(ssse3), make(sse41), make(avx)}

namespace zel32::test {

// Float bit patterns that a mover must not touch or a conversion must treat
// specially, then a deterministic spread of everything else.
inline uint32_t pattern_word(size_t i) {
    static const uint32_t special[] = {
        0x7f800001u, 0xff800001u, 0x7fbfffffu, 0x7fc00000u, 0xffc12345u, 0x7fffffffu, 0xffffffffu,
        0x00000001u, 0x807fffffu, 0x80000000u, 0x00000000u, 0x7f800000u, 0xff800000u, 0x3f800000u,
    };
    constexpr size_t kSpecial = sizeof special / sizeof special[0];
    if (i < kSpecial) return special[i];
    uint64_t x = (i + 1) * 0x9E3779B97F4A7C15ull;
    x ^= x >> 29;
    x *= 0xBF58476D1CE4E5B9ull;
    return uint32_t(x >> 32);
}

// Bytes whose base is 64-byte aligned, framed by a canary, so a test can
// place an array at any offset and see every byte written outside it.
class Area {
public:
    static constexpr unsigned char kCanary = 0xA5;
    explicit Area(size_t bytes) : raw_(bytes + 192, kCanary) {
        const uintptr_t p = reinterpret_cast<uintptr_t>(raw_.data());
        base_ = raw_.data() + 64 + ((64 - (p & 63)) & 63);
    }
    template <class T = unsigned char>
    T* at(size_t offset) {
        return reinterpret_cast<T*>(base_ + offset);
    }
    // Every byte of the area outside [offset, offset + len) still holds the
    // canary.
    bool untouched_outside(size_t offset, size_t len) const {
        const size_t from = size_t(base_ - raw_.data()) + offset;
        for (size_t i = 0; i < raw_.size(); ++i) {
            if ((i < from || i >= from + len) && raw_[i] != kCanary) return false;
        }
        return true;
    }
    void fill_words(size_t offset, size_t words, size_t seed) {
        for (size_t i = 0; i < words; ++i) {
            const uint32_t w = pattern_word(seed + i);
            std::memcpy(base_ + offset + 4 * i, &w, 4);
        }
    }

private:
    std::vector<unsigned char> raw_;
    unsigned char* base_;
};

// Runs write(dst) on a fresh area with dst at offset and checks that it
// wrote exactly the expected bytes there and nothing else.
template <class Write>
void expect_written(size_t offset, const std::vector<unsigned char>& expect, Write write) {
    Area out(offset + expect.size() + 64);
    write(out.at(offset));
    EXPECT_EQ(0, std::memcmp(out.at(offset), expect.data(), expect.size()));
    EXPECT_TRUE(out.untouched_outside(offset, expect.size()));
}

// The four rounding modes in MXCSR and in the x87 control word (53-bit
// precision, exceptions masked).
struct Rounding {
    const char* name;
    uint32_t mxcsr;
    uint16_t x87;
};
inline const Rounding kRoundings[4] = {
    {"nearest", kMxcsrDefault, 0x027F},
    {"down", kMxcsrRoundDown, 0x067F},
    {"up", kMxcsrRoundUp, 0x0A7F},
    {"toward zero", kMxcsrRoundZero, 0x0E7F},
};

// Sets one rounding mode in both units for a scope.
class RoundingScope {
public:
    explicit RoundingScope(const Rounding& r) : x87_(r.x87), mxcsr_(r.mxcsr) {}

private:
    X87ControlScope x87_;
    MxcsrScope mxcsr_;
};

// The int32 that float_to_int32_scaled gives for a float with these bits,
// mode (0 toward zero, 1 nearest even, anything else half away) and scale,
// on the generic path (simd false) or the SIMD paths, computed exactly on
// the bits: the value is sig * 2^exp, scaled by moving exp.
inline int32_t float_to_int32_expected(uint32_t bits, int mode, int64_t scale, bool simd) {
    const bool negative = (bits >> 31) != 0;
    const uint32_t e = (bits >> 23) & 0xff, m = bits & 0x7fffff;
    const int32_t saturated = negative ? INT32_MIN : INT32_MAX;
    if (e == 0xff) {
        if (m == 0) return saturated;
        if (mode == 0 || mode == 1) return 0;
        return simd ? saturated : INT32_MIN;
    }
    if (e == 0 && m == 0) return 0;
    const uint64_t sig = e != 0 ? (m | 0x800000u) : m;
    const int64_t exp = (e != 0 ? int64_t(e) - 150 : -149) - scale;
    uint64_t magnitude;
    if (exp >= 0) {
        if (exp > 32) return saturated;
        magnitude = sig << exp;
    } else if (-exp > 40) {
        magnitude = 0;  // below 2^-17, so below one half
    } else {
        const int shift = int(-exp);
        const uint64_t whole = sig >> shift, rest = sig & ((uint64_t(1) << shift) - 1);
        const uint64_t half = uint64_t(1) << (shift - 1);
        magnitude = whole;
        if (mode == 1) {
            if (rest > half || (rest == half && (whole & 1) != 0)) ++magnitude;
        } else if (mode != 0 && rest >= half) {
            ++magnitude;
        }
    }
    if (magnitude >= (uint64_t(1) << 31)) return saturated;
    return negative ? -int32_t(magnitude) : int32_t(magnitude);
}

}  // namespace zel32::test
