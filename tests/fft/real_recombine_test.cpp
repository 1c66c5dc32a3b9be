// The recombination passes of every path with the recombination tables of
// the path's records: against the formulas in double, the SIMD passes
// against a single-precision model bit for bit, the named edge cases,
// alignment, in place, and the slots they must leave alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "fft/dft_check.h"
#include "real_support.h"

namespace zel32 {
namespace {

using test::bits_of;
using test::for_each_path;
using test::for_each_simd_path;
using test::PlacedFloats;
using test::random_real;

using Floats = std::vector<float>;

// The smallest half length the path's passes serve: M = 32 on the generic
// path (real order 6), 16 on the SIMD paths (real order 5).
int first_order(int path) { return test::real_tuning(path).REAL_FFT_SMALL_MAX_ORDER + 1; }

// The two tables of real order n as the path's record holds them.
struct Tables {
    Tables(int path, int order) : record(path, order, SCALE_NONE) { EXPECT_EQ(record.status, STATUS_OK); }
    const float* forward() const { return record.spec->forward_recombine_table; }
    const float* inverse() const { return record.spec->inverse_recombine_table; }
    test::HeldRealRecord record;
};

// theta_k = 2 pi k / N with N = 2M, the table's angle, in double.
double theta(size_t k, size_t m) { return 3.141592653589793 * double(k) / double(m); }

// The forward pass in double over Z (slot 0 left as it is).
std::vector<double> forward_double(const Floats& z) {
    const size_t m = z.size() / 2;
    std::vector<double> x(z.begin(), z.end());
    for (size_t k = 1; k < m; ++k) {
        const double b = z[2 * k], e = z[2 * k + 1], c = z[2 * (m - k)], d = z[2 * (m - k) + 1];
        const double big_a = 0.5 - 0.5 * std::sin(theta(k, m)), big_b = 0.5 * std::cos(theta(k, m));
        const double g = big_a * (b - c) + big_b * (e + d), h = big_a * (e + d) - big_b * (b - c);
        x[2 * k] = c + g;
        x[2 * k + 1] = h - d;
    }
    return x;
}

// The inverse pass in double: 2Z from X (slot 0 left as it is).
std::vector<double> inverse_double(const Floats& x) {
    const size_t m = x.size() / 2;
    std::vector<double> z(x.begin(), x.end());
    for (size_t k = 1; k < m; ++k) {
        const double c = x[2 * k], e = x[2 * k + 1], d = x[2 * (m - k)], f = x[2 * (m - k) + 1];
        const double cs = std::cos(theta(k, m)), s = -std::sin(theta(k, m));
        z[2 * k] = (c + d) + (s * (c - d) - cs * (e + f));
        z[2 * k + 1] = (e - f) + (cs * (c - d) + s * (e + f));
    }
    return z;
}

// The SIMD passes in a scalar single-precision model: the same operations
// on the same operands, each rounded to float.
Floats forward_model(const Floats& z, const Floats& pairs) {
    const size_t m = z.size() / 2;
    Floats x = z;
    for (size_t k = 1; k < m / 2; ++k) {
        const float b = z[2 * k], e = z[2 * k + 1], c = z[2 * (m - k)], d = z[2 * (m - k) + 1];
        const float big_b = pairs[2 * k], big_a = pairs[2 * k + 1];
        const float ed = e + d, bc = b - c;
        const float g = ed * big_b + bc * big_a, h = big_a * ed - big_b * bc;
        x[2 * k] = c + g;
        x[2 * (m - k)] = b - g;
        x[2 * k + 1] = h - d;
        x[2 * (m - k) + 1] = h - e;
    }
    x[m + 1] = test::float_of(bits_of(z[m + 1]) ^ 0x80000000u);
    return x;
}

Floats inverse_model(const Floats& x, const Floats& pairs) {
    const size_t m = x.size() / 2;
    Floats z = x;
    for (size_t k = 1; k < m / 2; ++k) {
        const float c = x[2 * k], e = x[2 * k + 1], d = x[2 * (m - k)], f = x[2 * (m - k) + 1];
        const float big_c = pairs[2 * k], big_s = pairs[2 * k + 1];
        const float ef = e + f, cd = c - d;
        const float g = big_s * ef + big_c * cd, h = big_s * cd - big_c * ef;
        const float sum = c + d, diff = e - f;
        z[2 * k] = sum + h;
        z[2 * k + 1] = diff + g;
        z[2 * (m - k)] = sum - h;
        z[2 * (m - k) + 1] = g - diff;
    }
    z[m] = x[m] + x[m];
    z[m + 1] = test::float_of(bits_of(x[m + 1] + x[m + 1]) ^ 0x80000000u);
    return z;
}

// A group table read back as (cosine term, sine term) pairs by bin.
Floats pairs_of_groups(const float* groups, size_t m) {
    static constexpr size_t kLaneBin[4] = {2, 1, 4, 3};
    Floats pairs(m + 2);
    for (size_t g = 0; g < m / 8; ++g) {
        for (size_t lane = 0; lane < 4; ++lane) {
            const size_t k = 4 * g + kLaneBin[lane];
            pairs[2 * k] = groups[8 * g + lane];
            pairs[2 * k + 1] = groups[8 * g + 4 + lane];
        }
    }
    return pairs;
}

Floats run_forward(int path, const Floats& z, const float* table, size_t offset = 0) {
    PlacedFloats data(z, offset);
    test::kRecombinePasses[path].forward(data.get(), int(z.size() / 2), 1, table);
    EXPECT_TRUE(data.margins_intact());
    return data.values();
}

Floats run_inverse(int path, const Floats& x, const float* table, size_t src_offset = 0, size_t dst_offset = 0,
                   bool in_place = false) {
    PlacedFloats src(x, src_offset), dst(x, dst_offset);  // dst's slot 0 as the caller left it
    float* out = in_place ? src.get() : dst.get();
    test::kRecombinePasses[path].inverse(src.get(), out, int(x.size() / 2), -1, table);
    EXPECT_TRUE(src.margins_intact());
    EXPECT_TRUE(dst.margins_intact());
    if (!in_place) ZEL32_EXPECT_SAME_FLOATS(src.values(), x);
    return in_place ? src.values() : dst.values();
}

TEST(RealRecombine, MatchTheFormulasInDouble) {
    for_each_path([](int path) {
        for (int order = first_order(path); order <= 14; ++order) {
            SCOPED_TRACE(order);
            const size_t n = size_t(1) << order;
            const Tables t(path, order);
            const Floats z = random_real(n, 81 + order);
            const Floats x = run_forward(path, z, t.forward());
            const Floats back = run_inverse(path, z, t.inverse());
            EXPECT_EQ(bits_of(x[0]), bits_of(z[0]));  // slot 0 is the caller's
            EXPECT_EQ(bits_of(x[1]), bits_of(z[1]));
            EXPECT_EQ(bits_of(back[0]), bits_of(z[0]));
            EXPECT_EQ(bits_of(back[1]), bits_of(z[1]));
            EXPECT_LE(test::relative_error(x, forward_double(z)), 4e-7);
            EXPECT_LE(test::relative_error(back, inverse_double(z)), 4e-7);
        }
    });
}

// The SIMD passes are the single-precision model bit for bit, at 16- and
// 8-byte alignment, in place and apart.
TEST(RealRecombine, SimdPassesAreTheModelAtEveryAlignment) {
    for_each_simd_path([](int path) {
        for (int order = first_order(path); order <= 13; ++order) {
            SCOPED_TRACE(order);
            const size_t n = size_t(1) << order;
            const Tables t(path, order);
            const Floats z = random_real(n, 91 + order);
            const Floats want_forward = forward_model(z, pairs_of_groups(t.forward(), n / 2));
            const Floats want_inverse = inverse_model(z, pairs_of_groups(t.inverse(), n / 2));
            for (size_t offset : {0u, 8u, 4u, 12u}) {
                ZEL32_EXPECT_SAME_FLOATS(run_forward(path, z, t.forward(), offset), want_forward);
                for (size_t dst_offset : {0u, 8u, 4u})
                    ZEL32_EXPECT_SAME_FLOATS(run_inverse(path, z, t.inverse(), offset, dst_offset), want_inverse);
                ZEL32_EXPECT_SAME_FLOATS(run_inverse(path, z, t.inverse(), offset, 0, true), want_inverse);
            }
        }
    });
}

// The generic inverse pass in place gives the bits of the pass apart; the
// generic and SIMD passes agree to rounding.
TEST(RealRecombine, GenericInPlaceAndAgreement) {
    for (int order = 6; order <= 13; ++order) {
        SCOPED_TRACE(order);
        const size_t n = size_t(1) << order;
        const Tables generic(PATH_GENERIC, order);
        const Floats z = random_real(n, 101 + order);
        const Floats gx = run_forward(PATH_GENERIC, z, generic.forward());
        const Floats gz = run_inverse(PATH_GENERIC, z, generic.inverse());
        ZEL32_EXPECT_SAME_FLOATS(run_inverse(PATH_GENERIC, z, generic.inverse(), 4, 0, true), gz);
        for_each_simd_path([&](int path) {
            const Tables t(path, order);
            EXPECT_LE(test::relative_error(run_forward(path, z, t.forward()), test::widened(gx)), 2e-7);
            EXPECT_LE(test::relative_error(run_inverse(path, z, t.inverse()), test::widened(gz)), 2e-7);
        });
    }
}

TEST(RealRecombine, EdgeCases) {
    for_each_path([](int path) {
        const int order = first_order(path);
        const size_t n = size_t(1) << order, m = n / 2;
        const Tables t(path, order);
        // Only slot 0 of Z: every other bin 0, slot M/2 (0, -0).
        Floats z(n, 0.0f);
        z[0] = 3.0f;
        z[1] = -5.0f;
        const Floats x = run_forward(path, z, t.forward());
        for (size_t i = 2; i < n; ++i) EXPECT_EQ(x[i], 0.0f) << i;
        EXPECT_EQ(bits_of(x[m + 1]), 0x80000000u);
        // Only X[M/2] = (p, q): slot M/2 becomes (2p, -2q), the rest 0.
        Floats only(n, 0.0f);
        only[m] = 1.5f;
        only[m + 1] = -0.25f;
        const Floats twice = run_inverse(path, only, t.inverse());
        for (size_t i = 2; i < n; ++i) EXPECT_EQ(twice[i], i == m ? 3.0f : i == m + 1 ? 0.5f : 0.0f) << i;
        // Forward then inverse, with slot 0 split and joined: twice the
        // input slots.
        const Floats in = random_real(n, 7);
        Floats mid = in;
        const float a = mid[0], b = mid[1];
        mid[0] = a + b;
        mid[1] = a - b;
        mid = run_forward(path, mid, t.forward());
        const float dc = mid[0], nyquist = mid[1];
        Floats back = run_inverse(path, mid, t.inverse());
        back[1] = dc - nyquist;
        back[0] = dc + nyquist;
        EXPECT_LE(test::relative_error(back, test::widened(in, 2.0)), 4e-7);
    });
    // The generic passes take any M: M = 2 only negates float 3, M = 1
    // changes nothing.
    const Floats four = {1, 2, 3, 4}, two = {1, 2};
    const float table[4] = {0.5f, 0.5f, 0.5f, 0.5f};
    Floats got = four;
    generic::real_fft_recombine_forward(got.data(), 2, 1, table);
    EXPECT_EQ(got, (Floats{1, 2, 3, -4}));
    got = two;
    generic::real_fft_recombine_forward(got.data(), 1, 1, table);
    EXPECT_EQ(got, two);
    got = four;
    generic::real_fft_recombine_inverse(four.data(), got.data(), 2, -1, table);
    EXPECT_EQ(got, (Floats{1, 2, 6, -8}));
}

}  // namespace
}  // namespace zel32
