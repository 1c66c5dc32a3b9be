/*
 * Checks compute_mean on each path against models written in plain C++, then tests the sum kernels
 * one level down through a table of function pointers. expected_mean picks a model by path and
 * hint, run_mean makes the real call, and the two results are compared bit for bit, so a change in
 * the order of additions shows as a failure. Where the data sums exactly in any order, a plain
 * integer total replaces the models. Tests whose outcome depends on 53-bit rounding set the x87
 * control word first and hold it to their end. The random engines have fixed seeds, so a failure
 * repeats.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "reduction_args.h"
#include "support/bits.h"
#include "support/fpu.h"
#include "support/guarded.h"
#include "support/paths.h"
#include "vector/arithmetic_tuning.h"
#include "vector/statistics/mean.h"

namespace zel32 {
namespace {

using test::bits_of;
using test::Placed;

constexpr float kBig = 16777216.0f;  // 2^24: adding 1 to it in float is lost
// Every SIMD path's fast block and int16 chunk (the tuning header holds them
// equal on those paths).
constexpr size_t kBlock = kArithmeticTuning[PATH_SSE2].MEAN_FAST_BLOCK;
constexpr size_t kChunk = kArithmeticTuning[PATH_SSE2].MEAN_INT16_CHUNK;

// ---- Models of the three summation orders. Under x87 control word 0x027F
// every x87 sum rounds to 53 bits, which double reproduces exactly while
// nothing overflows.

double generic_sum(const std::vector<float>& v) {
    // Elements 0 and 2 of each group of four go to one sum, 1 and 3 to the other. The one to three
    // left over join the total after the two are added, not either of them: six values give ((v0 +
    // v2) + (v1 + v3)) + v4 + v5.
    double even = 0, odd = 0;
    size_t i = 0;
    for (; v.size() - i >= 4; i += 4) {
        even += v[i];
        odd += v[i + 1];
        even += v[i + 2];
        odd += v[i + 3];
    }
    double s = even + odd;
    for (; i < v.size(); ++i) s += v[i];
    return s;
}

// Eight sums that move up one place after each group of eight, so the sum that took element 0 of
// one group takes element 1 of the next. The last one wraps round to place 0.
double accurate_sum(const std::vector<float>& v) {
    double r[8] = {};
    size_t i = 0;
    for (; v.size() - i >= 8; i += 8) {
        for (int j = 0; j < 8; ++j) r[j] += v[i + j];
        const double last = r[7];
        for (int j = 7; j > 0; --j) r[j] = r[j - 1];
        r[0] = last;
    }
    // The tail goes wholly to whatever sum the rotation left in place 0. With nine values that is
    // the one holding v7, so v8 is added to v7; with fewer than eight, place 0 takes them all and
    // the rest stay zero.
    for (; i < v.size(); ++i) r[0] += v[i];
    // The pairing is part of the order under test: regrouping these additions can change the last
    // bits of the result.
    return ((r[0] + r[4]) + (r[2] + r[6])) + ((r[1] + r[5]) + (r[3] + r[7]));
}

// One block of the fast form in single precision: four accumulators of four
// lanes over groups of 16, folded, then fours, a pair, a single.
void block_partials(const float* v, size_t c, float& p0, float& p1) {
    // Everything here stays in float, so each addition rounds to 24 bits as a single-precision
    // lane does. An empty block (c = 0) passes through every step and gives p0 = p1 = 0.
    float a[4][4] = {};
    size_t i = 0;
    if (c >= 16) {
        for (; c - i >= 16; i += 16)
            for (int k = 0; k < 4; ++k)
                for (int l = 0; l < 4; ++l) a[k][l] = a[k][l] + v[i + 4 * k + l];
        // Accumulators 0 and 2 are added first, then 1 and 3, then the two halves. Later steps use
        // a[0] alone, so the fold must come before the groups of four.
        for (int l = 0; l < 4; ++l) a[0][l] = (a[0][l] + a[2][l]) + (a[1][l] + a[3][l]);
    }
    for (; c - i >= 4; i += 4)
        for (int l = 0; l < 4; ++l) a[0][l] = a[0][l] + v[i + l];
    // The pair goes to lanes 0 and 1, and a last single to lane 0 again. For c = 7, lane 0 takes
    // v0, v4 and v6, lane 1 takes v1 and v5, and lanes 2 and 3 take v2 and v3.
    if (c - i >= 2) {
        a[0][0] = a[0][0] + v[i];
        a[0][1] = a[0][1] + v[i + 1];
        i += 2;
    }
    if (c - i == 1) a[0][0] = a[0][0] + v[i];
    p0 = a[0][0] + a[0][2];
    p1 = a[0][1] + a[0][3];
}

// The address decides how many leading floats skip the lanes, so it must be that of the copy the
// kernel reads; the values themselves come from v.
double fast_sum(const std::vector<float>& v, uintptr_t address) {
    double t = 0;
    size_t i = 0;
    // Steps one float at a time until the address is less than 4 bytes past a 16-byte boundary.
    // Starting 4 past takes three floats, 12 past takes one. A source not aligned to 4 stops near
    // the boundary instead of on it: 6 past goes 6, 10, 14 and ends at 18, which is 2 past.
    for (; i < v.size() && (address + 4 * i) % 16 >= 4; ++i) t += v[i];
    if (i == v.size()) return t;
    for (;;) {
        const size_t c = std::min(kBlock, v.size() - i);
        float p0, p1;
        block_partials(v.data() + i, c, p0, p1);
        // p0 and p1 are added one after the other, not to each other first; once the total is
        // large the two orders round differently.
        t = (t + p0) + p1;
        i += c;
        // Only a short block ends the loop. When the floats left are an exact multiple of kBlock,
        // one more round runs with c = 0 and adds zeros, which leaves the total as it was.
        if (c < kBlock) return t;
    }
}

// The generic path ignores the hint, and every hint other than HINT_FAST means the accurate order.
// The division is done in double and rounded to float once, at the end.
float expected_mean(int path, const std::vector<float>& v, const float* placed, AlgorithmHint hint) {
    const double n = double(v.size());
    if (path == PATH_GENERIC) return float(generic_sum(v) / n);
    const double t = hint == HINT_FAST ? fast_sum(v, reinterpret_cast<uintptr_t>(placed)) : accurate_sum(v);
    return float(t / n);
}

float run_mean(int path, const float* src, int n, AlgorithmHint hint) {
    // The start value makes a call that reports success without storing a mean visible to the
    // caller's comparison. EXPECT_EQ is used because the ASSERT forms cannot return from a
    // function that has a result.
    float r = -31.0f;
    EXPECT_EQ(test::table().compute_mean[path](src, n, &r, hint), STATUS_OK);
    return r;
}

// 1 to 20 significant bits over 80 binary orders of magnitude, either sign:
// sums round in single and in double precision.
std::vector<float> rounding_data(std::mt19937& rng, size_t n) {
    std::uniform_int_distribution<int> mant(1, 1 << 20), expo(-30, 50), sign(0, 1);
    std::vector<float> v(n);
    for (float& x : v) x = std::ldexp(float(mant(rng)), expo(rng)) * (sign(rng) ? -1.0f : 1.0f);
    return v;
}

// A few huge values in pairs that cancel exactly, at random places among
// small integers: the exact sum is the small ones' sum, and those that a
// running sum holding a huge value absorbed, in single or in 53-bit
// precision, show in the float result.
std::vector<float> cancelling_data(std::mt19937& rng, size_t n) {
    // At 2^26 neighbouring floats are 8 apart, so a 3 added there in single precision is lost but
    // survives in 53 bits. At 2^70 neighbouring doubles are 2^18 apart, and every small value here
    // is lost in both.
    std::uniform_int_distribution<int> small(1, 1000), expo(26, 70);
    std::uniform_int_distribution<size_t> where(0, n - 1);
    std::vector<float> v(n);
    for (float& x : v) x = float(small(rng));
    // The test on n keeps a single value out: with one place to choose from, the search for a j
    // other than i would never end.
    for (size_t pair = 0; pair < 3 && n >= 2; ++pair) {
        const float huge = std::ldexp(1.0f, expo(rng));
        const size_t i = where(rng);
        size_t j = where(rng);
        while (j == i) j = where(rng);
        v[i] = huge;
        v[j] = -huge;
    }
    return v;
}

TEST(ComputeMean, EachPathAndHintAddsInItsOwnOrder) {
    test::X87ControlScope x87(0x027F);
    std::mt19937 rng(9);
    const size_t counts[] = {1,  2,  3,  4,   5,   7,   8,    9,           15,          16,         17,
                             19, 31, 33, 64,  65,  100, 1000, kBlock - 1,  kBlock,      kBlock + 1, kBlock + 17,
                             2 * kBlock + 1, 70001};
    // The data is drawn outside the loop over paths, so every path and placement gets the same
    // values for a given count and kind.
    for (size_t n : counts) {
      for (bool cancelling : {false, true}) {
        const std::vector<float> v = cancelling ? cancelling_data(rng, n) : rounding_data(rng, n);
        // Offsets 0, 4, 8 and 12 give heads of 0, 3, 2 and 1 floats. The other four are not
        // multiples of 4, so no number of whole floats reaches a boundary: 1 and 2 have no head, 6
        // has three floats and 15 has one.
        for (size_t offset : {0u, 4u, 8u, 12u, 1u, 2u, 6u, 15u}) {
            const Placed<float> p(v, offset);
            test::for_each_path([&](int path) {
                for (AlgorithmHint hint : {HINT_FAST, HINT_NONE, HINT_ACCURATE}) {
                    const float got = run_mean(path, p.get(), int(n), hint);
                    const float want = expected_mean(path, v, p.get(), hint);
                    // ASSERT_EQ returns from the lambda only: a mismatch drops the remaining hints
                    // of this call, and the loops outside carry on.
                    ASSERT_EQ(bits_of(got), bits_of(want))
                        << "n " << n << " at " << offset << " hint " << hint << ": " << got << " vs " << want;
                }
            });
        }
      }
    }
}

// Small integers: every partial sum is exact in single precision too.
TEST(ComputeMean, ExactSumsAgreeEverywhere) {
    // The largest possible sum is 4097 * 100 = 409700, far below 2^24, so the order of additions
    // cannot matter and one expected value serves every hint and placement.
    std::mt19937 rng(10);
    std::uniform_int_distribution<int> d(-100, 100);
    test::for_each_path([&](int path) {
        for (size_t n : {1u, 3u, 8u, 16u, 37u, 100u, 4097u}) {
            std::vector<float> v(n);
            long long exact = 0;
            for (float& x : v) {
                x = float(d(rng));
                exact += static_cast<long long>(x);
            }
            const float want = float(double(exact) / double(n));
            for (size_t offset : {0u, 4u, 8u, 12u, 3u}) {
                const Placed<float> p(v, offset);
                for (AlgorithmHint hint : {HINT_FAST, HINT_NONE, HINT_ACCURATE}) {
                    EXPECT_EQ(run_mean(path, p.get(), int(n), hint), want) << n << " at " << offset;
                }
            }
        }
    });
}

TEST(ComputeMean, SpecialValues) {
    test::X87ControlScope x87(0x027F);
    const float inf = std::numeric_limits<float>::infinity();
    // Sums that start at +0 stay +0 when -0 is added, so the mean of negative zeros must have all
    // bits clear. In the fast form, 37 floats at 4 past a boundary cover a head of three, two
    // groups of 16 and a pair.
    const Placed<float> one({3.5f}, 0), neg_zero({-0.0f}, 0), neg_zeros(std::vector<float>(37, -0.0f), 4);
    const Placed<float> nan_inside({1, 2, std::numeric_limits<float>::quiet_NaN(), 4, 5}, 0);
    const Placed<float> infinities({inf, 1, -inf}, 0);
    test::for_each_path([&](int path) {
        for (AlgorithmHint hint : {HINT_FAST, HINT_NONE, HINT_ACCURATE}) {
            EXPECT_EQ(run_mean(path, one.get(), 1, hint), 3.5f);
            // Compared by bits because -0 == 0 holds, and a plain comparison would let the wrong
            // sign through.
            EXPECT_EQ(bits_of(run_mean(path, neg_zero.get(), 1, hint)), 0u);
            EXPECT_EQ(bits_of(run_mean(path, neg_zeros.get(), 37, hint)), 0u);
            EXPECT_TRUE(std::isnan(run_mean(path, nan_inside.get(), 5, hint)));
            EXPECT_TRUE(std::isnan(run_mean(path, infinities.get(), 3, hint)));
        }
    });
}

// The fast form adds in single-precision lanes; the x87 sums do not
// overflow.
TEST(ComputeMean, FastFormOverflowsWhereTheAccurateFormDoesNot) {
    // Eight aligned floats are two groups of four, so lane 0 already adds FLT_MAX + FLT_MAX and
    // becomes infinite. With a count that is a power of two, the wider sum 8 * FLT_MAX divides
    // back to exactly FLT_MAX.
    const Placed<float> p(std::vector<float>(8, FLT_MAX), 0);
    test::for_each_path([&](int path) {
        EXPECT_EQ(run_mean(path, p.get(), 8, HINT_ACCURATE), FLT_MAX);
        EXPECT_EQ(run_mean(path, p.get(), 8, HINT_NONE), FLT_MAX);
        EXPECT_EQ(run_mean(path, p.get(), 8, HINT_FAST), path == PATH_GENERIC ? FLT_MAX : std::numeric_limits<float>::infinity());
    });
}

// Only HINT_FAST chooses the fast form; the generic path has one form.
TEST(ComputeMean, HintValues) {
    test::X87ControlScope x87(0x027F);
    std::mt19937 rng(12);
    const std::vector<float> v = rounding_data(rng, 1001);
    const Placed<float> p(v, 4);
    test::for_each_path([&](int path) {
        const float accurate = run_mean(path, p.get(), 1001, HINT_ACCURATE);
        // The cast brings the constant to the type of the plain numbers beside it; the loop needs
        // a braced list of one type.
        for (AlgorithmHint hint : {AlgorithmHint(HINT_NONE), -1, 7, INT_MIN}) {
            EXPECT_EQ(bits_of(run_mean(path, p.get(), 1001, hint)), bits_of(accurate)) << hint;
        }
        // Without this half the equalities above would prove little: if both orders gave the same
        // bits for this data, a hint that chose the wrong form would go unnoticed.
        const float fast = run_mean(path, p.get(), 1001, HINT_FAST);
        if (path == PATH_GENERIC) {
            EXPECT_EQ(bits_of(fast), bits_of(accurate));
        } else {
            EXPECT_NE(bits_of(fast), bits_of(accurate));  // this data tells the orders apart
        }
    });
}

TEST(ComputeMean, ArgumentChecksInOrder) {
    const float data[2] = {1, 2};
    test::for_each_path([&](int path) {
        for (AlgorithmHint hint : {AlgorithmHint(HINT_FAST), AlgorithmHint(HINT_ACCURATE), 99}) {
            for (const test::ReductionArgCase& c : test::reduction_arg_cases(data)) {
                // 8 is not the mean of any part of the data, so an unchanged value shows that the
                // call wrote nothing. The expected status does not depend on the hint, so an
                // unknown one such as 99 is no error of its own.
                float out = 8.0f;
                EXPECT_EQ(test::table().compute_mean[path](c.src, c.count, c.with_result ? &out : nullptr, hint),
                          c.status);
                EXPECT_EQ(out, 8.0f);
            }
        }
    });
}

TEST(ComputeMean, ReadsNothingPastTheEnd) {
    test::for_each_path([&](int path) {
        // Counts 1 to 70 pass through every remainder of the groups of 16, 8 and 4, where a wide
        // load is most likely to run over the end.
        for (size_t n = 1; n <= 70; ++n) {
            std::vector<float> v(n);
            long long exact = 0;
            // The cast to int comes before the subtraction because the remainder is unsigned and 0
            // - 11 would wrap. The values lie in -11 to 11, so all sums are exact and both hints
            // share one expected mean.
            for (size_t i = 0; i < n; ++i) exact += static_cast<long long>(v[i] = float(int(i * 7 % 23) - 11));
            const test::AtGuard<float> g(v);
            for (AlgorithmHint hint : {HINT_FAST, HINT_ACCURATE})
                EXPECT_EQ(run_mean(path, g.get(), int(n), hint), float(double(exact) / double(n))) << n;
        }
    });
}

// ---- The sums behind the mean and the ones no export calls, per SIMD path.

struct SumKernels {
    long double (*fast)(const float*, int);
    long double (*accurate)(const float*, int);
    void (*complex_fast)(const ComplexFloat*, int, double*);
    void (*complex_accurate)(const ComplexFloat*, int, double*);
    double (*doubles)(const double*, int);
    void (*complex_doubles)(const double*, int, double*);
    double (*int16)(const int16_t*, int);
    ComplexDouble (*complex_int16)(const int16_t*, int);
    // Gives value * 2^-scale, rounded and held to the int32 range: a positive scale divides and a
    // negative one multiplies. The pair form does the same for two values and writes two results.
    int32_t (*saturate)(double, int);
    void (*saturate_pair)(double, double, int32_t*, int);
};

// The initializers are matched to the fields by position. The fast and accurate kernels have the
// same signature, so swapping them would still compile.
#define ZEL32_SUM_KERNELS(ns)                                                                            \
    SumKernels {                                                                                         \
        ns::sum_floats_fast, ns::sum_floats_accurate, ns::sum_complex_fast, ns::sum_complex_accurate,    \
            ns::sum_doubles, ns::sum_complex_doubles, ns::sum_int16, ns::sum_complex_int16,              \
            ns::scale_saturate_int32, ns::scale_saturate_int32_pair                                      \
    }

// If kPathCount grew without a new entry here, the array would still compile and its last entries
// would hold null function pointers.
const SumKernels kSums[kPathCount] = {ZEL32_SUM_KERNELS(sse2),  ZEL32_SUM_KERNELS(sse2),  ZEL32_SUM_KERNELS(sse3),
                                       ZEL32_SUM_KERNELS(ssse3), ZEL32_SUM_KERNELS(sse41), ZEL32_SUM_KERNELS(avx)};

// The fast form's blocks start fresh lanes every kBlock floats: a 1 that
// shares the lane of 2^24 within a block is lost, one past a block boundary
// reaches the x87 total. Sources 16-byte aligned, so no head.
TEST(SumFloatsFast, BlockBoundaries) {
    test::X87ControlScope x87(0x027F);
    struct Case {
        const char* what;
        size_t count;
        std::vector<size_t> ones;  // positions of the ones; 2^24 at 0, zeros elsewhere
        double fast, accurate;
    };
    // Kept in double so that big + 1 and big + 2 are exact; in float, kBig + 1 would be kBig
    // again.
    const double big = kBig;
    const Case cases[] = {
        {"a block less one: one last block, the final single shares lane 0", kBlock - 1, {kBlock - 2}, big, big + 1},
        {"one full block: its last group's lane 0", kBlock, {kBlock - 16}, big, big + 1},
        {"a full block and a block of one", kBlock + 1, {kBlock}, big + 1, big + 1},
        {"two full blocks and a block of one", 2 * kBlock + 1, {kBlock, 2 * kBlock}, big + 2, big + 2},
        {"two full blocks and one: the same lane inside one block", 2 * kBlock + 1, {16, kBlock + 16}, big + 1, big + 2},
    };
    test::for_each_simd_path(kSums, [&](const SumKernels& k) {
        for (const Case& c : cases) {
            std::vector<float> v(c.count, 0.0f);
            v[0] = kBig;
            for (size_t at : c.ones) v[at] = 1.0f;
            const Placed<float> p(v, 0);
            // In the last case the 1 at position 16 meets 2^24 in lane 0 and is lost, while the 1
            // at kBlock + 16 falls in the second block's fresh lanes and survives, hence big + 1.
            // The accurate form keeps every 1 in all the cases.
            EXPECT_EQ(double(k.fast(p.get(), int(c.count))), c.fast) << c.what;
            EXPECT_EQ(double(k.accurate(p.get(), int(c.count))), c.accurate) << c.what;
        }
    });
}

// 4 bytes past a boundary the first three go singly into the x87 total.
TEST(SumFloatsFast, HeadGoesToTheTotal) {
    test::X87ControlScope x87(0x027F);
    const std::vector<float> v = {kBig, 1, 1, 1, 1, 1, 1};
    const Placed<float> aligned(v, 0), past(v, 4);
    test::for_each_simd_path(kSums, [&](const SumKernels& k) {
        // Aligned: one block; the pair and the single after the first four
        // land on lane 0 with 2^24 and are lost, as is lane 2's 1 in p0.
        EXPECT_EQ(double(k.fast(aligned.get(), 7)), double(kBig) + 3);
        // 4 past: 2^24 + 1 + 1 exactly in the total, then a block of four.
        EXPECT_EQ(double(k.fast(past.get(), 7)), double(kBig) + 6);
    });
}

// The total takes p0 (lanes 0 and 2) before p1: 12 past a boundary the
// head is 1, then (1 + 2^53) + 1 rounds to even twice; p1 first would keep
// both ones.
TEST(SumFloatsFast, TotalTakesEvenLanesFirst) {
    test::X87ControlScope x87(0x027F);
    const double p53 = std::ldexp(1.0, 53);
    // After the head, the block is a pair: 2^53 in lane 0 reaches p0, and 1 in lane 1 reaches p1.
    // Adding p1 first would give 2 + 2^53, which double holds exactly, so the two orders are told
    // apart.
    const Placed<float> p({1.0f, float(p53), 1.0f}, 12);
    test::for_each_simd_path(kSums, [&](const SumKernels& k) { EXPECT_EQ(double(k.fast(p.get(), 3)), p53); });
}

std::vector<float> complex_exact_data(std::mt19937& rng, size_t n, long long& re, long long& im) {
    std::uniform_int_distribution<int> d(-50, 50);
    std::vector<float> v(2 * n);
    re = im = 0;
    for (size_t k = 0; k < n; ++k) {
        // Multiples of 1000 are multiples of 8, so float holds their sums exactly up to 2^27
        // instead of 2^24, which leaves room for the larger imaginary parts.
        const int a = d(rng), b = 1000 * d(rng);  // real and imaginary parts stay apart
        v[2 * k] = float(a);
        v[2 * k + 1] = float(b);
        re += a;
        im += b;
    }
    return v;
}

TEST(SumComplexKernels, ExactSumsAtEveryPlacement) {
    std::mt19937 rng(13);
    test::for_each_simd_path(kSums, [&](const SumKernels& k) {
        // kBlock / 2 pairs are kBlock floats, so these counts fall just below, on and just above
        // one full block.
        for (size_t n : {size_t(1), size_t(2), size_t(3), size_t(4), size_t(5), size_t(7), size_t(8), size_t(9), size_t(17),
                         size_t(100), kBlock / 2 - 1, kBlock / 2, kBlock / 2 + 3, size_t(40000)}) {
            long long re, im;
            const std::vector<float> v = complex_exact_data(rng, n, re, im);
            // At 4 or 12 bytes past a boundary no number of whole 8-byte pairs reaches a multiple
            // of 16, so an aligned start cannot be found without splitting a pair.
            for (size_t offset : {0u, 4u, 8u, 12u, 1u, 2u, 3u, 6u}) {
                const Placed<float> p(v, offset);
                const ComplexFloat* c = reinterpret_cast<const ComplexFloat*>(p.get());
                double fast[2] = {-1, -1}, accurate[2] = {-1, -1};
                k.complex_fast(c, int(n), fast);
                k.complex_accurate(c, int(n), accurate);
                EXPECT_EQ(fast[0], double(re)) << n << " at " << offset;
                EXPECT_EQ(fast[1], double(im)) << n << " at " << offset;
                EXPECT_EQ(accurate[0], double(re)) << n << " at " << offset;
                EXPECT_EQ(accurate[1], double(im)) << n << " at " << offset;
            }
        }
    });
}

TEST(SumComplexKernels, CloseToDoubleSums) {
    std::mt19937 rng(14);
    std::uniform_real_distribution<float> d(-1.0f, 1.0f);
    test::for_each_simd_path(kSums, [&](const SumKernels& k) {
        for (size_t n : {3u, 50u, 20001u}) {
            std::vector<float> v(2 * n);
            double re = 0, im = 0;
            for (size_t i = 0; i < n; ++i) {
                // The assignment runs first, so the reference adds the float actually stored, not
                // a wider value.
                re += v[2 * i] = d(rng);
                im += v[2 * i + 1] = 5 + d(rng);
            }
            for (size_t offset : {0u, 4u, 2u}) {
                const Placed<float> p(v, offset);
                double fast[2], accurate[2];
                k.complex_fast(reinterpret_cast<const ComplexFloat*>(p.get()), int(n), fast);
                k.complex_accurate(reinterpret_cast<const ComplexFloat*>(p.get()), int(n), accurate);
                // The fast sums round in single precision and get far wider limits than the
                // accurate ones. The imaginary sum is near 5n, so its fast limit of 6e-6 * n is
                // about a millionth of it.
                EXPECT_NEAR(fast[0], re, 1e-4 * double(n));
                EXPECT_NEAR(fast[1], im, 1e-6 * 6 * double(n));
                EXPECT_NEAR(accurate[0], re, 1e-9 * double(n));
                EXPECT_NEAR(accurate[1], im, 1e-9 * double(n));
            }
        }
    });
}

TEST(SumDoubleKernels, ExactAndCloseSumsAtEveryPlacement) {
    std::mt19937 rng(15);
    std::uniform_int_distribution<int> small(-1000, 1000);
    std::uniform_real_distribution<double> real(-1.0, 1.0);
    test::for_each_simd_path(kSums, [&](const SumKernels& k) {
        for (size_t n = 1; n <= 41; ++n) {
            for (bool exact : {true, false}) {
                // The same 2n doubles serve three readings: the first n alone, which brings in odd
                // counts, all 2n, and n pairs.
                std::vector<double> v(2 * n);
                double all = 0, re = 0, im = 0, first_n = 0;
                for (size_t i = 0; i < 2 * n; ++i) {
                    v[i] = exact ? double(small(rng)) : real(rng);
                    all += v[i];
                    (i % 2 == 0 ? re : im) += v[i];
                    if (i < n) first_n += v[i];
                }
                // With integer data the tolerance is zero, which turns EXPECT_NEAR into a test for
                // equality.
                const double tol = exact ? 0.0 : 1e-12;
                for (size_t offset : {0u, 8u, 16u, 24u, 4u, 12u, 1u}) {
                    const Placed<double> p(v, offset);
                    EXPECT_NEAR(k.doubles(p.get(), int(n)), first_n, tol) << n << " at " << offset;
                    EXPECT_NEAR(k.doubles(p.get(), int(2 * n)), all, tol) << n << " at " << offset;
                    double pair[2] = {-1, -1};
                    k.complex_doubles(p.get(), int(n), pair);
                    EXPECT_NEAR(pair[0], re, tol) << n << " at " << offset;
                    EXPECT_NEAR(pair[1], im, tol) << n << " at " << offset;
                }
                const test::AtGuard<double> g(v);
                EXPECT_NEAR(k.doubles(g.get(), int(2 * n)), all, tol);
                double pair[2];
                k.complex_doubles(g.get(), int(n), pair);
                EXPECT_NEAR(pair[0], re, tol);
            }
        }
    });
}

TEST(SumInt16Kernels, ExactAtEveryCountAndByteOffset) {
    std::mt19937 rng(16);
    std::uniform_int_distribution<int> d(-32768, 32767);
    test::for_each_simd_path(kSums, [&](const SumKernels& k) {
        for (size_t n = 1; n <= 150; ++n) {
            std::vector<int16_t> v(2 * n);
            long long all = 0, re = 0, im = 0;
            for (size_t i = 0; i < 2 * n; ++i) {
                v[i] = int16_t(d(rng));
                all += v[i];
                (i % 2 == 0 ? re : im) += v[i];
            }
            // Odd offsets put each int16 across its own natural alignment, so the kernels must not
            // assume even addresses.
            for (size_t offset = 0; offset < 16; ++offset) {
                const Placed<int16_t> p(v, offset);
                // No sum exceeds 300 * 32768 = 9830400 in size, so double holds it exactly and
                // equality is the right check.
                EXPECT_EQ(k.int16(p.get(), int(2 * n)), double(all)) << n << " at " << offset;
                const ComplexDouble c = k.complex_int16(p.get(), int(n));
                EXPECT_EQ(c.re, double(re)) << n << " at " << offset;
                EXPECT_EQ(c.im, double(im)) << n << " at " << offset;
            }
            const test::AtGuard<int16_t> g(v);
            EXPECT_EQ(k.int16(g.get(), int(2 * n)), double(all));
            EXPECT_EQ(k.complex_int16(g.get(), int(n)).im, double(im));
        }
    });
}

// Long runs of extreme values: the 32-bit lane sums are carried into
// doubles before they can wrap. A chunk of the lowest value sums to -2^31,
// the end of the int32 range.
TEST(SumInt16Kernels, ExtremesOverManyChunks) {
    test::for_each_simd_path(kSums, [&](const SumKernels& k) {
        const Placed<int16_t> lowest(std::vector<int16_t>(kChunk, -32768), 0);
        EXPECT_EQ(k.int16(lowest.get(), int(kChunk)), -32768.0 * double(kChunk));
        for (size_t offset : {0u, 1u, 2u, 6u}) {
            // Three full chunks and five more values, so both the carry between chunks and the
            // tail see the extremes.
            const size_t n = 3 * kChunk + 5;
            const Placed<int16_t> highest(std::vector<int16_t>(n, 32767), offset);
            EXPECT_EQ(k.int16(highest.get(), int(n)), 32767.0 * double(n)) << offset;
            std::vector<int16_t> pairs(2 * n);
            // Opposite extremes expose a mix-up of the parts: a sum that took both would gain only
            // -1 per pair instead of running to its own limit.
            for (size_t i = 0; i < n; ++i) {
                pairs[2 * i] = -32768;
                pairs[2 * i + 1] = 32767;
            }
            const Placed<int16_t> p(pairs, offset);
            const ComplexDouble c = k.complex_int16(p.get(), int(n));
            EXPECT_EQ(c.re, -32768.0 * double(n)) << offset;
            EXPECT_EQ(c.im, 32767.0 * double(n)) << offset;
        }
    });
}

TEST(ScaleSaturateInt32, ValuesAtAndBeyondTheLimits) {
    const double p40 = std::ldexp(1.0, 40);
    struct Case {
        double value;
        int scale;
        int32_t want;
    };
    // Halves go to the even neighbour under the default rounding: 5 / 2 = 2.5 gives 2 and 7 / 2 =
    // 3.5 gives 4. 2^40 at scale 9 is 2^31, one past the range, so it saturates, while scale 10
    // gives 2^30. Scales far outside a double's exponent range must still end at a limit or at 0,
    // and NaN gives INT_MIN.
    const Case cases[] = {
        {p40, 0, INT_MAX},      {p40, 9, INT_MAX},          {p40, 10, 1073741824},
        {-p40, 0, INT_MIN},     {5, 1, 2},                  {7, 1, 4},
        {3, -2, 12},            {1e300, -100000, INT_MAX},  {-1e300, -3000, INT_MIN},
        {1, 100000, 0},         {2147483647.4, 0, INT_MAX}, {-2147483648.0, 0, INT_MIN},
        {std::numeric_limits<double>::quiet_NaN(), 3, INT_MIN},
    };
    test::for_each_simd_path(kSums, [&](const SumKernels& k) {
        for (const Case& c : cases) {
            EXPECT_EQ(k.saturate(c.value, c.scale), c.want) << c.value << " scale " << c.scale;
            int32_t out[2] = {0, 0};
            k.saturate_pair(c.value, -c.value, out, c.scale);
            EXPECT_EQ(out[0], c.want);
            // The negated value's result is not simply -want, as the limits differ by one in size,
            // so the single form supplies the expected number.
            EXPECT_EQ(out[1], k.saturate(-c.value, c.scale));
        }
        // The conversion follows the MXCSR rounding mode.
        {
            test::MxcsrScope down(test::kMxcsrRoundDown);
            EXPECT_EQ(k.saturate(5, 1), 2);
            // This line tells the modes apart: -2.5 rounds down to -3 but to -2 under the default
            // mode, while 2.5 gives 2 in both.
            EXPECT_EQ(k.saturate(-5, 1), -3);
        }
        {
            test::MxcsrScope up(test::kMxcsrRoundUp);
            EXPECT_EQ(k.saturate(5, 1), 3);
        }
    });
}

}  // namespace
}  // namespace zel32
