/*
 * Compares the magnitude kernels with references computed in double or 64-bit integer arithmetic.
 * The exported complex float function is reached through run and the path table, the kernels
 * themselves through kKernels, indexed by path. Float tests build on two references:
 * generic_magnitude for sums a float cannot hold, and root_of_float_sum for groups that take no
 * estimate; estimated results are judged by within_bound. Where a group starts depends on the
 * destination's alignment, so tests that reason about groups write into AlignedOut. Integer tests
 * demand exact equality with a rounded, capped root.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "support/bits.h"
#include "support/fpu.h"
#include "support/guarded.h"
#include "support/paths.h"
#include "vector/elementwise/magnitude.h"
#include "int_magnitude_reference.h"

namespace zel32 {
namespace {

using test::bits_of;
using test::for_each_simd_path;
using test::pair_sum;
using test::scaled_magnitude;

using test::kInf;
using test::kNaN;

// Estimated lanes: one Newton step on an estimate within 1.5 * 2^-12 leaves
// about 2^-22 plus a few roundings; 2^-20 relative catches a missing or
// wrong step while allowing any estimate the instruction set permits.
constexpr double kEstimateBound = 0x1p-20;

// One path's kernels. The macro below fills the fields by position, so a new field needs a
// matching place there.
struct MagnitudeKernels {
    void (*complex)(const ComplexFloat*, float*, int);
    void (*parts)(const float*, const float*, float*, int);
    void (*doubles)(const ComplexDouble*, double*, int);  // none on the SSE3 path
    void (*parts_doubles)(const double*, const double*, double*, int);
    void (*int16_to_float)(const ComplexInt16*, float*, int);
    void (*int16_scaled)(const ComplexInt16*, int16_t*, int, int);
    void (*parts_int16_scaled)(const int16_t*, const int16_t*, int16_t*, int, int);
    void (*int32_scaled)(const ComplexInt32*, int32_t*, int, int);
};

// The two double kernels are macro arguments, not names built from ns, so that the SSE3 row can
// pass null for them.
#define ZEL32_KERNELS(ns, doubles, parts_doubles)                                                             \
    {ns::complex_magnitude_kernel, ns::magnitude_from_parts_kernel, doubles, parts_doubles,                  \
     ns::complex_magnitude_int16_to_float_kernel, ns::complex_magnitude_int16_scaled_kernel,                 \
     ns::magnitude_from_parts_int16_scaled_kernel, ns::complex_magnitude_int32_scaled_kernel}
#define ZEL32_WITH_DOUBLES(ns) ZEL32_KERNELS(ns, ns::complex_magnitude_doubles_kernel, ns::magnitude_from_parts_doubles_kernel)
// The generic row is empty, so its pointers are null and must not be called. Tests reach this
// table through for_each_simd_path.
const MagnitudeKernels kKernels[kPathCount] = {
    {},
    ZEL32_WITH_DOUBLES(sse2),
    ZEL32_KERNELS(sse3, nullptr, nullptr),
    ZEL32_WITH_DOUBLES(ssse3),
    ZEL32_WITH_DOUBLES(sse41),
    ZEL32_WITH_DOUBLES(avx),
};
#undef ZEL32_WITH_DOUBLES
#undef ZEL32_KERNELS

// What the generic path computes: exact squares, their sum rounded to
// double, the double square root, rounded to float.
float generic_magnitude(float re, float im) {
    // A float squared needs at most 48 significant bits and stays far inside the double range, so
    // both products are exact. The sum, the root and the cast are the only steps that round.
    return static_cast<float>(std::sqrt(double(re) * re + double(im) * im));
}

// The exact root of the float sum of squares, as a group without the
// estimate gives it.
float root_of_float_sum(float re, float im) {
    // The sum is deliberately kept in float: it rounds, overflows and underflows as a float lane
    // does, which the exact groups must reproduce to the bit.
    const float s = re * re + im * im;
    return std::sqrt(s);
}

// Calls the exported function with the destination moved by dst_offset elements, which shifts the
// point where groups begin. The 8 spare floats bound that offset. A failed call leaves the -1 fill
// in the result, a value no magnitude can have.
std::vector<float> run(int path, const std::vector<ComplexFloat>& in, size_t dst_offset = 0) {
    std::vector<float> out(in.size() + 8, -1.0f);
    EXPECT_EQ(test::table().complex_magnitude[path](in.data(), out.data() + dst_offset, int(in.size())), STATUS_OK);
    return std::vector<float>(out.begin() + dst_offset, out.begin() + dst_offset + in.size());
}

// Aligned 16-byte dst: the groups of 8 start at element 0.
struct AlignedOut {
    alignas(16) float v[64];
};

// The doubles from here up round to +inf as floats.
bool beyond_float_range(double v) { return std::fabs(v) >= 0x1.ffffffp127; }

::testing::AssertionResult within_bound(double got, double want, double bound) {
    // Infinity passes only where the true value would itself round to infinity. Elsewhere it gives
    // an infinite error and fails below.
    if (beyond_float_range(want) && got == std::copysign(kInf, want)) return ::testing::AssertionSuccess();
    // Results in the denormal range carry an absolute error of up to one
    // denormal step.
    const double err = std::fabs(got - want);
    // A NaN makes the error NaN, which compares false here and so lands in the failure branch. The
    // absolute floor matters for tiny results: near 2^-149 a whole step is far more than 2^-20 of
    // the value.
    if (err <= std::max(bound * std::fabs(want), 0x1p-149)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got << " want " << want << " relative error " << err / std::fabs(want);
}

// Finite pairs over the whole float range, both signs, zeros and axes.
std::vector<ComplexFloat> dense_grid() {
    // The exponents crowd around the places where a square leaves the float range: 2^64 squares to
    // 2^128, too large, 2^-63 squares to 2^-126, the least normal float, and 2^-75 squares to
    // 2^-150, below the smallest denormal.
    const int exponents[] = {-149, -140, -130, -127, -126, -125, -100, -76, -75, -64, -63, -62, -40, -20, -1, 0, 1,
                             20, 40, 62, 63, 64, 65, 100, 125, 126, 127};
    const float mantissas[] = {1.0f, 1.3f, 1.99999988f};
    std::vector<float> magnitudes{0.0f};
    for (int e : exponents) {
        for (float m : mantissas) {
            const float v = std::ldexp(m, e);
            if (v != 0 && std::isfinite(v)) magnitudes.push_back(v);
        }
    }
    std::vector<ComplexFloat> out;
    // Zero and 27 exponents times 3 mantissas make 82 magnitudes, so the grid has 82 x 82 x 4 =
    // 26896 pairs. Zero with a minus sign is among them.
    for (float a : magnitudes) {
        for (float b : magnitudes) {
            out.push_back({a, b});
            out.push_back({-a, b});
            out.push_back({a, -b});
            out.push_back({-a, -b});
        }
    }
    std::mt19937 rng(17);
    // In loop order neighbours are alike. Shuffling puts tiny, ordinary and huge pairs into the
    // same group of 8, and the fixed seed keeps the mixture the same from run to run.
    std::shuffle(out.begin(), out.end(), rng);
    return out;
}

TEST(ComplexMagnitude, ArgumentChecksComeFirstAndWriteNothing) {
    ComplexFloat src[3] = {{3, 4}, {1, 1}, {0, 0}};
    float dst[3] = {7, 7, 7};
    test::for_each_path([&](int path) {
        const auto magnitude = test::table().complex_magnitude[path];
        // A null pointer wins over a bad count, so the status stays the pointer one for 0, -1 and
        // INT_MIN.
        for (int count : {3, 0, -1, INT_MIN}) {
            EXPECT_EQ(magnitude(nullptr, dst, count), STATUS_NULL_POINTER);
            EXPECT_EQ(magnitude(src, nullptr, count), STATUS_NULL_POINTER);
        }
        for (int count : {0, -6, INT_MIN}) EXPECT_EQ(magnitude(src, dst, count), STATUS_BAD_SIZE);
        // The fill of 7 is checked after both kinds of rejected call, so neither may store
        // anything.
        for (float v : dst) EXPECT_EQ(v, 7.0f);
    });
}

TEST(ComplexMagnitude, GenericPathGivesTheRoundedMagnitude) {
    // The control word is fixed for the whole test because the expected bits come from double
    // arithmetic with a single final rounding to float.
    test::X87ControlScope x87(0x027F);
    const std::vector<ComplexFloat> grid = dense_grid();
    const std::vector<float> out = run(PATH_GENERIC, grid);
    for (size_t k = 0; k < grid.size(); ++k) {
        ASSERT_EQ(bits_of(out[k]), bits_of(generic_magnitude(grid[k].re, grid[k].im))) << grid[k].re << " " << grid[k].im;
        // A correctly rounded float is within half a unit, at most 2^-24 of the value. This ties
        // the formula to hypot, so that matching generic_magnitude alone is not the only evidence.
        ASSERT_TRUE(within_bound(out[k], std::hypot(double(grid[k].re), double(grid[k].im)), 0x1p-24));
    }
    struct Case {
        ComplexFloat in;
        float want;
    };
    // 3e19 squares to 9e38, beyond the float maximum, and 1e-23 squares to 1e-46, below the least
    // denormal, yet both must come back unchanged because the squares are held in double. For 3e38
    // twice, the root itself, about 4.2e38, is out of range.
    const Case cases[] = {
        {{3, 4}, 5}, {{3e19f, 0}, 3e19f}, {{1e-23f, 0}, 1e-23f}, {{-0.0f, -0.0f}, 0.0f},
        {{kInf, 1}, kInf}, {{-1, -kInf}, kInf}, {{3e38f, 3e38f}, kInf}, {{1e-45f, 0}, 1e-45f},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(bits_of(run(PATH_GENERIC, {c.in})[0]), bits_of(c.want)) << c.in.re << " " << c.in.im;
    }
    EXPECT_TRUE(std::isnan(run(PATH_GENERIC, {{kNaN, 1}})[0]));
}

// With lost sums mended every finite input is within the estimate's bound
// of the true magnitude (or +inf beyond the float range), whatever its
// group holds. Four dst placements give four groupings.
TEST(ComplexMagnitude, SimdPathsFollowHypotOverTheWholeRange) {
    const std::vector<ComplexFloat> grid = dense_grid();
    for_each_simd_path([&](int path) {
        // Moving the destination by one element changes which neighbours share a group, so each
        // pair is tried in four different companies.
        for (size_t offset = 0; offset < 4; ++offset) {
            const std::vector<float> out = run(path, grid, offset);
            for (size_t k = 0; k < grid.size(); ++k) {
                const double want = std::hypot(double(grid[k].re), double(grid[k].im));
                if (want == 0) {
                    // The true value is zero only when both parts are zero. The bit test also
                    // demands +0 when the parts are -0.
                    ASSERT_EQ(bits_of(out[k]), 0u);
                } else if (beyond_float_range(want)) {
                    ASSERT_EQ(out[k], kInf);
                } else {
                    ASSERT_TRUE(within_bound(out[k], want, kEstimateBound)) << grid[k].re << " " << grid[k].im;
                }
            }
        }
    });
}

// A group of 8 is estimated only when all its sums are above 2^-126 and
// not NaN; otherwise every element of it is the exact root of its sum.
// An infinite part shows which: NaN from the estimate, +inf when exact.
TEST(ComplexMagnitude, GroupsAreAllEstimatedOrAllExact) {
    // Its sum is infinite, which passes the test for being above 2^-126, so the probe never
    // changes how its group is handled; it only reveals it.
    const ComplexFloat inf_probe{kInf, 0};
    // Exactly on the limit and not above it, so one such element turns the whole group exact.
    const ComplexFloat tiny_sum{0x1p-63f, 0};  // sum exactly 2^-126
    struct Case {
        const char* what;
        std::vector<ComplexFloat> group;
        bool exact;
    };
    // The last two rows differ because the decision is made on the float sums. 1e-23 gives a sum
    // of 0, which forces the group to be exact, while 3e19 gives +inf, which counts as large and
    // leaves the neighbours estimated.
    const Case cases[] = {
        {"ordinary", {{3, 4}, {3, 4}, {3, 4}, {3, 4}, {3, 4}, {3, 4}, {3, 4}, inf_probe}, false},
        {"a zero", {{3, 4}, {0, 0}, {3, 4}, {3, 4}, {3, 4}, {3, 4}, {3, 4}, inf_probe}, true},
        {"a NaN", {{3, 4}, {kNaN, 1}, {3, 4}, {3, 4}, {3, 4}, {3, 4}, {3, 4}, inf_probe}, true},
        {"a sum of 2^-126", {inf_probe, {3, 4}, {3, 4}, {3, 4}, {3, 4}, {3, 4}, tiny_sum, {3, 4}}, true},
        {"a mended tiny part", {{3, 4}, {3, 4}, {1e-23f, 0}, {3, 4}, {3, 4}, {3, 4}, inf_probe, {3, 4}}, true},
        {"a mended huge part", {{3, 4}, {3, 4}, {3e19f, 0}, {3, 4}, {3, 4}, {3, 4}, inf_probe, {3, 4}}, false},
    };
    for_each_simd_path([&](int path) {
        for (const Case& c : cases) {
            AlignedOut out;
            // Eight elements into an aligned destination make one group with no head or tail, so
            // the row's order is the group's order.
            kKernels[path].complex(c.group.data(), out.v, 8);
            for (int k = 0; k < 8; ++k) {
                const ComplexFloat e = c.group[k];
                if (e.re == kInf) {
                    EXPECT_EQ(std::isnan(out.v[k]), !c.exact) << c.what;
                    if (c.exact) {
                        EXPECT_EQ(out.v[k], kInf) << c.what;
                    }
                } else if (std::isnan(e.re)) {
                    EXPECT_TRUE(std::isnan(out.v[k])) << c.what;
                } else if (e.re == 1e-23f || e.re == 3e19f) {
                    // Mended lanes match the double computation exactly, whether the rest of the
                    // group is estimated or not. Comparing with the literal picks them out, since
                    // the same literal filled them.
                    EXPECT_EQ(out.v[k], generic_magnitude(e.re, e.im)) << c.what;
                } else if (c.exact) {
                    EXPECT_EQ(bits_of(out.v[k]), bits_of(root_of_float_sum(e.re, e.im))) << c.what << " " << k;
                } else {
                    // In rows marked as estimated, the elements that reach this branch are all {3,
                    // 4}, hence the fixed 5.
                    EXPECT_TRUE(within_bound(out.v[k], 5.0, kEstimateBound)) << c.what;
                }
            }
        }
    });
}

// The head takes elements one by one until dst is 16-aligned; there a sum
// of exactly 2^-126 still takes the estimate, and each element decides alone.
TEST(ComplexMagnitude, HeadElementsStandAlone) {
    for_each_simd_path([](int path) {
        // Nineteen elements split into 3 head elements, the group 3 to 10 and the group 11 to 18.
        std::vector<ComplexFloat> in(19, ComplexFloat{kInf, 0});
        in[1] = {0x1p-63f, 0};
        in[3] = {0, 0};  // first group: elements 3 to 10, exact
        AlignedOut out;
        kKernels[path].complex(in.data(), out.v + 1, int(in.size()));  // dst 4 bytes past a boundary
        const float* m = out.v + 1;
        // The probe at 0 is still estimated beside the 2^-126 element at 1, which inside a group
        // would have made both exact.
        EXPECT_TRUE(std::isnan(m[0]));
        EXPECT_TRUE(within_bound(m[1], 0x1p-63, kEstimateBound));
        EXPECT_TRUE(std::isnan(m[2]));
        EXPECT_EQ(m[3], 0.0f);
        // These are probes like the others, but the zero at element 3 made their group exact.
        for (int k = 4; k <= 10; ++k) EXPECT_EQ(m[k], kInf) << k;
        for (int k = 11; k < 19; ++k) EXPECT_TRUE(std::isnan(m[k])) << k;  // the tail group is all probes
    });
}

// The last 1 to 7 elements form a group of their own; nothing past them is
// read (src ends at a guard page) or written.
TEST(ComplexMagnitude, TailGroupIsDecidedByItsOwnElements) {
    for_each_simd_path([](int path) {
        for (int count = 1; count <= 7; ++count) {
            for (bool with_zero : {false, true}) {
                test::GuardedBuffer guard(size_t(count) * 8);
                // The source is placed against the end of the buffer, so loading a full vector
                // past element count - 1 would fault instead of passing unseen.
                ComplexFloat* src = reinterpret_cast<ComplexFloat*>(guard.end_aligned());
                for (int k = 0; k < count; ++k) src[k] = {float(k + 1), float(2 * k)};
                src[0] = {kInf, 0};
                // With one element the zero would replace the probe, so count 1 is run without it
                // and expects an estimate in both rounds.
                if (with_zero && count > 1) src[count - 1] = {0, 0};
                AlignedOut out;
                std::fill(std::begin(out.v), std::end(out.v), -1.0f);
                kKernels[path].complex(src, out.v, count);
                const bool exact = with_zero && count > 1;
                EXPECT_EQ(std::isnan(out.v[0]), !exact) << count;
                for (int k = 1; k < count; ++k) {
                    // The float root serves both outcomes: to the bit when the group is exact, and
                    // as the centre of the allowed error when it is estimated.
                    const float want = root_of_float_sum(src[k].re, src[k].im);
                    if (exact) EXPECT_EQ(bits_of(out.v[k]), bits_of(want)) << count << " " << k;
                    else EXPECT_TRUE(within_bound(out.v[k], want, kEstimateBound));
                }
                // Every float after the last result must keep its fill, which catches a tail
                // stored as a full vector.
                for (int k = count; k < 64; ++k) ASSERT_EQ(out.v[k], -1.0f);
            }
        }
    });
}

// A lane whose float sum overflows or underflows is redone as the generic
// path does it; the other lanes of its group keep their results bit for
// bit, estimated or exact as the group's sums decide.
TEST(ComplexMagnitude, LostSumsAreMendedWithoutTouchingNeighbours) {
    test::X87ControlScope x87(0x027F);
    // Each of these overflows as a float sum. The last one is 2^64 once rounded to float, so its
    // square 2^128 is only just out of range, while 3e38 twice also has a root too large for a
    // float and must give +inf.
    const ComplexFloat huge[] = {{3e19f, 0}, {1e30f, -1e30f}, {-2e19f, 2e19f}, {3e38f, 3e38f}, {0, -1.8446744e19f}};
    // Most of these squares vanish altogether. -5e-20 is different: its square, 2.5e-39, is a
    // denormal and not zero, so a check for zero sums alone would miss it.
    const ComplexFloat tiny[] = {{1e-23f, 0}, {1e-40f, 0}, {-3e-25f, 2e-25f}, {1e-45f, 1e-45f}, {0, -5e-20f}};
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> part(-100.0f, 100.0f);
    for_each_simd_path([&](int path) {
        for (int trial = 0; trial < 20; ++trial) {
            std::vector<ComplexFloat> group(8);
            for (ComplexFloat& e : group) e = {part(rng), part(rng)};
            AlignedOut plain;
            // The untouched group is the baseline. Its parts lie within 100 of zero, so its sums
            // are ordinary and it is estimated.
            kKernels[path].complex(group.data(), plain.v, 8);
            for (int lane = 0; lane < 8; ++lane) {
                for (const ComplexFloat& h : huge) {
                    std::vector<ComplexFloat> g = group;
                    g[lane] = h;
                    AlignedOut out;
                    kKernels[path].complex(g.data(), out.v, 8);
                    // The generic path is the reference for a mended lane, so the match must be to
                    // the bit and not merely within the bound.
                    const float want = run(PATH_GENERIC, {h})[0];
                    ASSERT_EQ(bits_of(out.v[lane]), bits_of(want)) << h.re << " " << h.im;
                    for (int k = 0; k < 8; ++k) {
                        if (k != lane) {
                            // An overflowed sum leaves the group estimated, so the neighbours must
                            // repeat the baseline, in whichever lane the huge element sits.
                            ASSERT_EQ(bits_of(out.v[k]), bits_of(plain.v[k])) << k;
                        }
                    }
                }
                for (const ComplexFloat& t : tiny) {
                    std::vector<ComplexFloat> g = group;
                    g[lane] = t;
                    AlignedOut out;
                    kKernels[path].complex(g.data(), out.v, 8);
                    ASSERT_EQ(bits_of(out.v[lane]), bits_of(run(PATH_GENERIC, {t})[0])) << t.re << " " << t.im;
                    for (int k = 0; k < 8; ++k) {
                        if (k != lane) {
                            // Here the baseline does not apply: the tiny sum turns the group
                            // exact, so the neighbours change from estimates to the root of their
                            // own float sums.
                            ASSERT_EQ(bits_of(out.v[k]), bits_of(root_of_float_sum(g[k].re, g[k].im)));
                        }
                    }
                }
            }
        }
        // The same values as head elements and in a short tail.
        for (const ComplexFloat& v : {huge[0], tiny[0], huge[3], tiny[3]}) {
            AlignedOut out;
            const ComplexFloat three[3] = {v, v, v};
            // From one float past a boundary, three elements end exactly at the next boundary, so
            // the head handles them all. The second call starts on the boundary and sends the same
            // three through the tail.
            kKernels[path].complex(three, out.v + 1, 3);
            for (int k = 1; k <= 3; ++k) EXPECT_EQ(bits_of(out.v[k]), bits_of(run(PATH_GENERIC, {v})[0]));
            kKernels[path].complex(three, out.v, 3);
            for (int k = 0; k < 3; ++k) EXPECT_EQ(bits_of(out.v[k]), bits_of(run(PATH_GENERIC, {v})[0]));
        }
    });
}

// Infinite parts are not mended: NaN when estimated, +inf in an exact group.
TEST(ComplexMagnitude, SpecialValuesOnSimdPaths) {
    for_each_simd_path([](int path) {
        EXPECT_EQ(bits_of(run(path, {{0, 0}})[0]), 0u);
        // Squaring removes the sign, so the result is +0, which the comparison of bits confirms.
        EXPECT_EQ(bits_of(run(path, {{-0.0f, -0.0f}})[0]), 0u);
        EXPECT_TRUE(std::isnan(run(path, {{kNaN, 1}})[0]));
        EXPECT_TRUE(std::isnan(run(path, {{1, kNaN}})[0]));
        EXPECT_TRUE(within_bound(run(path, {{3, 4}})[0], 5.0, kEstimateBound));
        EXPECT_TRUE(within_bound(run(path, {{1, 1}})[0], std::sqrt(2.0), kEstimateBound));
    });
}

// ---- Kernels that no export calls.

TEST(MagnitudeKernels, FromPartsFollowsHypotAndEachLaneStandsAlone) {
    const std::vector<ComplexFloat> grid = dense_grid();
    std::vector<float> re(grid.size()), im(grid.size());
    for (size_t k = 0; k < grid.size(); ++k) re[k] = grid[k].re, im[k] = grid[k].im;
    for_each_simd_path([&](int path) {
        std::vector<float> out(grid.size() + 4);
        // The output starts one element in, so the results are read back from k + 1.
        kKernels[path].parts(re.data(), im.data(), out.data() + 1, int(grid.size()));
        for (size_t k = 0; k < grid.size(); ++k) {
            const double want = std::hypot(double(re[k]), double(im[k]));
            const float got = out[k + 1];
            if (want == 0) ASSERT_EQ(bits_of(got), 0u);
            else if (beyond_float_range(want)) ASSERT_EQ(got, kInf);
            else ASSERT_TRUE(within_bound(got, want, kEstimateBound)) << re[k] << " " << im[k];
        }
        // Every placement of the three arrays gives every element the result
        // it has alone.
        std::vector<float> alone(64);
        // One element per call gives the value that does not depend on any neighbour. Unlike the
        // complex kernel, which decides by groups, this one must repeat that value to the bit in
        // longer runs.
        for (int k = 0; k < 64; ++k) kKernels[path].parts(&re[k], &im[k], &alone[k], 1);
        // The three offsets run through all 64 combinations for each count, so the arrays are
        // mostly out of step with each other in their alignment.
        for (int count : {1, 3, 7, 8, 13, 16, 31, 40}) {
            for (int ro = 0; ro < 4; ++ro) {
                for (int io = 0; io < 4; ++io) {
                    for (int d = 0; d < 4; ++d) {
                        // The longest run, 40 elements at offset 3, ends at 43, which leaves room
                        // for the sentinel checked after it.
                        alignas(16) float a[48], b[48], m[48];
                        std::copy(re.begin(), re.begin() + count, a + ro);
                        std::copy(im.begin(), im.begin() + count, b + io);
                        std::fill(std::begin(m), std::end(m), -1.0f);
                        kKernels[path].parts(a + ro, b + io, m + d, count);
                        for (int k = 0; k < count; ++k) ASSERT_EQ(bits_of(m[d + k]), bits_of(alone[k])) << count << " " << k;
                        ASSERT_EQ(m[d + count], -1.0f);
                    }
                }
            }
        }
        float one[1];
        const float inf = kInf, nan = kNaN, zero = 0.0f, three = 3.0f;
        // Infinity is not mended here either: even alone it is estimated and gives NaN, not +inf.
        kKernels[path].parts(&inf, &three, one, 1);
        EXPECT_TRUE(std::isnan(one[0]));
        kKernels[path].parts(&nan, &three, one, 1);
        EXPECT_TRUE(std::isnan(one[0]));
        kKernels[path].parts(&zero, &zero, one, 1);
        EXPECT_EQ(bits_of(one[0]), 0u);
    });
}

TEST(MagnitudeKernels, DoublesUseThePlainFormula) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> part(-1e6, 1e6);
    std::vector<ComplexDouble> in(45);
    for (ComplexDouble& e : in) e = {part(rng), part(rng)};
    // The double kernels mend nothing. 1e200 squares past the double range and must give +inf, and
    // 1e-200 further down squares to 0 and must give 0, just as the plain formula does.
    in[2] = {1e200, 1e200};
    in[5] = {std::nan(""), 1};
    in[7] = {0, -0.0};
    in[11] = {1e-200, 1e-200};
    // The reference performs the same operations in the same order as the plain formula, so
    // results are compared for equality with no tolerance.
    auto want = [](double re, double im) { return std::sqrt(re * re + im * im); };
    for_each_simd_path([&](int path) {
        // This leaves the lambda and skips the one path; the others are still tested.
        if (!kKernels[path].doubles) return;  // the SSE3 path has none
        for (int count = 1; count <= 40; ++count) {
            for (int off = 0; off < 2; ++off) {
                std::vector<double> out(48, -1.0);
                kKernels[path].doubles(in.data() + off, out.data() + off, count);
                std::vector<double> re(48), im(48), out2(48, -1.0);
                // The real parts start at 1 - off and the imaginary parts at off, so one array
                // always begins an odd number of doubles away from the other and the two cannot
                // both be 16-aligned.
                for (int k = 0; k < count; ++k) re[k + 1 - off] = in[k + off].re, im[k + off] = in[k + off].im;
                kKernels[path].parts_doubles(re.data() + 1 - off, im.data() + off, out2.data() + off, count);
                for (int k = 0; k < count; ++k) {
                    const ComplexDouble e = in[k + off];
                    const double w = want(e.re, e.im);
                    if (std::isnan(w)) {
                        ASSERT_TRUE(std::isnan(out[k + off]) && std::isnan(out2[k + off]));
                    } else {
                        ASSERT_EQ(out[k + off], w) << count << " " << k;
                        ASSERT_EQ(out2[k + off], w) << count << " " << k;
                    }
                }
                // Results fill off to off + count - 1, so this is the first element past them and
                // must keep its fill.
                ASSERT_EQ(out[count + off], -1.0);
                ASSERT_EQ(out2[count + off], -1.0);
            }
        }
        // An re array that is not 8-byte aligned is exchanged with im.
        alignas(16) unsigned char rb[8 * 9 + 4], ib[8 * 9];
        double o[9];
        for (int k = 0; k < 9; ++k) {
            // The real parts sit 4 bytes off a double boundary, so they are copied as bytes.
            // Swapping the arrays inside the kernel cannot alter the outcome, because the sum of
            // squares is the same in either order.
            std::memcpy(rb + 4 + 8 * k, &in[k].re, 8);
            std::memcpy(ib + 8 * k, &in[k].im, 8);
        }
        kKernels[path].parts_doubles(reinterpret_cast<double*>(rb + 4), reinterpret_cast<double*>(ib), o, 9);
        for (int k = 0; k < 9; ++k) {
            if (!std::isnan(o[k])) {
                EXPECT_EQ(o[k], want(in[k].re, in[k].im)) << k;
            }
        }
    });
}

// Pairs covering the int16 range densely: small values (where rounding
// ties live), extremes, and random ones.
std::vector<ComplexInt16> int16_pairs() {
    std::vector<ComplexInt16> out;
    // Small pairs matter because a tie needs an odd whole root: at scale 1, {3, 0} is 1.5 and {5,
    // 0} is 2.5.
    for (int re = -40; re <= 40; ++re) {
        for (int im = -40; im <= 40; im += 3) out.push_back({int16_t(re), int16_t(im)});
    }
    // 23170 paired with itself has the root 32767.3, the last such pair to round to 32767 unaided.
    // With 23171 the root is 32768.7 and needs the cap.
    const int16_t extremes[] = {-32768, -32767, -32766, -23170, 23170, 23171, 32766, 32767, 0, 1, -1, 16384, -16384};
    for (int16_t a : extremes) {
        for (int16_t b : extremes) out.push_back({a, b});
    }
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> any(-32768, 32767);
    for (int k = 0; k < 20000; ++k) out.push_back({int16_t(any(rng)), int16_t(any(rng))});
    // Near squares and half-squares, where the estimate's candidate is tight.
    for (int q = 1; q < 32768; q = q * 3 / 2 + 1) {
        // q runs through 1, 2, 4, 7, 11 and so on, growing by about half each time. Each nearby v
        // is used with 0, a perfect square, and with 1, a sum just above it.
        for (int d = -2; d <= 2; ++d) {
            const int v = q + d;
            if (v >= 0 && v < 32768) out.push_back({int16_t(v), 0}), out.push_back({int16_t(v), 1});
        }
    }
    return out;
}

TEST(MagnitudeKernels, Int16ToFloatEstimatesTheExactSum) {
    const std::vector<ComplexInt16> pairs = int16_pairs();
    for_each_simd_path([&](int path) {
        for (int off = 0; off < 4; ++off) {
            std::vector<float> out(pairs.size() + 4, -1.0f);
            // Source and destination offsets move in opposite directions, so the four rounds give
            // four different pairings of their alignments.
            kKernels[path].int16_to_float(pairs.data() + off, out.data() + (3 - off), int(pairs.size() - off));
            for (size_t k = 0; k + off < pairs.size(); ++k) {
                // Two parts of -32768 sum to 2^31, one more than an int32 can hold, so the
                // reference adds in 64 bits.
                const int64_t s = pair_sum(pairs[k + off]);
                const float got = out[k + 3 - off];
                if (s == 0) ASSERT_EQ(bits_of(got), 0u);
                else ASSERT_TRUE(within_bound(got, std::sqrt(double(s)), kEstimateBound)) << s;
            }
            // The run starts at 3 - off and has size - off elements, so the first untouched index
            // is size + 3 - 2 * off.
            ASSERT_EQ(out[pairs.size() + 3 - 2 * off], -1.0f);
        }
    });
}

TEST(MagnitudeKernels, Int16ScaledRoundsExactly) {
    struct Case {
        ComplexInt16 in;
        int scale;
        int16_t want;
    };
    // At scale 1 the inputs 1, 3, 5 and 7 are the ties 0.5, 1.5, 2.5 and 3.5, which go to the even
    // 0, 2, 2 and 4. Negative scales multiply: {16384, 0} at -1 is 32768, which the cap brings to
    // 32767, and {0, 1} at -14 is 16384.
    const Case cases[] = {
        {{-32768, -32768}, 0, 32767}, {{1, 0}, 1, 0}, {{3, 0}, 1, 2}, {{5, 0}, 1, 2}, {{7, 0}, 1, 4},
        {{16384, 0}, -1, 32767},      {{0, 0}, 0, 0}, {{0, 0}, 15, 0}, {{0, 0}, -15, 0}, {{3, 4}, 0, 5},
        {{-32768, -32768}, -3, 32767}, {{-32768, -32768}, 1, 23170}, {{1, 1}, -15, 32767}, {{0, 1}, -14, 16384},
    };
    for_each_simd_path([&](int path) {
        for (const Case& c : cases) {
            int16_t got = -1;
            kKernels[path].int16_scaled(&c.in, &got, 1, c.scale);
            EXPECT_EQ(got, c.want) << c.in.re << " " << c.in.im << " scale " << c.scale;
            kKernels[path].parts_int16_scaled(&c.in.re, &c.in.im, &got, 1, c.scale);
            EXPECT_EQ(got, c.want) << c.in.re << " " << c.in.im << " scale " << c.scale;
        }
    });
}

TEST(MagnitudeKernels, Int16ScaledMatchesExactRoundingForEveryScale) {
    const std::vector<ComplexInt16> pairs = int16_pairs();
    std::vector<int16_t> re(pairs.size() + 8), im(pairs.size() + 8);
    // The two part arrays start at different elements, 1 and 3, so the kernel meets them at
    // different distances from a 16-byte boundary.
    for (size_t k = 0; k < pairs.size(); ++k) re[k + 1] = pairs[k].re, im[k + 3] = pairs[k].im;
    for_each_simd_path([&](int path) {
        for (int scale = -15; scale <= 15; ++scale) {
            for (int off = 0; off < 4; off += 3) {
                const int n = int(pairs.size()) - off;
                // A magnitude is never negative, so -7 cannot be mistaken for a result.
                std::vector<int16_t> a(pairs.size() + 8, -7), b(pairs.size() + 8, -7);
                kKernels[path].int16_scaled(pairs.data() + off, a.data() + 1, n, scale);
                // re at 2 mod 4 bytes is exchanged with im, which then leads
                kKernels[path].parts_int16_scaled(re.data() + 1 + off, im.data() + 3 + off, b.data() + 2, n, scale);
                for (int k = 0; k < n; ++k) {
                    // The same integer reference judges both kernels, so they are also held to
                    // each other.
                    const int16_t want = scaled_magnitude(pair_sum(pairs[k + off]), scale);
                    ASSERT_EQ(a[k + 1], want) << pairs[k + off].re << " " << pairs[k + off].im << " scale " << scale;
                    ASSERT_EQ(b[k + 2], want) << pairs[k + off].re << " " << pairs[k + off].im << " scale " << scale;
                }
                ASSERT_EQ(a[n + 1], -7);
                ASSERT_EQ(b[n + 2], -7);
            }
        }
    });
}

TEST(MagnitudeKernels, Int32ScaledRoundsToNearestEvenUnderAnyCallerRounding) {
    struct Case {
        ComplexInt32 in;
        int scale;
        int32_t want;
    };
    // {1, 2} has the root 2.236 and must give 2, {INT32_MIN, 0} is 2^31 and is capped to
    // 2147483647, and two parts of 2147483647 at scale 1 give 1518500249.3, which needs no cap.
    const Case cases[] = {
        {{2147483647, 2147483647}, 0, 2147483647}, {{3, 4}, 0, 5},       {{INT32_MIN, 0}, 0, 2147483647},
        {{7, 0}, 1, 4},  // 3.5 ties to even
        {{5, 0}, 1, 2},  // 2.5 ties to even
        {{3, 4}, -1, 10}, {{1, 1}, 0, 1}, {{1, 2}, 0, 2}, {{INT32_MIN, INT32_MIN}, 31, 1}, {{0, 0}, 5, 0},
        {{2147483647, 2147483647}, 1, 1518500249}, {{65536, 0}, -15, 2147483647}, {{1, 0}, -30, 1073741824},
    };
    // The results must not change with the caller's mode. Rounding up would turn 2.236 into 3 and
    // rounding down would turn 3.5 into 3, so the kernel has to round to nearest by itself.
    for (uint32_t csr : {test::kMxcsrDefault, test::kMxcsrRoundDown, test::kMxcsrRoundUp, test::kMxcsrRoundZero}) {
        test::MxcsrScope scope(csr);
        for_each_simd_path([&](int path) {
            std::vector<ComplexInt32> in;
            for (const Case& c : cases) in.push_back(c.in);
            for (const Case& c : cases) {
                int32_t got[3] = {-9, -9, -9};
                const ComplexInt32 two[2] = {c.in, c.in};
                kKernels[path].int32_scaled(two, got, 2, c.scale);
                EXPECT_EQ(got[0], c.want) << c.in.re << " " << c.in.im << " scale " << c.scale << " csr " << csr;
                EXPECT_EQ(got[1], c.want);
                // The repeat with count 1 covers an element left without a partner. The third slot
                // lies past both runs and must still hold its fill.
                kKernels[path].int32_scaled(two, got, 1, c.scale);
                EXPECT_EQ(got[0], c.want);
                EXPECT_EQ(got[2], -9);
            }
            // The caller's rounding field and modes come back; flags may be added.
            EXPECT_EQ(test::read_mxcsr() & ~0x3Fu, csr & ~0x3Fu);
        });
    }
    // Random elements against the double computation.
    std::mt19937 rng(23);
    std::uniform_int_distribution<int32_t> any(INT32_MIN, INT32_MAX);
    // 999 is odd and leaves 3 after groups of 4, so a remainder is always converted too.
    std::vector<ComplexInt32> in(999);
    // Shifting the second part by 0 to 30 bits varies the ratio of the parts, from equal weight to
    // one that hardly changes the root.
    for (ComplexInt32& e : in) e = {any(rng), any(rng) >> (rng() % 31)};
    for_each_simd_path([&](int path) {
        for (int scale : {-3, 0, 1, 7, 31}) {
            std::vector<int32_t> out(in.size());
            kKernels[path].int32_scaled(in.data(), out.data(), int(in.size()), scale);
            for (size_t k = 0; k < in.size(); ++k) {
                double m = std::sqrt(double(in[k].re) * in[k].re + double(in[k].im) * in[k].im) * std::ldexp(1.0, -scale);
                // A positive scale needs no cap: the largest root is 2^31 times 1.414, and halved
                // it is about 1518500250, inside the int32 range. At scale 0 or below the cap must
                // come before the conversion, which is undefined for a double out of range.
                if (scale <= 0) m = std::min(m, 2147483647.0);
                // nearbyint follows the current mode, here outside the scopes that changed it, so
                // ties go to even as the kernel must do.
                ASSERT_EQ(out[k], int32_t(std::nearbyint(m))) << in[k].re << " " << in[k].im << " scale " << scale;
            }
        }
    });
}

}  // namespace
}  // namespace zel32
