// add_floats, add_floats_inplace, add_constant_inplace and
// add_complex_inplace on every path this processor has.
#include <gtest/gtest.h>

#include <climits>

#include "vector/arithmetic/add.h"
#include "vector/arithmetic/add_inplace.h"
#include "vector/elementwise_check.h"
#include "tuning_counts.h"

namespace zel32 {
namespace {

using test::Contents;
using test::for_each_path;
using test::kAtEnd;
using test::one_rounding_sum;
using test::table;

// Pointers are tested before the count; a failed call writes nothing.
TEST(AddChecks, PointersThenCount) {
    std::vector<float> a(8, 1.0f), b(8, 2.0f), dst(8, 7.0f);
    for_each_path([&](int path) {
        for (int mask = 1; mask < 8; ++mask) {
            for (int count : {INT_MIN, 0, 5}) {
                EXPECT_EQ(table().add_floats[path](mask & 1 ? nullptr : a.data(), mask & 2 ? nullptr : b.data(),
                                                   mask & 4 ? nullptr : dst.data(), count),
                          STATUS_NULL_POINTER);
            }
        }
        EXPECT_EQ(table().add_floats[path](a.data(), b.data(), dst.data(), 0), STATUS_BAD_SIZE);
        EXPECT_EQ(table().add_floats[path](a.data(), b.data(), dst.data(), INT_MIN), STATUS_BAD_SIZE);
        EXPECT_EQ(dst, std::vector<float>(8, 7.0f));
        EXPECT_EQ(table().add_floats[path](a.data(), b.data(), dst.data(), 3), STATUS_OK);
        EXPECT_EQ(dst, (std::vector<float>{3, 3, 3, 7, 7, 7, 7, 7}));
        dst.assign(8, 7.0f);

        test::expect_source_destination_checks(
            [&](const float* s, float* d, int count) { return table().add_floats_inplace[path](s, d, count); });
        for (int count : {INT_MIN, 0, 5}) {
            EXPECT_EQ(table().add_constant_inplace[path](1.0f, nullptr, count), STATUS_NULL_POINTER);
        }
        EXPECT_EQ(table().add_constant_inplace[path](1.0f, dst.data(), 0), STATUS_BAD_SIZE);
        EXPECT_EQ(table().add_constant_inplace[path](1.0f, dst.data(), -1), STATUS_BAD_SIZE);
        EXPECT_EQ(dst, std::vector<float>(8, 7.0f));
    });
}

// The complex sum tests its count before its pointers, then answers as the
// float sum does for twice the count: a count of 2^30 or more wraps to a
// negative float count, which is refused after the pointer checks.
TEST(AddChecks, ComplexCountFirstThenFloatSum) {
    ComplexFloat src[2] = {{1, 2}, {3, 4}};
    ComplexFloat dst[2] = {{7, 7}, {7, 7}};
    struct Case {
        bool src_null, dst_null;
        int count;
        Status want;
    };
    const Case cases[] = {
        {true, true, 0, STATUS_BAD_SIZE},         {true, false, -1, STATUS_BAD_SIZE},
        {false, true, INT_MIN, STATUS_BAD_SIZE},  {true, false, 1, STATUS_NULL_POINTER},
        {false, true, 1, STATUS_NULL_POINTER},    {false, false, 0, STATUS_BAD_SIZE},
        {false, false, 1 << 30, STATUS_BAD_SIZE}, {false, false, INT_MAX, STATUS_BAD_SIZE},
        {true, false, 1 << 30, STATUS_NULL_POINTER},
    };
    for_each_path([&](int path) {
        for (const Case& c : cases) {
            SCOPED_TRACE("count " + std::to_string(c.count));
            EXPECT_EQ(table().add_complex_inplace[path](c.src_null ? nullptr : src, c.dst_null ? nullptr : dst, c.count),
                      c.want);
            EXPECT_EQ(dst[0].re, 7.0f);
            EXPECT_EQ(dst[1].im, 7.0f);
        }
        EXPECT_EQ(table().add_complex_inplace[path](src, dst, 1), STATUS_OK);
        EXPECT_EQ(dst[0].re, 8.0f);
        EXPECT_EQ(dst[0].im, 9.0f);
        EXPECT_EQ(dst[1].re, 7.0f);
        dst[0] = {7, 7};
    });
}

float sum_of_first_two(const Contents& in, size_t i, float) { return one_rounding_sum(in[0][i], in[1][i]); }

// Every element is one rounding of the exact sum, in every rounding mode;
// the generic path rounds by the x87 control word.
TEST(AddFloats, EveryLengthAndPlacement) {
    test::Values values(1);
    for_each_path([&](int path) {
        test::check_small_cases(
            3, values,
            [&](float* const* p, int count, float) { return table().add_floats[path](p[0], p[1], p[2], count); },
            sum_of_first_two);
    });
}

// A destination equal to either source, or to both, gives the element-wise
// sum at every alignment.
TEST(AddFloats, DestinationMayBeEitherSource) {
    test::Values values(2);
    for_each_path([&](int path) {
        test::check_small_cases(
            2, values,
            [&](float* const* p, int count, float) { return table().add_floats[path](p[0], p[1], p[1], count); },
            sum_of_first_two);
        test::check_small_cases(
            2, values,
            [&](float* const* p, int count, float) { return table().add_floats[path](p[1], p[0], p[1], count); },
            sum_of_first_two);
        test::check_small_cases(
            1, values,
            [&](float* const* p, int count, float) { return table().add_floats[path](p[0], p[0], p[0], count); },
            [](const Contents& in, size_t i, float) { return one_rounding_sum(in[0][i], in[0][i]); });
    });
}

// Lengths on both sides of each streaming threshold of aligned blocks of 8
// after a head of up to 3: the longest that never streams (the threshold's
// blocks and 7 more floats) and the shortest that always does (one block
// more and 3 floats of head), each combination of the sources' alignment.
TEST(AddFloats, AcrossStreamingThresholds) {
    test::Values values(3);
    // Every combination of the sources' alignment under an aligned
    // destination, then destinations off 16 and off 4 bytes.
    const std::vector<std::vector<size_t>> placements = {{0, 0, 0}, {0, 8, 4}, {4, 0, 12}, {4, 8, 0}, {0, 0, 2}, {4, 8, kAtEnd}};
    for_each_path([&](int path) {
        for (size_t blocks : test::tuning_values(&ArithmeticTuning::ADD_FLOATS_STREAM_BLOCKS)) {
            for (int count : {int(8 * blocks + 7), int(8 * (blocks + 1) + 3)}) {
                test::check_long(
                    3, count, placements, values,
                    [&](float* const* p, int n, float) { return table().add_floats[path](p[0], p[1], p[2], n); },
                    sum_of_first_two);
            }
        }
    });
}

// In place; the complex sum is the same over twice the floats.
TEST(AddInPlace, EveryLengthAndPlacement) {
    test::Values values(4);
    for_each_path([&](int path) {
        test::check_small_cases(
            2, values,
            [&](float* const* p, int count, float) { return table().add_floats_inplace[path](p[0], p[1], count); },
            sum_of_first_two);
        test::check_small_cases(
            2, values,
            [&](float* const* p, int count, float) {
                return table().add_complex_inplace[path](reinterpret_cast<const ComplexFloat*>(p[0]),
                                                         reinterpret_cast<ComplexFloat*>(p[1]), count);
            },
            sum_of_first_two, 2);
    });
}

// The source equal to the destination doubles; a long vector runs the
// prefetching block loop up to a guard page.
TEST(AddInPlace, SourceEqualToDestinationAndLong) {
    test::Values values(5);
    const auto twice = [](const Contents& in, size_t i, float) { return one_rounding_sum(in[0][i], in[0][i]); };
    for_each_path([&](int path) {
        test::check_small_cases(
            1, values,
            [&](float* const* p, int count, float) { return table().add_floats_inplace[path](p[0], p[0], count); },
            twice);
        test::check_long(
            2, 100003, {{0, 0}, {4, 8}, {1, 12}, {8, kAtEnd}, {kAtEnd, 3}}, values,
            [&](float* const* p, int count, float) { return table().add_floats_inplace[path](p[0], p[1], count); },
            sum_of_first_two);
    });
}

// Adding zero of either sign leaves every bit as it was (negative zeros,
// signalling NaNs); any other constant is added, a NaN constant included.
TEST(AddConstant, ZeroLeavesEveryBit) {
    const uint32_t kBits[] = {0x80000000u, 0x7F800001u, 0xFFA00000u, 0x00000001u, 0x3F800000u, 0x7FC00000u};
    std::vector<float> v(6);
    for_each_path([&](int path) {
        for (float zero : {0.0f, -0.0f}) {
            for (size_t i = 0; i < 6; ++i) v[i] = test::float_of(kBits[i]);
            ASSERT_EQ(table().add_constant_inplace[path](zero, v.data(), 6), STATUS_OK);
            for (size_t i = 0; i < 6; ++i) EXPECT_EQ(test::bits_of(v[i]), kBits[i]) << i;
        }
        v.assign(6, 1.0f);
        ASSERT_EQ(table().add_constant_inplace[path](std::numeric_limits<float>::quiet_NaN(), v.data(), 6), STATUS_OK);
        for (float x : v) EXPECT_TRUE(std::isnan(x));
    });
}

float plus_constant(const Contents& in, size_t i, float k) { return k == 0.0f ? in[0][i] : one_rounding_sum(in[0][i], k); }

// Every length and placement, and lengths on both sides of each prefetch
// threshold of block floats after the head: the threshold and 7 more floats
// never prefetch, a block more and 3 floats of head always do.
TEST(AddConstant, EveryLengthPlacementAndThreshold) {
    test::Values values(6);
    const std::vector<std::vector<size_t>> placements = {{0}, {4}, {8}, {12}, {1}, {kAtEnd}};
    for_each_path([&](int path) {
        const auto run = [&](float* const* p, int count, float k) {
            return table().add_constant_inplace[path](k, p[0], count);
        };
        test::check_small_cases(1, values, run, plus_constant);
        for (size_t floats : test::tuning_values(&ArithmeticTuning::ADD_CONSTANT_PREFETCH_FLOATS)) {
            for (int count : {int(floats + 7), int(floats + 8 + 3)}) {
                test::check_long(1, count, placements, values, run, plus_constant);
            }
        }
    });
}

// The SIMD paths follow the caller's MXCSR, flush-to-zero included; the
// generic path follows the x87 control word and ignores MXCSR.
TEST(AddFloats, SimdPathsFollowMxcsrGenericFollowsX87) {
    const float tiny = std::ldexp(1.5f, -126), minus_min = -std::ldexp(1.0f, -126);
    const float up_a = 1.0f, up_b = std::ldexp(1.0f, -30);
    for_each_path([&](int path) {
        test::X87ControlScope x87(0x027F);
        float a[2] = {tiny, up_a}, b[2] = {minus_min, up_b}, d[2];
        {
            test::MxcsrScope ftz(test::kMxcsrDefault | test::kMxcsrFtz);
            ASSERT_EQ(table().add_floats[path](a, b, d, 1), STATUS_OK);
        }
        EXPECT_EQ(test::bits_of(d[0]), path == PATH_GENERIC ? 0x00400000u : 0u);
        {
            test::MxcsrScope up(test::kMxcsrRoundUp);
            ASSERT_EQ(table().add_floats[path](a + 1, b + 1, d + 1, 1), STATUS_OK);
        }
        EXPECT_EQ(d[1], path == PATH_GENERIC ? 1.0f : std::nextafter(1.0f, 2.0f));
    });
}

}  // namespace
}  // namespace zel32
