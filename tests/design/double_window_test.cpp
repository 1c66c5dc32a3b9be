// The double-precision design windows of every path against the closed
// forms, their argument checks, their three-element cases and the
// symmetry and middle-element rules.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "design/design_support.h"

namespace zel32 {
namespace {

using test::kDoubleNaN;
using test::Canaried;
using test::closed_form_weight;
using test::double_windows;
using test::Family;
using test::for_each_path;

constexpr Family kFamilies[] = {Family::hamming, Family::hann, Family::blackman, Family::optimal, Family::bartlett};

// The weights of a window: applied to ones.
std::vector<double> weights_of(int path, Family f, int len, size_t offset = 0, double alpha = -0.16) {
    Canaried<double> v(static_cast<size_t>(len), offset);
    v.fill(std::vector<double>(static_cast<size_t>(len), 1.0));
    EXPECT_EQ(double_windows(path).apply(f, v.get(), len, alpha), STATUS_OK);
    EXPECT_TRUE(v.outside_intact());
    return v.read();
}

std::vector<int> lengths() {
    std::vector<int> out;
    for (int len = 4; len <= 40; ++len) out.push_back(len);
    for (int len : {63, 64, 65, 100, 257, 1000, 1023, 1024, 1025, 1026, 1027, 2049, 4096}) out.push_back(len);
    return out;
}

TEST(DoubleWindow, ChecksPointerThenLength) {
    struct Case {
        bool pointer;
        int len;
        Status status;
    };
    const Case cases[] = {{false, 5, STATUS_NULL_POINTER}, {false, 2, STATUS_NULL_POINTER}, {false, -1, STATUS_NULL_POINTER},
                          {true, 2, STATUS_BAD_SIZE},      {true, 1, STATUS_BAD_SIZE},      {true, 0, STATUS_BAD_SIZE},
                          {true, INT32_MIN, STATUS_BAD_SIZE}};
    for_each_path([&](int path) {
        for (Family f : {Family::hamming, Family::hann, Family::blackman, Family::bartlett}) {
            for (const Case& c : cases) {
                Canaried<double> v(8, 0);
                v.fill(std::vector<double>(8, 3.0));
                EXPECT_EQ(double_windows(path).apply(f, c.pointer ? v.get() : nullptr, c.len), c.status)
                    << test::family_name(f) << " len " << c.len;
                EXPECT_TRUE(test::same_bits(v.read(), std::vector<double>(8, 3.0)));
            }
        }
    });
}

// The optimal Blackman window rejects a short length before it looks at
// the pointer.
TEST(DoubleWindow, OptimalBlackmanChecksLengthFirst) {
    for_each_path([&](int path) {
        const test::DoubleWindows& w = double_windows(path);
        for (int len : {3, 2, 0, -5}) EXPECT_EQ(w.optimal(nullptr, len), STATUS_BAD_SIZE) << len;
        EXPECT_EQ(w.optimal(nullptr, 4), STATUS_NULL_POINTER);
        EXPECT_EQ(w.optimal(nullptr, 5), STATUS_NULL_POINTER);
        double v[3] = {1, 1, 1};
        EXPECT_EQ(w.optimal(v, 3), STATUS_BAD_SIZE);
        EXPECT_EQ(v[0], 1.0);
    });
}

TEST(DoubleWindow, WeightsFollowTheClosedForms) {
    for_each_path([&](int path) {
        for (Family f : kFamilies) {
            for (int len : lengths()) {
                for (double alpha : {-0.16, 0.3}) {
                    if (alpha != -0.16 && f != Family::blackman) continue;
                    SCOPED_TRACE(testing::Message() << test::family_name(f) << " len " << len << " alpha " << alpha);
                    const std::vector<double> w = weights_of(path, f, len, 0, alpha);
                    double worst = 0;
                    for (int k = 0; k < len; ++k) {
                        worst = std::fmax(worst, std::fabs(w[k] - double(closed_form_weight(f, len, k, alpha))));
                    }
                    EXPECT_LT(worst, 1e-12 * len);
                }
            }
        }
    });
}

// Element k and element len−1−k get the same weight bit for bit; an odd
// middle element keeps its bits (a NaN payload included).
TEST(DoubleWindow, SymmetricWithAnUntouchedOddMiddle) {
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> u(-3, 3);
    const double middle = test::double_of(0x7FF4000000000123ull);  // a signalling NaN
    for_each_path([&](int path) {
        for (Family f : kFamilies) {
            for (int len : lengths()) {
                SCOPED_TRACE(testing::Message() << test::family_name(f) << " len " << len);
                const std::vector<double> w = weights_of(path, f, len);
                for (int k = 0; k < len / 2; ++k) ASSERT_EQ(test::bits_of(w[k]), test::bits_of(w[len - 1 - k])) << k;
                if (len % 2 == 1) {
                    std::vector<double> data(static_cast<size_t>(len));
                    for (double& x : data) x = u(rng);
                    data[len / 2] = middle;
                    std::vector<double> out = data;
                    ASSERT_EQ(double_windows(path).apply(f, out.data(), len), STATUS_OK);
                    EXPECT_EQ(test::bits_of(out[len / 2]), test::bits_of(middle));
                }
            }
        }
    });
}

// Where a vector sits changes only the loads and stores, never a result.
TEST(DoubleWindow, ResultsDoNotDependOnAlignment) {
    for_each_path([&](int path) {
        for (Family f : kFamilies) {
            for (int len : lengths()) {
                const std::vector<double> at0 = weights_of(path, f, len, 0);
                for (size_t offset : test::kOffsets) {
                    EXPECT_TRUE(test::same_bits(weights_of(path, f, len, offset), at0))
                        << test::family_name(f) << " len " << len << " offset " << offset;
                }
            }
        }
    });
}

TEST(DoubleWindow, ThreeElementWindows) {
    for_each_path([&](int path) {
        const test::DoubleWindows& w = double_windows(path);
        for (double end : {-2.0, 5.0, kDoubleNaN}) {
            SCOPED_TRACE(testing::Message() << "end " << end);
            // Blackman and Bartlett store +0.0 into both ends.
            for (Family f : {Family::blackman, Family::bartlett}) {
                double v[3] = {end, 7.25, end};
                ASSERT_EQ(w.apply(f, v, 3, 0.4), STATUS_OK);
                EXPECT_EQ(test::bits_of(v[0]), 0u);
                EXPECT_EQ(test::bits_of(v[2]), 0u);
                EXPECT_EQ(v[1], 7.25);
            }
            // Hann multiplies the ends by an exact zero: signs and NaNs stay.
            double h[3] = {end, 7.25, end};
            ASSERT_EQ(w.hann(h, 3), STATUS_OK);
            for (double x : {h[0], h[2]}) {
                if (std::isnan(end)) EXPECT_TRUE(std::isnan(x));
                else EXPECT_EQ(test::bits_of(x), test::bits_of(end * 0.0));
            }
            EXPECT_EQ(h[1], 7.25);
            // Hamming weights the ends by 0.54 − 0.46 (the SSE3 path by the
            // stored 0.08).
            double m[3] = {end, 7.25, end};
            ASSERT_EQ(w.hamming(m, 3), STATUS_OK);
            if (std::isnan(end)) {
                EXPECT_TRUE(std::isnan(m[0]) && std::isnan(m[2]));
            } else {
                EXPECT_NEAR(m[0], 0.08 * end, 1e-16 * std::fabs(end));
                EXPECT_EQ(m[0], m[2]);
            }
            EXPECT_EQ(m[1], 7.25);
        }
    });
}

TEST(DoubleWindow, BartlettShortWindows) {
    struct Case {
        int len;
        std::vector<double> weights;
    };
    const Case cases[] = {{4, {0, 2.0 / 3, 2.0 / 3, 0}}, {5, {0, 0.5, 1, 0.5, 0}}, {6, {0, 0.4, 0.8, 0.8, 0.4, 0}}};
    for_each_path([&](int path) {
        for (const Case& c : cases) {
            const std::vector<double> w = weights_of(path, Family::bartlett, c.len);
            for (int k = 0; k < c.len; ++k) EXPECT_NEAR(w[k], c.weights[k], 2e-16) << "len " << c.len << " k " << k;
        }
    });
}

// α = −0.25/cos²(π/(len−1)) zeroes the weights 0, 1, len−2 and len−1; at
// len 5 it is −0.5 and only the middle weight is left.
TEST(DoubleWindow, OptimalBlackmanZeroesTheOuterTwoWeights) {
    for_each_path([&](int path) {
        for (int len = 4; len <= 300; ++len) {
            const std::vector<double> w = weights_of(path, Family::optimal, len);
            for (int k : {0, 1, len - 2, len - 1}) EXPECT_NEAR(w[k], 0.0, 1e-15) << "len " << len << " k " << k;
        }
        const std::vector<double> w5 = weights_of(path, Family::optimal, 5);
        const std::vector<double> classical = weights_of(path, Family::blackman, 5, 0, -0.5);
        for (int k = 0; k < 5; ++k) {
            EXPECT_NEAR(w5[k], k == 2 ? 1.0 : 0.0, 1e-15);
            EXPECT_NEAR(w5[k], classical[k], 1e-15);
        }
    });
}

// The SIMD Blackman kernel runs its vector loop up to a half length of
// kTuning.BLACKMAN_VECTOR_MAX_HALF and x87 above: both sides of the limit
// agree with the closed form and with the generic path.
TEST(DoubleWindow, BlackmanAgreesOnBothSidesOfTheVectorLimit) {
    for_each_path([&](int path) {
        const int limit = kDesignTuning[PATH_SSE2].BLACKMAN_VECTOR_MAX_HALF;
        for (int len : {2 * limit, 2 * limit + 1, 2 * limit + 2, 2 * limit + 3}) {
            for (double alpha : {-0.16, double(test::optimal_alpha(len))}) {
                const std::vector<double> w = weights_of(path, Family::blackman, len, 0, alpha);
                const std::vector<double> g = weights_of(PATH_GENERIC, Family::blackman, len, 0, alpha);
                for (int k = 0; k < len; ++k) {
                    ASSERT_NEAR(w[k], double(closed_form_weight(Family::blackman, len, k, alpha)), 1e-12 * len) << k;
                    ASSERT_NEAR(w[k], g[k], 1e-12 * len) << k;
                }
            }
        }
    });
}

}  // namespace
}  // namespace zel32
