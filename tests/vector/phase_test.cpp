/*
 * Checks the complex phase functions of the generic and SIMD paths against atan2 worked out in
 * double. The generic path must match the rounded library value bit for bit; the SIMD paths must
 * stay within kPhaseBound, and must give exact bits for signed zeros, axes and infinite parts.
 * Function tables indexed by path number supply the code under test, and the helpers phases and
 * phase_alone run the status-returning functions on a whole array or one element. Later tests
 * compare runs on one path with each other: an element alone and among neighbours, interleaved and
 * split input, and the polar form and its two halves.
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
#include "vector/elementwise/phase.h"

namespace zel32 {
namespace {

using test::bits_of;
using test::for_each_simd_path;

using test::kInf;
using test::kNaN;

// The SIMD phase is within 6e-7 radians of atan2 (two reciprocal estimates
// after their Newton steps, and single-precision rounding).
constexpr double kPhaseBound = 6e-7;

// Bit patterns of the floats nearest to pi and pi / 2. Kept as bits, they can be given a sign with
// | 0x80000000u and compared without tolerance.
constexpr uint32_t kPi = 0x40490FDB, kHalfPi = 0x3FC90FDB;

using PhaseFn = Status (*)(const ComplexFloat*, float*, int);
// The row order must follow the path numbers, since tests index with the path they are handed.
const PhaseFn kPhase[kPathCount] = {generic::complex_phase, sse2::complex_phase, sse3::complex_phase,
                                    ssse3::complex_phase,   sse41::complex_phase, avx::complex_phase};
using PartsFn = void (*)(const float*, const float*, float*, int);
// There is no generic kernel, so slot 0 is null and may only be indexed from for_each_simd_path.
const PartsFn kParts[kPathCount] = {nullptr, sse2::phase_from_parts_kernel, sse3::phase_from_parts_kernel,
                                    ssse3::phase_from_parts_kernel, sse41::phase_from_parts_kernel,
                                    avx::phase_from_parts_kernel};
using KernelFn = void (*)(const ComplexFloat*, float*, int);
// These return no status, so a caller must pass valid pointers and a positive count itself.
const KernelFn kKernel[kPathCount] = {nullptr, sse2::complex_phase_kernel, sse3::complex_phase_kernel,
                                      ssse3::complex_phase_kernel, sse41::complex_phase_kernel,
                                      avx::complex_phase_kernel};

// Both parts widen to double exactly, so the final cast is the one place where the result is
// rounded to float.
float library_phase(ComplexFloat e) { return static_cast<float>(std::atan2(double(e.im), double(e.re))); }

// Runs the path's function with the output shifted by dst_offset floats, which changes how the
// destination sits against a 16-byte boundary. The buffer has 8 spare floats, so dst_offset must
// not exceed 8. The input must not be empty, because a count of 0 returns STATUS_BAD_SIZE and
// fails the check.
std::vector<float> phases(int path, const std::vector<ComplexFloat>& in, size_t dst_offset = 0) {
    std::vector<float> out(in.size() + 8, -9.0f);
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value.
    EXPECT_EQ(kPhase[path](in.data(), out.data() + dst_offset, int(in.size())), STATUS_OK);
    return std::vector<float>(out.begin() + dst_offset, out.begin() + dst_offset + in.size());
}

// A single element can fill neither an eight-step nor a four-step, so this gives the phase with no
// neighbours to influence it.
float phase_alone(int path, ComplexFloat e) { return phases(path, {e})[0]; }

// Finite pairs from denormals to the largest float, both signs, zeros and
// axes, in a scrambled order so groups mix kinds.
std::vector<ComplexFloat> dense_grid() {
    std::vector<float> magnitudes{0.0f, 1e-45f, 3e-39f, 1.1754942e-38f};
    // The exponents run -126, -123 and so on to 126, which is 85 values. With four mantissas each
    // and the four small values above that makes 344 magnitudes, hence 344 * 344 * 4 = 473344
    // pairs.
    for (int e = -126; e <= 127; e += 3) {
        for (float m : {1.0f, 1.2345f, 1.75f, 1.99999988f}) magnitudes.push_back(std::ldexp(m, e));
    }
    std::vector<ComplexFloat> out;
    for (float a : magnitudes) {
        for (float b : magnitudes) {
            // Bit 0 of s negates the real part and bit 1 the imaginary part, so a zero magnitude
            // also yields -0.
            for (int s = 0; s < 4; ++s) out.push_back({s & 1 ? -a : a, s & 2 ? -b : b});
        }
    }
    // The fixed seed gives the same order on each call within a build, so a failing index can be
    // found again.
    std::mt19937 rng(29);
    std::shuffle(out.begin(), out.end(), rng);
    return out;
}

TEST(ComplexPhase, ArgumentChecksOnEveryPath) {
    ComplexFloat src[2] = {{1, 1}, {-1, 0}};
    float out[2] = {7, 7};
    test::for_each_path([&](int path) {
        // A null pointer is reported ahead of a bad count: with count 0 or -1 the answer is still
        // STATUS_NULL_POINTER.
        for (int count : {2, 0, -1, INT_MIN}) {
            EXPECT_EQ(kPhase[path](nullptr, out, count), STATUS_NULL_POINTER);
            EXPECT_EQ(kPhase[path](src, nullptr, count), STATUS_NULL_POINTER);
        }
        for (int count : {0, -1, INT_MIN}) EXPECT_EQ(kPhase[path](src, out, count), STATUS_BAD_SIZE);
        EXPECT_EQ(out[0], 7.0f);
        EXPECT_EQ(out[1], 7.0f);
    });
}

// The generic path is the library's atan2 rounded to float, special values included.
TEST(ComplexPhase, GenericPathIsTheLibraryArctangent) {
    // The scope covers the tested call and library_phase alike, so both sides of the bitwise
    // comparison run under one x87 control word.
    test::X87ControlScope x87(0x027F);
    std::vector<ComplexFloat> in = dense_grid();
    for (float a : {0.0f, -0.0f, 1.0f, -1.0f, kInf, -kInf, kNaN}) {
        for (float b : {0.0f, -0.0f, 1.0f, -1.0f, kInf, -kInf, kNaN}) in.push_back({a, b});
    }
    const std::vector<float> out = phases(PATH_GENERIC, in);
    for (size_t k = 0; k < in.size(); ++k) {
        const float want = library_phase(in[k]);
        // NaNs are matched only as NaNs, since their sign and payload bits are not part of the
        // requirement.
        if (std::isnan(want)) ASSERT_TRUE(std::isnan(out[k]));
        else ASSERT_EQ(bits_of(out[k]), bits_of(want)) << in[k].re << " " << in[k].im;
    }
}

// Within the bound over the whole finite range, denormals and the largest
// floats included: lanes the estimate cannot serve are rescaled exactly.
TEST(ComplexPhase, SimdPathsFollowAtan2OverTheWholeRange) {
    const std::vector<ComplexFloat> grid = dense_grid();
    for_each_simd_path([&](int path) {
        for (size_t offset = 0; offset < 4; ++offset) {
            const std::vector<float> out = phases(path, grid, offset);
            for (size_t k = 0; k < grid.size(); ++k) {
                const double want = std::atan2(double(grid[k].im), double(grid[k].re));
                // The difference is not wrapped round the circle, so a result on the wrong side of
                // the negative real axis misses by about 6.28. A NaN result fails too, as no
                // comparison with NaN holds.
                ASSERT_LE(std::fabs(out[k] - want), kPhaseBound) << grid[k].re << " " << grid[k].im << " got " << out[k];
            }
        }
        // Points spread round the circle at a few radii.
        std::vector<ComplexFloat> circle;
        // 4000 angles of 0.09 degrees each at five radii give 20000 points in all quadrants.
        for (int k = 0; k < 4000; ++k) {
            const double t = -3.14159265358979 + 6.28318530717959 * k / 4000.0;
            for (double r : {1e-30, 1e-3, 1.0, 7.5e4, 1e30}) circle.push_back({float(r * std::cos(t)), float(r * std::sin(t))});
        }
        const std::vector<float> out = phases(path, circle, 1);
        for (size_t k = 0; k < circle.size(); ++k) {
            ASSERT_LE(std::fabs(out[k] - std::atan2(double(circle[k].im), double(circle[k].re))), kPhaseBound);
        }
    });
}

// want holds the bits of the phase, because a float comparison would take -0 and +0 as equal.
struct Special {
    ComplexFloat in;
    uint32_t want;
};

// Signed zeros, axes and half-planes give exact values; re = -0 counts as
// negative.
const Special kExactCases[] = {
    {{0.0f, 0.0f}, 0x00000000},        {{0.0f, -0.0f}, 0x80000000},        {{-0.0f, 0.0f}, kPi},
    {{-0.0f, -0.0f}, kPi | 0x80000000u}, {{0.0f, 1.0f}, kHalfPi},           {{-0.0f, 1.0f}, kHalfPi},
    {{0.0f, -1.0f}, kHalfPi | 0x80000000u}, {{-1.0f, 0.0f}, kPi},          {{-1.0f, -0.0f}, kPi | 0x80000000u},
    {{1.0f, -0.0f}, 0x80000000},       {{5.0f, 0.0f}, 0x00000000},
};

TEST(ComplexPhase, SimdSignedZerosAndAxesAreExact) {
    for_each_simd_path([](int path) {
        for (const Special& c : kExactCases) {
            EXPECT_EQ(bits_of(phase_alone(path, c.in)), c.want) << c.in.re << " " << c.in.im;
        }
        for (const ComplexFloat e : {ComplexFloat{1, 1}, {-1, 1}, {-1, -1}, {1, -1}}) {
            EXPECT_LE(std::fabs(phase_alone(path, e) - std::atan2(double(e.im), double(e.re))), kPhaseBound);
        }
        EXPECT_TRUE(std::isnan(phase_alone(path, {kNaN, 1})));
        EXPECT_TRUE(std::isnan(phase_alone(path, {1, kNaN})));
        // A NaN part wins even over an infinite one, as it does in atan2.
        EXPECT_TRUE(std::isnan(phase_alone(path, {kInf, kNaN})));
        EXPECT_TRUE(std::isnan(phase_alone(path, {kNaN, 0})));
    });
}

// Infinite parts give the library's values exactly; denormal and huge
// larger parts keep the bound (without the rescale they gave NaN, and 0 or
// pi for (1e38, 1e38) and (-1e38, 1e38)).
TEST(ComplexPhase, InfiniteDenormalAndHugePartsHaveTheirAngles) {
    std::vector<ComplexFloat> infinite;
    // Each infinity is paired with every b in both positions, which covers infinite real parts,
    // infinite imaginary parts and both at once, such as (-inf, inf) with 3 pi / 4.
    for (float a : {kInf, -kInf}) {
        for (float b : {0.0f, -0.0f, 1.0f, -1.0f, 3e38f, -1e-40f, kInf, -kInf}) {
            infinite.push_back({a, b});
            infinite.push_back({b, a});
        }
    }
    const std::vector<ComplexFloat> bounded = {
        {1e38f, 1e38f}, {-1e38f, 1e38f}, {3.4e38f, -1e37f}, {-3e38f, -3.4e38f}, {4.3e37f, 4.2e37f},
        {1e-40f, 1e-40f}, {-1e-45f, 3e-45f}, {1e-39f, -2e-45f}, {-1.1e-38f, -1e-38f}, {1e-45f, 0.0f},
        {0.0f, -1e-42f}, {3e38f, 1e-30f}, {-3e38f, 5.0f}, {2.5e-39f, 1.0e-39f},
    };
    for_each_simd_path([&](int path) {
        for (const ComplexFloat& e : infinite) {
            EXPECT_EQ(bits_of(phase_alone(path, e)), bits_of(library_phase(e))) << e.re << " " << e.im;
        }
        for (const ComplexFloat& e : bounded) {
            EXPECT_LE(std::fabs(phase_alone(path, e) - std::atan2(double(e.im), double(e.re))), kPhaseBound)
                << e.re << " " << e.im;
        }
    });
}

// Each lane's phase is its own, whatever shares its step of eight or four
// and wherever it falls: head, main loop, four-step or last elements.
TEST(ComplexPhase, LanesDoNotDependOnTheirNeighbours) {
    std::mt19937 rng(41);
    std::uniform_real_distribution<float> part(-10.0f, 10.0f);
    std::vector<ComplexFloat> ordinary(40);
    for (ComplexFloat& e : ordinary) e = {part(rng), part(rng)};
    const ComplexFloat specials[] = {{0, 0},     {-0.0f, 0},   {kInf, 1},    {-kInf, kInf}, {1e38f, 1e38f},
                                     {1e-40f, 1e-41f}, {kNaN, 1}, {0, -3}, {-1e-45f, 0}};
    for_each_simd_path([&](int path) {
        // The reference comes from the same path, so the bitwise checks below ask for consistency
        // within a path and not between paths.
        std::vector<float> alone(ordinary.size());
        for (size_t k = 0; k < ordinary.size(); ++k) alone[k] = phase_alone(path, ordinary[k]);
        for (int count : {1, 2, 3, 4, 5, 7, 8, 9, 12, 13, 16, 21, 40}) {
            for (size_t off = 0; off < 4; ++off) {
                const std::vector<float> out = phases(path, std::vector<ComplexFloat>(ordinary.begin(), ordinary.begin() + count), off);
                for (int k = 0; k < count; ++k) ASSERT_EQ(bits_of(out[k]), bits_of(alone[k])) << count << " " << off;
                // One special lane anywhere leaves the others as they were.
                for (const ComplexFloat& s : specials) {
                    std::vector<ComplexFloat> in(ordinary.begin(), ordinary.begin() + count);
                    // The lane is drawn anew for each special, so over the counts and offsets the
                    // specials land in different blocks. count is at least 1 here, which the
                    // remainder needs.
                    const int lane = int(rng() % count);
                    in[lane] = s;
                    const std::vector<float> got = phases(path, in, off);
                    const float own = phase_alone(path, s);
                    for (int k = 0; k < count; ++k) {
                        // The special lane must equal its own phase computed alone; the other
                        // lanes must keep their exact bits, so handling one lane specially may not
                        // disturb the rest of its step.
                        if (k == lane) ASSERT_TRUE(bits_of(got[k]) == bits_of(own) || (std::isnan(got[k]) && std::isnan(own)));
                        else ASSERT_EQ(bits_of(got[k]), bits_of(alone[k])) << count << " lane " << lane;
                    }
                }
            }
        }
    });
}

// The blocking: a head up to a 16-byte phase address, eight per step, one
// four-step and 1 to 3 last elements; src ends at a guard page and nothing
// around the phases is written.
TEST(ComplexPhase, BlockingReadsAndWritesOnlyItsElements) {
    for_each_simd_path([](int path) {
        for (int count = 1; count <= 29; ++count) {
            for (size_t off = 0; off < 4; ++off) {
                test::GuardedBuffer guard(size_t(count) * 8);
                ComplexFloat* src = reinterpret_cast<ComplexFloat*>(guard.end_aligned());
                // Every fifth element from k = 2 has an imaginary part of +0, so the negative real
                // axis is met as well: k = 2 is (-5.5, 0), whose phase is pi.
                for (int k = 0; k < count; ++k) src[k] = {float(k) - 7.5f, float(k % 5) - 2.0f};
                // The alignment makes off decide the head length: off 1 leaves 3 elements before
                // the next 16-byte address. With count 18 that gives 3 head elements, one step of
                // eight, one of four and 3 last ones. The furthest element written is index 31, so
                // at least 16 floats behind it remain to show a stray write.
                alignas(16) float out[48];
                std::fill(std::begin(out), std::end(out), -9.0f);
                kKernel[path](src, out + off, count);
                for (size_t k = 0; k < off; ++k) ASSERT_EQ(out[k], -9.0f);
                for (int k = 0; k < count; ++k) {
                    ASSERT_LE(std::fabs(out[off + k] - std::atan2(double(src[k].im), double(src[k].re))), kPhaseBound);
                }
                for (size_t k = off + count; k < 48; ++k) ASSERT_EQ(out[k], -9.0f);
            }
        }
    });
}

// Both kernels must agree to the bit over the grid's shuffled start and its whole length,
// denormals and signed zeros included.
TEST(PhaseKernels, FromPartsMatchesTheInterleavedKernel) {
    const std::vector<ComplexFloat> grid = dense_grid();
    for_each_simd_path([&](int path) {
        for (int count : {1, 2, 3, 4, 7, 8, 11, 13, 64, int(grid.size())}) {
            for (size_t off = 0; off < 4; ++off) {
                std::vector<float> re(count + 3), im(count + 5), a(count + 4, -9.0f), b(count + 4, -9.0f);
                // re starts 3 floats into its vector and im 1 to 4 floats into its own, so the two
                // sources are shifted independently of each other. The largest im index is count +
                // 3, within its count + 5 elements.
                for (int k = 0; k < count; ++k) re[k + 3] = grid[k].re, im[k + 1 + off] = grid[k].im;
                kKernel[path](grid.data(), a.data() + off, count);
                kParts[path](re.data() + 3, im.data() + 1 + off, b.data() + off, count);
                // The comparison includes the -9 filler around the results, so an element written
                // by only one of the kernels shows up.
                for (int k = 0; k < count + 4; ++k) ASSERT_EQ(bits_of(a[k]), bits_of(b[k])) << count << " " << k;
            }
        }
    });
}

// ---- The polar form: magnitude then phase, both always run.

TEST(CartesianToPolar, BothHalvesRunAndTheFirstFailureWins) {
    const ComplexFloat src[5] = {{3, 4}, {-1, 0}, {0, -2}, {1, 1}, {-5, -5}};
    test::for_each_path([&](int path) {
        const auto polar = test::table().cartesian_to_polar[path];
        float mag[5], ph[5];
        // 7 can mark an unwritten element because no result equals it: the magnitudes are 5, 1, 2
        // and about 1.41 and 7.07, and phases stay within pi of zero.
        auto reset = [&] { std::fill(mag, mag + 5, 7.0f), std::fill(ph, ph + 5, 7.0f); };
        auto untouched = [](const float* v) { return std::all_of(v, v + 5, [](float x) { return x == 7.0f; }); };

        reset();
        ASSERT_EQ(polar(src, mag, ph, 5), STATUS_OK);
        float want_mag[5], want_ph[5];
        ASSERT_EQ(test::table().complex_magnitude[path](src, want_mag, 5), STATUS_OK);
        ASSERT_EQ(kPhase[path](src, want_ph, 5), STATUS_OK);
        for (int k = 0; k < 5; ++k) {
            EXPECT_EQ(bits_of(mag[k]), bits_of(want_mag[k]));
            EXPECT_EQ(bits_of(ph[k]), bits_of(want_ph[k]));
        }

        // A null magnitude array: -8, and the phases are written anyway.
        reset();
        EXPECT_EQ(polar(src, nullptr, ph, 5), STATUS_NULL_POINTER);
        for (int k = 0; k < 5; ++k) EXPECT_EQ(bits_of(ph[k]), bits_of(want_ph[k]));
        // A null phase array: -8 after the magnitudes were written.
        reset();
        EXPECT_EQ(polar(src, mag, nullptr, 5), STATUS_NULL_POINTER);
        for (int k = 0; k < 5; ++k) EXPECT_EQ(bits_of(mag[k]), bits_of(want_mag[k]));
        // Nothing to work on: both halves refuse.
        reset();
        EXPECT_EQ(polar(nullptr, mag, ph, 5), STATUS_NULL_POINTER);
        EXPECT_EQ(polar(nullptr, nullptr, nullptr, 0), STATUS_NULL_POINTER);
        EXPECT_EQ(polar(src, nullptr, nullptr, 5), STATUS_NULL_POINTER);
        for (int count : {0, -1, INT_MIN}) {
            EXPECT_EQ(polar(src, mag, ph, count), STATUS_BAD_SIZE);
            // These two lines show whose status is returned. Here the magnitude half fails on the
            // null pointer and the phase half on the count, and the pointer error comes back. In
            // the next call the magnitude half fails on the count and the phase half on its null
            // array, and the count error comes back.
            EXPECT_EQ(polar(src, nullptr, ph, count), STATUS_NULL_POINTER);
            EXPECT_EQ(polar(src, mag, nullptr, count), STATUS_BAD_SIZE);
        }
        // No reset happened since the first refused call, so this covers all the refused calls
        // above at once.
        EXPECT_TRUE(untouched(mag));
        EXPECT_TRUE(untouched(ph));
    });
}

}  // namespace
}  // namespace zel32
