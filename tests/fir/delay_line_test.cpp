// The initial delay line of i049 as its row in zel32_exports.h describes it,
// on every path: creation reads exactly tap_count floats at one rate and
// ceil(tap_count / U) floats otherwise (the line sits against a guard page
// at either end), the oldest float of a single-rate line has no effect (it
// is a NaN here), and the first block filtered by i050 equals the row's
// formula y[m] = sum taps[k] x_up[m D + down_phase - up_phase - k], with
// x_up[j U] = x[j] and the line x[-1], x[-2], ... newest first, computed in
// double.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "fir/fir_filter_support.h"
#include "support/guarded.h"
#include "support/paths.h"

namespace zel32 {
namespace {

using test::for_each_path;
using test::table;

struct Case {
    int32_t T, U, up, D, down, count;
};

// One rate below and above the FFT's 64 taps (count 512 and more takes
// overlap-save), then changed rates; the entry picks the bank layout by
// T / (T + 3D), noted per row.
const Case kCases[] = {
    {1, 1, 0, 1, 0, 8},     {5, 1, 0, 1, 0, 12},     {63, 1, 0, 1, 0, 80},   {64, 1, 0, 1, 0, 100},
    {100, 1, 0, 1, 0, 600}, {200, 1, 0, 1, 0, 300},  {129, 1, 0, 1, 0, 700},
    {5, 2, 0, 3, 0, 10},    {5, 2, 1, 3, 2, 10},     {10, 2, 0, 7, 3, 12},   {2, 4, 3, 1, 0, 16},   // padded
    {13, 9, 4, 1, 0, 8},    {33, 3, 2, 2, 1, 30},    {7, 1, 0, 2, 1, 20},    {64, 1, 0, 4, 3, 40},  // padded
    {9, 2, 1, 7, 6, 12},    {8, 7, 4, 8, 1, 10},     {4, 3, 2, 5, 0, 12},                           // indexed, U > 1
    {5, 1, 0, 3, 2, 12},    {6, 1, 0, 2, 1, 20},     {17, 1, 0, 10, 9, 12},                         // indexed, U = 1
};

bool one_rate(const Case& c) { return c.U == 1 && c.D == 1; }

// The delay line's length as the row gives it.
int32_t line_length(const Case& c) { return one_rate(c) ? c.T : (c.T + c.U - 1) / c.U; }

struct Reference {
    std::vector<double> value, bound;
};

// The row's formula in double, x[j] for j >= 0 the block, x[-1 - i] =
// line[i]; a sample older than the line is a failure of the row's length.
Reference formula(const Case& c, const std::vector<float>& h, const std::vector<float>& line,
                  const std::vector<float>& x) {
    const int64_t outputs = int64_t(c.count) * c.U;
    const bool fft = one_rate(c) && c.T >= 64 && c.count >= 512;
    double taps = 0;
    for (float t : h) taps += std::fabs(double(t));
    Reference r;
    for (int64_t m = 0; m < outputs; ++m) {
        double y = 0, magnitude = 0;
        for (int64_t k = 0; k < c.T; ++k) {
            const int64_t i = m * c.D + c.down - c.up - k;  // index into x_up
            if (((i % c.U) + c.U) % c.U != 0) continue;
            const int64_t j = (i - ((i % c.U) + c.U) % c.U) / c.U;
            EXPECT_GE(j, -int64_t(line.size())) << "output " << m << " needs a sample older than the line";
            const double v = j >= 0 ? double(x[size_t(j)]) : j >= -int64_t(line.size()) ? line[size_t(-j - 1)] : 0.0;
            y += double(h[size_t(k)]) * v;
            magnitude += std::fabs(double(h[size_t(k)]) * v);
        }
        r.value.push_back(y);
        r.bound.push_back(test::sum_bound(c.T, magnitude) + (fft ? 2e-6 * taps : 0.0));
    }
    return r;
}

TEST(FirDelayLine, CreationReadsTheRowsLengthAndFiltersByTheRowsFormula) {
    for_each_path([&](int path) {
        for (const Case& c : kCases) {
            SCOPED_TRACE(::testing::Message() << "T " << c.T << " U " << c.U << " up " << c.up << " D " << c.D
                                              << " down " << c.down << " count " << c.count);
            const uint32_t seed = uint32_t(c.T * 131 + c.U * 17 + c.D * 5 + c.up + c.down * 3);
            const std::vector<float> h = test::random_floats(size_t(c.T), seed);
            std::vector<float> line = test::random_floats(size_t(line_length(c)), seed + 1);
            const std::vector<float> x = test::random_floats(size_t(c.count) * size_t(c.D), seed + 2);
            // The oldest sample of a single-rate line must not reach any output.
            if (one_rate(c)) line.back() = std::numeric_limits<float>::quiet_NaN();
            const Reference want = formula(c, h, line, x);

            // The case must reach the line (a single tap at one rate has only
            // its sample of no effect): with the line's values as zeros some
            // output leaves its bound.
            const Reference silent = formula(c, h, std::vector<float>(line.size(), 0.0f), x);
            bool reaches = one_rate(c) && c.T == 1;
            for (size_t m = 0; m < want.value.size(); ++m) {
                reaches = reaches || std::fabs(want.value[m] - silent.value[m]) > want.bound[m] + silent.bound[m];
            }
            EXPECT_TRUE(reaches) << "no output depends on the delay line";

            test::GuardedBuffer guarded(line.size() * sizeof(float));
            for (unsigned char* at : {guarded.end_aligned(), guarded.start_aligned()}) {
                SCOPED_TRACE(at == guarded.end_aligned() ? "line ends at a guard page" : "line starts at a guard page");
                std::memcpy(at, line.data(), line.size() * sizeof(float));
                FirState* state = nullptr;
                ASSERT_EQ(table().fir_create_state[path](&state, h.data(), c.T, c.U, c.up, c.D, c.down,
                                                         reinterpret_cast<const float*>(at)),
                          STATUS_OK);
                std::vector<float> y(want.value.size());
                EXPECT_EQ(table().fir_filter_block[path](x.data(), y.data(), c.count, state), STATUS_OK);
                test::expect_near_all(want.value, want.bound, y.data(), y.size(), "first block");
                EXPECT_EQ(table().fir_free_state[path](state), STATUS_OK);
            }
        }
    });
}

}  // namespace
}  // namespace zel32
