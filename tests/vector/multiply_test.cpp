// multiply_floats_inplace on every path this processor has.
#include <gtest/gtest.h>

#include "vector/elementwise_check.h"
#include "vector/arithmetic/multiply.h"

namespace zel32 {
namespace {

using test::Contents;
using test::kAtEnd;
using test::table;

TEST(MultiplyChecks, PointersThenCount) {
    test::for_each_path([](int path) {
        test::expect_source_destination_checks(
            [&](const float* s, float* d, int count) { return table().multiply_floats_inplace[path](s, d, count); });
    });
}

// One rounding of the exact product in every rounding mode (infinity times
// zero is NaN); the source equal to the destination squares; long vectors
// run the prefetching block loop up to a guard page.
TEST(MultiplyFloats, EveryLengthPlacementAndLong) {
    test::Values values(11, -40, 40);
    const auto product = [](const Contents& in, size_t i, float) { return test::one_rounding_product(in[1][i], in[0][i]); };
    const auto square = [](const Contents& in, size_t i, float) { return test::one_rounding_product(in[0][i], in[0][i]); };
    test::for_each_path([&](int path) {
        const auto run = [&](float* const* p, int count, float) {
            return table().multiply_floats_inplace[path](p[0], p[1], count);
        };
        test::check_small_cases(2, values, run, product);
        test::check_small_cases(
            1, values,
            [&](float* const* p, int count, float) { return table().multiply_floats_inplace[path](p[0], p[0], count); },
            square);
        test::check_long(2, 100003, {{0, 0}, {4, 8}, {12, 3}, {8, kAtEnd}, {kAtEnd, 1}}, values, run, product);
    });
}

}  // namespace
}  // namespace zel32
