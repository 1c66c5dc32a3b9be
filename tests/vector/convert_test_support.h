// Helpers of the conversion tests: a check that a conversion wrote exactly
// its bytes, and a float-to-int32 reference computed on the float's bits
// with integer arithmetic only.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "support/fpu.h"
#include "support/guarded.h"
#include "support/paths.h"
#include "support/bits.h"

// A table of one kind of kernel per path: make(ns) for each SIMD path's
// namespace; the generic slot stays empty (that path has no such kernels).
#define ZEL32_SIMD_PATH_TABLE(make) {{}, make(sse2), make(sse3), make(ssse3), make(sse41), make(avx)}

namespace zel32::test {

// Runs write(dst) on a fresh area with dst at offset and checks that it
// wrote exactly the expected bytes there and nothing else.
template <class Write>
void expect_written(size_t offset, const std::vector<unsigned char>& expect, Write write) {
    Area out(offset + expect.size() + 64);
    write(out.at(offset));
    EXPECT_EQ(0, std::memcmp(out.at(offset), expect.data(), expect.size()));
    EXPECT_TRUE(out.untouched_outside(offset, expect.size()));
}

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
