// Orders 11 to 23 on every SIMD path through the dispatch table: the medium
// route up to each path's limit and the large-order driver above it,
// checked against a double-precision FFT and the generic path's results,
// by round trips with every scaling flag and by Parseval's identity. (large_placement_test.cpp: the bits of
// every placement.)
//
// The arrays of one order are allocated once and refilled for every path
// and flag: at these sizes fresh pages would cost more than the transforms.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dft_check.h"
#include "fft_reference.h"
#include "fft_support.h"
#include "large_route_support.h"
#include "support/paths.h"

namespace zel32 {
namespace {

using test::bound;
using test::CallerBuffer;
using test::ComplexVector;
using test::PlacedComplex;
using test::energy;
using test::for_each_order;
using test::table;
using test::where;
using test::widened;
using Record = test::CreatedRecord;

// The results of one order on the generic path (x87, its own tables and
// splits), forward and inverse, widened to double.
struct GenericResults {
    std::vector<ComplexDouble> forward, inverse;
};

std::vector<ComplexDouble> widened_points(const ComplexFloat* p, size_t n) {
    std::vector<ComplexDouble> out(n);
    for (size_t i = 0; i < n; ++i) out[i] = {double(p[i].re), double(p[i].im)};
    return out;
}

GenericResults generic_results(int order, const ComplexVector& x) {
    GenericResults r;
    Record record(PATH_GENERIC, order, SCALE_NONE);
    EXPECT_EQ(record.status(), STATUS_OK);
    if (record.status() != STATUS_OK) return r;
    PlacedComplex data(x, 0);
    EXPECT_EQ(table().fft_forward[PATH_GENERIC](data.get(), data.get(), record.get(), nullptr), STATUS_OK);
    r.forward = widened_points(data.get(), x.size());
    data.load(x);
    EXPECT_EQ(table().fft_inverse_inplace[PATH_GENERIC](data.get(), record.get(), nullptr), STATUS_OK);
    r.inverse = widened_points(data.get(), x.size());
    return r;
}

// The forward transform out of place and the inverse in place against the
// double-precision FFT of the same input, and within rounding of the
// generic path's results; the forward result keeps Parseval's identity,
// sum |X|^2 = N sum |x|^2.
TEST(LargeRoute, MatchesTheDoubleReferenceAndTheGenericPath) {
    for_each_order([](int order, size_t n) {
        const ComplexVector x = test::random_complex(int(n), uint32_t(order * 11));
        const std::vector<ComplexDouble> spectrum = test::fft_double(x, false);
        const std::vector<ComplexDouble> inverse = test::inverse_from_forward(spectrum);
        const GenericResults generic = generic_results(order, x);
        ASSERT_FALSE(generic.forward.empty());
        const double input_energy = energy(x.data(), n);
        PlacedComplex src(x, 0), dst(n, 0), data(n, 8);
        test::for_each_simd_path([&](int path) {
            Record record(path, order, SCALE_NONE);
            ASSERT_EQ(record.status(), STATUS_OK);
            ASSERT_EQ(table().fft_forward[path](src.get(), dst.get(), record.get(), nullptr), STATUS_OK);
            EXPECT_LT(test::relative_l2_error(dst.get(), spectrum), bound(order));
            EXPECT_LT(test::relative_l2_error(dst.get(), generic.forward), 2 * bound(order));
            EXPECT_NEAR(energy(dst.get(), n) / (double(n) * input_energy), 1.0, bound(order));
            data.load(x);
            ASSERT_EQ(table().fft_inverse_inplace[path](data.get(), record.get(), nullptr), STATUS_OK);
            EXPECT_LT(test::relative_l2_error(data.get(), inverse), bound(order));
            EXPECT_LT(test::relative_l2_error(data.get(), generic.inverse), 2 * bound(order));
        });
    });
}

// Forward then inverse returns the input, N times the input without
// scaling, with every flag; the forward result's energy carries the square
// of the forward factor.
TEST(LargeRoute, RoundTripsWithEveryFlag) {
    for_each_order([](int order, size_t n) {
        const ComplexVector x = test::random_complex(int(n), uint32_t(order * 13 + 1));
        const double input_energy = energy(x.data(), n);
        const std::vector<ComplexDouble> unscaled = widened(x, 1.0), times_n = widened(x, double(n));
        PlacedComplex data(n, 8);
        test::for_each_simd_path([&](int path) {
            for (int flag : test::kAllFlags) {
                SCOPED_TRACE(where(order, flag));
                Record record(path, order, flag);
                ASSERT_EQ(record.status(), STATUS_OK);
                CallerBuffer buffer(record.get());
                data.load(x);
                ASSERT_EQ(table().fft_forward[path](data.get(), data.get(), record.get(), buffer.get()), STATUS_OK);
                const double gain = flag == SCALE_FORWARD_BY_N ? 1.0 / double(n)
                                    : flag == SCALE_BY_SQRT_N  ? 1.0 / std::sqrt(double(n))
                                                               : 1.0;
                EXPECT_NEAR(energy(data.get(), n) / (double(n) * input_energy), gain * gain,
                            gain * gain * bound(order));
                ASSERT_EQ(table().fft_inverse_inplace[path](data.get(), record.get(), buffer.get()), STATUS_OK);
                EXPECT_LT(test::relative_l2_error(data.get(), flag == SCALE_NONE ? times_n : unscaled),
                          2 * bound(order));
                EXPECT_TRUE(data.margins_intact());
            }
        });
    });
}

}  // namespace
}  // namespace zel32
