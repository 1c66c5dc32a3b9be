// multiply_complex_inplace on every path this processor has, and the
// three-operand multiply_complex_kernel of paths 2 to 5.
#include <gtest/gtest.h>

#include "vector/complex_multiply.h"
#include "vector/elementwise_check.h"

namespace zel32 {
namespace {

using test::Contents;
using test::for_each_path;
using test::kAtEnd;
using test::table;

struct Parts {
    float re, im;
};

// The product of destination (c, d) by source (a, b) in each path's order
// of steps; fl is one rounding to float. Generic: the exact products, one
// rounding of their sum at 53 bits then to float. Path 1: fl(fl(c*a) +
// fl((-d)*b)). Paths 2-5: fl(fl(a*c) - fl(b*d)). The imaginary part is
// fl(fl(c*b) + fl(d*a)) on every SIMD path.
Parts expected(int path, float a, float b, float c, float d) {
    if (path == PATH_GENERIC) {
        return {float(double(c) * a - double(d) * b), float(double(c) * b + double(d) * a)};
    }
    const double im = double(test::one_rounding_product(c, b)) + double(test::one_rounding_product(d, a));
    if (path == PATH_SSE2) {
        // -d through memory: a negation the compiler could move past the
        // rounding would round the wrong way.
        const float minus_d = test::at_run_time(-d);
        return {float(double(test::one_rounding_product(c, a)) + double(test::one_rounding_product(minus_d, b))),
                float(im)};
    }
    return {float(double(test::one_rounding_product(a, c)) - double(test::one_rounding_product(b, d))), float(im)};
}

TEST(ComplexMultiplyChecks, PointersThenCount) {
    for_each_path([](int path) {
        test::expect_source_destination_checks([&](const float* s, float* d, int count) {
            return table().multiply_complex_inplace[path](reinterpret_cast<const ComplexFloat*>(s),
                                                          reinterpret_cast<ComplexFloat*>(d), count);
        });
    });
}

// Under rounding toward +infinity the orders part: with c*a exact and d*b
// inexact, the SSE2 path rounds (-d)*b up (toward zero), the later paths
// round b*d up before subtracting, and the generic path rounds only the
// exact result.
TEST(ComplexMultiply, RoundingUpwardShowsEachPathsOrder) {
    const float a = test::at_run_time(1.0f + std::ldexp(1.0f, -23)), b = a, c = test::at_run_time(1.0f);
    const float d = test::at_run_time(1.0f + std::ldexp(1.0f, -22));
    const float u = std::ldexp(1.0f, -23);
    // c*a - d*b = -(2^-22 + 2^-45) exactly, which is a float.
    const float want_re[3] = {-(std::ldexp(1.0f, -22) + std::ldexp(1.0f, -45)), -2 * u, -3 * u};
    test::RoundingScope scope(test::kUpward);
    EXPECT_EQ(expected(PATH_GENERIC, a, b, c, d).re, want_re[0]);
    EXPECT_EQ(expected(PATH_SSE2, a, b, c, d).re, want_re[1]);
    EXPECT_EQ(expected(PATH_SSE3, a, b, c, d).re, want_re[2]);
    for_each_path([&](int path) {
        ComplexFloat src[1] = {{a, b}}, dst[1] = {{c, d}};
        ASSERT_EQ(table().multiply_complex_inplace[path](src, dst, 1), STATUS_OK);
        EXPECT_EQ(dst[0].re, want_re[std::min(path, 2)]);
        EXPECT_EQ(dst[0].im, expected(path, a, b, c, d).im);
    });
}

// IEEE arithmetic without special cases: (inf, 0) times (1, 0) is (inf, NaN)
// because inf times 0 is NaN.
TEST(ComplexMultiply, InfinityTimesZeroIsNaN) {
    const float inf = std::numeric_limits<float>::infinity();
    for_each_path([&](int path) {
        ComplexFloat src[5] = {{1, 0}, {1, 0}, {1, 0}, {1, 0}, {1, 0}};
        ComplexFloat dst[5] = {{inf, 0}, {inf, 0}, {inf, 0}, {inf, 0}, {inf, 0}};
        ASSERT_EQ(table().multiply_complex_inplace[path](src, dst, 5), STATUS_OK);
        for (const ComplexFloat& z : dst) {
            EXPECT_EQ(z.re, inf);
            EXPECT_TRUE(std::isnan(z.im));
        }
    });
}

// Float i of the product of the elements in cd by those in ab.
float product_part(int path, const std::vector<float>& ab, const std::vector<float>& cd, size_t i) {
    const size_t k = i & ~size_t(1);
    const Parts p = expected(path, ab[k], ab[k + 1], cd[k], cd[k + 1]);
    return i & 1 ? p.im : p.re;
}

// Every length, placement and rounding mode; src equal to srcdst squares
// every element by the path's formula; long vectors up to a guard page.
TEST(ComplexMultiply, EveryLengthPlacementAndLong) {
    test::Values values(31, -20, 20);
    for_each_path([&](int path) {
        const auto run = [&](float* const* p, int count, float) {
            return table().multiply_complex_inplace[path](reinterpret_cast<const ComplexFloat*>(p[0]),
                                                          reinterpret_cast<ComplexFloat*>(p[1]), count);
        };
        const auto want = [&](const Contents& in, size_t i, float) { return product_part(path, in[0], in[1], i); };
        test::check_small_cases(2, values, run, want, 2);
        test::check_small_cases(
            1, values,
            [&](float* const* p, int count, float) {
                auto* z = reinterpret_cast<ComplexFloat*>(p[0]);
                return table().multiply_complex_inplace[path](z, z, count);
            },
            [&](const Contents& in, size_t i, float) { return product_part(path, in[0], in[0], i); }, 2);
        test::check_long(2, 50001, {{0, 0}, {8, 0}, {4, 8}, {0, 4}, {1, 12}, {8, kAtEnd}}, values, run, want, 2);
    });
}

// The three-operand kernel, reached through each path namespace: src1 takes
// the source's role (a, b), src2 the destination's (c, d).
using ThreeOperand = void (*)(const ComplexFloat*, const ComplexFloat*, ComplexFloat*, int);
ThreeOperand three_operand_kernel(int path) {
    switch (path) {
        case PATH_SSE3: return sse3::multiply_complex_kernel;
        case PATH_SSSE3: return ssse3::multiply_complex_kernel;
        case PATH_SSE41: return sse41::multiply_complex_kernel;
        case PATH_AVX: return avx::multiply_complex_kernel;
        default: return nullptr;
    }
}

// Every length and placement; long vectors at each combination of the
// sources' alignment (with all three 16-byte aligned, path 2 prefetches and
// streams).
TEST(ComplexMultiplyKernel, EveryLengthPlacementAndLong) {
    test::Values values(33, -20, 20);
    const std::vector<std::vector<size_t>> placements = {{0, 0, 0}, {0, 4, 8}, {8, 0, 0},     {4, 12, 8},
                                                         {0, 0, 4}, {0, 0, 1}, {0, 8, kAtEnd}};
    for_each_path([&](int path) {
        const ThreeOperand kernel = three_operand_kernel(path);
        if (kernel == nullptr) return;
        const auto run = [&](float* const* p, int count, float) {
            kernel(reinterpret_cast<const ComplexFloat*>(p[0]), reinterpret_cast<const ComplexFloat*>(p[1]),
                   reinterpret_cast<ComplexFloat*>(p[2]), count);
            return STATUS_OK;
        };
        const auto want = [&](const Contents& in, size_t i, float) { return product_part(path, in[0], in[1], i); };
        test::check_small_cases(3, values, run, want, 2);
        test::check_long(3, 50001, placements, values, run, want, 2);
    });
}

}  // namespace
}  // namespace zel32
