// The tone generator of every path against A·cos(p + k·w) in long double,
// its argument checks, its phase update and the fast form's blocks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "design/design_support.h"
#include "support/fpu.h"

namespace zel32 {
namespace {

using test::kDoubleNaN;
using test::Canaried;
using test::for_each_path;
using test::for_each_simd_path;
using test::kTwoPiDouble;
using test::tone_routine;


// Casting p and k to long double first keeps the product k·w and the sum from being rounded to
// double. The step w still arrives as a double, so the reference shares the rounding of relFreq ·
// 2π with the tests that form it that way, and the comparison measures only what the generator
// adds.
long double reference_sample(double A, double p, double w, int k) {
    return A * std::cos(static_cast<long double>(p) + static_cast<long double>(k) * w);
}

// Rounding error of a second-order recurrence grows about linearly with the
// number of steps and with 1/|sin| of its step angle.
double tolerance(int steps, double step_angle) {
    // With 1000 steps of a quarter turn the sine is 1 and the bound is 1e-15 + 4e-13. The constant
    // term keeps it above zero for a single sample, where n / 2 gives no steps. A step angle near
    // a multiple of π makes the quotient huge and the bound meaningless, so callers must pick
    // frequencies away from it.
    return 1e-15 + 4e-16 * steps / std::fabs(std::sin(step_angle));
}

// The fast form takes fresh cosines of p + s·w rounded to double at each
// block start s: that rounding moves its samples by up to half an ulp of the
// largest argument.
double anchor_rounding(int n, double p, double w) { return (p + n * w) * 0x1p-52; }

// Largest |x[k] − A·cos(p + k·w)| over the samples.
double worst_error(const std::vector<double>& x, double A, double p, double w) {
    // The error is absolute and scales with A, which is why the long-run tests multiply their
    // tolerance by the magnitude. An empty vector gives 0.
    double worst = 0;
    for (size_t k = 0; k < x.size(); ++k) {
        worst = std::fmax(worst, static_cast<double>(std::fabs(x[k] - reference_sample(A, p, w, int(k)))));
    }
    return worst;
}

// The two flags say whether a real pointer or null is passed for the output and for the phase. The
// phase value is both the input and, after a refused call, what must still be stored.
struct ArgCase {
    bool values;
    int n;
    double magnitude;
    double relFreq;
    bool phase;
    double phase_value;
    Status status;
};

// Rows break several rules at once, so the expected status shows which check runs first: phase
// pointer, magnitude, frequency, phase value, output pointer, length. The first row alone can't
// tell the two pointers apart; the second, with a phase but still no output, gets the magnitude
// status, which settles it.
TEST(Tone, ChecksComeInOrderAndAFailureWritesNothing) {
    // The accepted ranges are magnitude above 0, relFreq from 0 up to but excluding 0.5, and phase
    // from 0 up to but excluding 2π. A new row that expects a late check's status must satisfy all
    // the earlier checks.
    const ArgCase cases[] = {
        {false, 0, 0.0, -1.0, false, 0.0, STATUS_NULL_POINTER},   // phase first
        {false, 0, 0.0, -1.0, true, -1.0, STATUS_BAD_TONE_MAGNITUDE},
        {true, 4, -2.0, 0.1, true, 1.0, STATUS_BAD_TONE_MAGNITUDE},
        {false, 0, 1.0, -0.1, true, -1.0, STATUS_BAD_TONE_FREQUENCY},
        {true, 4, 1.0, 0.5, true, 1.0, STATUS_BAD_TONE_FREQUENCY},
        {true, 4, 1.0, 0.7, true, 1.0, STATUS_BAD_TONE_FREQUENCY},
        {false, 0, 1.0, 0.1, true, -1e-300, STATUS_BAD_TONE_PHASE},
        {true, 4, 1.0, 0.1, true, kTwoPiDouble, STATUS_BAD_TONE_PHASE},
        {false, 0, 1.0, 0.1, true, 1.0, STATUS_NULL_POINTER},
        {true, 0, 1.0, 0.1, true, 1.0, STATUS_BAD_SIZE},
        {true, -7, 1.0, 0.1, true, 1.0, STATUS_BAD_SIZE},
        // Accepted edges; NaN passes the generator's ordered comparisons.
        {true, 4, 1.0, 0.0, true, 0.0, STATUS_OK},
        {true, 4, 1.0, 0.4999999999999999, true, 6.283185307179585, STATUS_OK},
        {true, 4, kDoubleNaN, 0.1, true, 1.0, STATUS_OK},
        {true, 4, 1.0, kDoubleNaN, true, 1.0, STATUS_OK},
        {true, 4, 1.0, 0.1, true, kDoubleNaN, STATUS_OK},
    };
    for_each_path([&](int path) {
        for (const ArgCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "n " << c.n << " magnitude " << c.magnitude << " relFreq " << c.relFreq
                                            << " phase " << c.phase_value);
            for (AlgorithmHint hint : {HINT_ACCURATE, HINT_FAST}) {
                Canaried<double> out(8, 0);
                // The snapshot is taken after construction, so the test doesn't depend on what the
                // buffer starts with.
                const std::vector<double> before = out.read();
                double phase = c.phase_value;
                const Status s = tone_routine(path)(c.values ? out.get() : nullptr, c.n, c.magnitude, c.relFreq,
                                                    c.phase ? &phase : nullptr, hint);
                EXPECT_EQ(s, c.status);
                EXPECT_TRUE(out.outside_intact());
                // Accepted rows show only that the call succeeds and stays in bounds; their
                // samples and final phase are not compared here.
                if (s != STATUS_OK) {
                    EXPECT_TRUE(test::same_bits(out.read(), before));
                    EXPECT_EQ(test::bits_of(phase), test::bits_of(c.phase_value));
                }
            }
        }
    });
}

struct PhaseCase {
    int n;
    double relFreq;
    double phase;
};

TEST(Tone, PhaseMovesOnToTheSampleAfterTheLastWithinOneTurn) {
    const PhaseCase cases[] = {
        {1, 0.1, 0.0},     {1, 0.3, 6.2},        {2, 0.25, 3.0},   {5, 0.4999, 6.28},
        {7, 0.125, 1.0},   {100, 0.0371, 2.5},   {1000, 0.31, 0.1}, {65537, 0.123456789, 4.0},
        {3, 0.0, 5.5},     {1 << 20, 0.4, 6.0},
    };
    for_each_path([&](int path) {
        for (const PhaseCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "n " << c.n << " relFreq " << c.relFreq << " phase " << c.phase);
            std::vector<double> x(static_cast<size_t>(c.n));
            double phase = c.phase;
            ASSERT_EQ(tone_routine(path)(x.data(), c.n, 1.0, c.relFreq, &phase, HINT_ACCURATE), STATUS_OK);
            const double w = c.relFreq * kTwoPiDouble;
            // Counting in turns lets floor strip the whole ones. For n = 1, relFreq 0.3 and phase
            // 6.2, w is about 1.885, the sum 8.085 is 1.2868 turns, and the remaining 0.2868 turns
            // give an expected phase of about 1.802.
            const long double turns = (static_cast<long double>(c.phase) + static_cast<long double>(c.n) * w) /
                                      (2 * test::kPiLong);
            long double expected = (turns - std::floor(turns)) * 2 * test::kPiLong;
            EXPECT_GE(phase, 0.0);
            EXPECT_LT(phase, kTwoPiDouble);
            // Near a whole turn either end of the range is right.
            const double distance = std::fmin(std::fabs(phase - static_cast<double>(expected)),
                                              kTwoPiDouble - std::fabs(phase - static_cast<double>(expected)));
            // The bound follows the size of the unwrapped argument, because its rounding error
            // survives the reduction to one turn. With 2^20 samples at 0.4 the argument is about
            // 2.6 million, which allows roughly 2.6e-9.
            EXPECT_LT(distance, 1e-15 * (1 + c.n * w) + 1e-15);
            // A zero step adds nothing and 5.5 is already within one turn, so the phase must come
            // back exactly.
            if (c.relFreq == 0) {
                EXPECT_EQ(phase, c.phase);
            }
        }
    });
}

TEST(Tone, ZeroFrequencyRepeatsTheFirstSample) {
    for_each_path([&](int path) {
        for (AlgorithmHint hint : {HINT_ACCURATE, HINT_FAST}) {
            for (int n : {1, 2, 3, 4, 5, 9, 100, 3000}) {
                // The prefill of -7 can't be a sample of magnitude 1.5, so an element left
                // unwritten fails the comparison below.
                std::vector<double> x(size_t(n), -7.0);
                double phase = 2.25;
                ASSERT_EQ(tone_routine(path)(x.data(), n, 1.5, 0.0, &phase, hint), STATUS_OK);
                EXPECT_EQ(phase, 2.25);
                // Only the first sample is held to the cosine within a tolerance. The others must
                // equal it bit for bit, which a second-order recurrence can do: at step 0 its
                // coefficient is 2, and 2·x − x is exact.
                const double first = x[0];
                EXPECT_NEAR(first, 1.5 * std::cos(2.25), 1e-15);
                for (int k = 0; k < n; ++k) ASSERT_EQ(test::bits_of(x[k]), test::bits_of(first)) << "n " << n << " k " << k;
            }
        }
    });
}

TEST(Tone, ShortRunsWriteExactlyTheirSamples) {
    for_each_path([&](int path) {
        for (AlgorithmHint hint : {HINT_ACCURATE, HINT_FAST}) {
            for (int n = 1; n <= 12; ++n) {
                for (size_t offset : test::kOffsets) {
                    SCOPED_TRACE(testing::Message() << "n " << n << " offset " << offset << " hint " << hint);
                    // The buffer holds exactly n samples, so a vector store running past a short
                    // tail lands in the canaries.
                    Canaried<double> out(size_t(n), offset);
                    double phase = 0.75;
                    ASSERT_EQ(tone_routine(path)(out.get(), n, 2.5, 0.1875, &phase, hint), STATUS_OK);
                    EXPECT_TRUE(out.outside_intact());
                    EXPECT_LT(worst_error(out.read(), 2.5, 0.75, 0.1875 * kTwoPiDouble), 1e-14);
                    // n = 1 advances the phase by one step too.
                    if (n == 1) {
                        // The sum is about 1.928, below one turn, so no wrap enters the expected
                        // value.
                        EXPECT_NEAR(phase, 0.75 + 0.1875 * kTwoPiDouble, 1e-15);
                    }
                }
            }
        }
    });
}

struct ToneCase {
    double magnitude;
    double relFreq;
    double phase;
};

// Both sin(2w) and sin(4w) divide the tolerances, so these frequencies keep them well away from
// zero. At 0.4, for example, 4w is 1.6 turns and its sine about -0.59. Adding 0.125 or 0.25 would
// make 4w a multiple of π and the bound useless.
const ToneCase kTones[] = {
    {1.0, 0.1, 0.0}, {3.5, 0.0371, 1.25}, {0.25, 0.3, 6.0}, {1.0, 0.4, 3.3}, {2.0, 0.2, 0.5}, {1.0, 0.01, 4.5},
};

TEST(Tone, LongRunsFollowTheCosine) {
    for_each_path([&](int path) {
        for (const ToneCase& c : kTones) {
            for (AlgorithmHint hint : {HINT_ACCURATE, HINT_FAST}) {
                for (int n : {6, 7, 8, 33, 1000, 2047, 2048, 2049, 2056, 2057, 5000, 10243}) {
                    SCOPED_TRACE(testing::Message() << "relFreq " << c.relFreq << " n " << n << " hint " << hint);
                    std::vector<double> x(static_cast<size_t>(n));
                    double phase = c.phase;
                    ASSERT_EQ(tone_routine(path)(x.data(), n, c.magnitude, c.relFreq, &phase, hint), STATUS_OK);
                    const double w = c.relFreq * kTwoPiDouble;
                    // The SIMD fast form restarts from fresh cosines, so its recurrence error
                    // builds up over one block only, in steps of four samples. The other cases are
                    // bounded over the whole run in steps of two: 10243 samples at 0.1 mean 5121
                    // steps and a bound of about 2.2e-12.
                    const bool blocked = hint == HINT_FAST && path != PATH_GENERIC;
                    const double tol =
                        blocked ? tolerance(kDesignTuning[path].TONE_BLOCK / 4, 4 * w) + anchor_rounding(n, c.phase, w)
                                : tolerance(n / 2, 2 * w);
                    EXPECT_LT(worst_error(x, c.magnitude, c.phase, w), tol * c.magnitude);
                }
            }
        }
    });
}

TEST(Tone, TwoCallsContinueOneTone) {
    struct Split {
        int first, second;
    };
    const Split splits[] = {{1, 1}, {1, 4}, {3, 5}, {4, 4}, {5, 1000}, {999, 1001}, {2048, 2049}, {2055, 7}};
    for_each_path([&](int path) {
        for (const ToneCase& c : kTones) {
            for (AlgorithmHint hint : {HINT_ACCURATE, HINT_FAST}) {
                for (const Split& s : splits) {
                    SCOPED_TRACE(testing::Message() << "relFreq " << c.relFreq << " split " << s.first << "+"
                                                    << s.second << " hint " << hint);
                    const int n = s.first + s.second;
                    std::vector<double> whole(static_cast<size_t>(n)), parts(static_cast<size_t>(n));
                    double p_whole = c.phase, p_parts = c.phase;
                    ASSERT_EQ(tone_routine(path)(whole.data(), n, c.magnitude, c.relFreq, &p_whole, hint), STATUS_OK);
                    ASSERT_EQ(tone_routine(path)(parts.data(), s.first, c.magnitude, c.relFreq, &p_parts, hint),
                              STATUS_OK);
                    // The second call takes the phase the first one stored, so an error in the
                    // phase update shows up as a jump at the split.
                    ASSERT_EQ(tone_routine(path)(parts.data() + s.first, s.second, c.magnitude, c.relFreq, &p_parts,
                                                 hint),
                              STATUS_OK);
                    const double w = c.relFreq * kTwoPiDouble;
                    // Both runs carry their own recurrence error, hence the factor 2. The last
                    // term allows for rounding in the phase handed from one call to the next,
                    // which grows with the argument n·w.
                    const double tol = 2 * tolerance(n / 2, 2 * w) + 1e-15 * n * w;
                    for (int k = 0; k < n; ++k) ASSERT_NEAR(parts[k], whole[k], tol * c.magnitude) << "k " << k;
                    EXPECT_NEAR(p_parts, p_whole, 1e-14 * (1 + n * w));
                }
            }
        }
    });
}

// The long-run test relies on this: it gives the generic path the accurate form's tolerance under
// either hint. Samples and final phase must both match in every bit.
TEST(Tone, FastHintOnTheGenericPathIsTheAccurateForm) {
    for (const ToneCase& c : kTones) {
        for (int n : {5, 2048, 2049, 4099}) {
            std::vector<double> a(static_cast<size_t>(n)), b(static_cast<size_t>(n));
            double pa = c.phase, pb = c.phase;
            ASSERT_EQ(generic::generate_tone(a.data(), n, c.magnitude, c.relFreq, &pa, HINT_ACCURATE), STATUS_OK);
            ASSERT_EQ(generic::generate_tone(b.data(), n, c.magnitude, c.relFreq, &pb, HINT_FAST), STATUS_OK);
            EXPECT_TRUE(test::same_bits(a, b)) << "n " << n;
            EXPECT_EQ(test::bits_of(pa), test::bits_of(pb));
        }
    }
}

// Each block of the fast form starts from two fresh cosines at its own
// sample index: with the x87 unit at double precision those samples are
// the runtime cosine of the double argument, bit for bit.
TEST(Tone, FastFormAnchorsEveryBlock) {
    // The scope is opened ahead of the loops because it has to cover both the generator and the
    // cosines computed here for comparison.
    test::X87ControlScope double_precision;
    for_each_simd_path([&](int path) {
        const int block = kDesignTuning[path].TONE_BLOCK;
        for (const ToneCase& c : kTones) {
            // The lengths vary what is left for the last block: nothing, a single anchor, a short
            // run, exactly two anchors, and a longer partial block.
            for (int n : {block, block + 1, block + 8, 2 * block + 2, 3 * block + 100}) {
                SCOPED_TRACE(testing::Message() << "relFreq " << c.relFreq << " n " << n);
                Canaried<double> out(size_t(n), 0);
                double phase = c.phase;
                ASSERT_EQ(tone_routine(path)(out.get(), n, c.magnitude, c.relFreq, &phase, HINT_FAST), STATUS_OK);
                EXPECT_TRUE(out.outside_intact());
                const std::vector<double> x = out.read();
                const double w = c.relFreq * kTwoPiDouble;
                for (int s = 0; s < n; s += block) {
                    // The second bound matters when the last block holds one sample, as with block
                    // + 1, where the second anchor doesn't exist.
                    for (int k = s; k < s + 2 && k < n; ++k) {
                        // The order of operations is part of the check: k·w is rounded, then added
                        // to the phase, and the magnitude multiplies the finished cosine.
                        // Regrouping it can change the last bit and fail the comparison.
                        const double expected = c.magnitude * std::cos(c.phase + static_cast<double>(k) * w);
                        EXPECT_EQ(test::bits_of(x[k]), test::bits_of(expected)) << "k " << k;
                    }
                }
                // Exact anchors say nothing about the samples between them, so the whole run is
                // also held to the block tolerance.
                EXPECT_LT(worst_error(x, c.magnitude, c.phase, w),
                          (tolerance(block / 4, 4 * w) + anchor_rounding(n, c.phase, w)) * c.magnitude);
            }
        }
    });
}

// The fill's stores (streaming ones at 8-byte-aligned outputs) stay inside
// the output: it ends at an inaccessible page, or starts right above one.
TEST(Tone, FastFormWritesNothingOutsideItsOutput) {
    for_each_simd_path([&](int path) {
        for (int n : {2048, 2049, 2056, 2048 + 13, 5003}) {
            for (size_t offset : test::kOffsets) {
                SCOPED_TRACE(testing::Message() << "n " << n << " offset " << offset);
                const double w = 0.1 * kTwoPiDouble;
                {
                    // The offset is added to both the size and the pointer, so the last sample
                    // always ends at the inaccessible page, whatever the alignment.
                    test::GuardedBuffer buffer(size_t(n) * 8 + offset);
                    double* x = reinterpret_cast<double*>(buffer.end_aligned() + offset);
                    double phase = 1.0;
                    ASSERT_EQ(tone_routine(path)(x, n, 1.0, 0.1, &phase, HINT_FAST), STATUS_OK);
                    std::vector<double> v(static_cast<size_t>(n));
                    // Copying bytes works for any alignment the offset gives, where reading
                    // through the double pointer might not.
                    std::memcpy(v.data(), x, v.size() * 8);
                    // 512 steps of four samples span 2048 samples.
                    EXPECT_LT(worst_error(v, 1.0, 1.0, w), tolerance(512, 4 * w) + anchor_rounding(n, 1.0, w));
                }
                {
                    // This placement watches the lower side. The extra 64 bytes leave a patterned
                    // tail above the output, since the upper guard page no longer touches it.
                    test::GuardedBuffer buffer(size_t(n) * 8 + offset + 64);
                    std::memset(buffer.start_aligned(), 0xA5, buffer.size());
                    double* x = reinterpret_cast<double*>(buffer.start_aligned() + offset);
                    double phase = 1.0;
                    ASSERT_EQ(tone_routine(path)(x, n, 1.0, 0.1, &phase, HINT_FAST), STATUS_OK);
                    // At offset 0 this loop is empty and the page below the buffer does the
                    // checking alone.
                    for (size_t i = 0; i < offset; ++i) EXPECT_EQ(buffer.start_aligned()[i], 0xA5);
                    for (size_t i = offset + size_t(n) * 8; i < buffer.size(); ++i) EXPECT_EQ(buffer.start_aligned()[i], 0xA5);
                }
            }
        }
    });
}

// x[k] = b·x[k−4] − x[k−8], each step one double multiply and one subtract:
// the fill gives exactly the scalar recurrence, at every alignment and
// length, and writes only its count samples.
TEST(Tone, RecurrenceFillIsTheScalarRecurrence) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-1, 1);
    for_each_simd_path([&](int path) {
        // Counts up to 21 reach every remainder modulo 4 and 8 several times, so the fill ends in
        // different ways at each alignment.
        for (int count = 1; count <= 21; ++count) {
            for (size_t offset : test::kOffsets) {
                SCOPED_TRACE(testing::Message() << "count " << count << " offset " << offset);
                // The first eight elements are the history the recurrence reads, and the count
                // computed samples follow.
                std::vector<double> expected(size_t(count) + 8);
                for (int i = 0; i < 8; ++i) expected[i] = u(rng);
                // The coefficient has the form 2·cos(4w), from cos(t + 4w) = 2·cos(4w)·cos(t) −
                // cos(t − 4w). The history is random, not a tone, so this tests the arithmetic
                // itself and not closeness to a cosine.
                const double b = 2 * std::cos(4 * 0.0917 * kTwoPiDouble);
                for (int k = 8; k < count + 8; ++k) expected[k] = b * expected[k - 4] - expected[k - 8];
                Canaried<double> out(size_t(count) + 8, offset);
                out.fill(std::vector<double>(expected.begin(), expected.begin() + 8));
                // The routine gets a pointer to the first sample to write and reads the eight
                // before it, so those must be in place before the call. With a count of 1 it
                // computes only b·x[4] − x[0].
                test::tone_fill_routine(path)(out.get() + 8, count, b);
                EXPECT_TRUE(out.outside_intact());
                const std::vector<double> got = out.read();
                // Starting at 0 also shows that the fill left its history unchanged.
                for (int k = 0; k < count + 8; ++k) ASSERT_EQ(test::bits_of(got[k]), test::bits_of(expected[k])) << k;
            }
        }
    });
}

}  // namespace
}  // namespace zel32
