// The straight-line transforms of 1 to 32 points, on every path through
// that path's group of the kernel tables.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "fft/dft_check.h"
#include "fft/small/small_fft.h"
#include "support/bits.h"
#include "support/paths.h"

namespace zel32 {
namespace {

using test::bits_of;
using test::ComplexVector;
using test::float_of;
using test::for_each_path;
using test::for_each_simd_path;
using test::PlacedComplex;
using test::random_complex;

// Each test runs a kernel on chosen input and compares its output with a double-precision DFT,
// another path's output, another placement of the same data, or values known exactly. A Transform
// value names one kernel call. call() looks it up in the tables and runs it, and run() wraps that
// in aligned copies for tests that care only about the result. for_each_transform() supplies the
// Transform values of one path, so most tests are a path loop around a transform loop around a few
// inputs. Input is built from fixed seeds, so a failure repeats.
constexpr int kMaxOrder = 5;

// The length is 2^order points. factor is read only when scaled is true; plain transforms carry
// 1.0f there to keep the aggregate complete.
struct Transform {
    int path;
    int order;
    bool inverse;
    bool scaled;
    float factor;
};

// The path is not part of the text. std::to_string prints six decimals, so a factor of 1/32 reads
// "0.031250" and 1/sqrt(2) reads "0.707107"; the text identifies a factor but does not give its
// exact bits.
std::string describe(const Transform& t) {
    return std::string(t.inverse ? "inverse" : "forward") + " order " + std::to_string(t.order) +
           (t.scaled ? " scaled by " + std::to_string(t.factor) : "");
}

void call(const Transform& t, const ComplexFloat* src, ComplexFloat* dst) {
    // A group has twelve slots: 0 to 5 hold the plain kernels by order, 6 to 11 the scaled ones. A
    // scaled 8-point transform (order 3) is therefore slot 9, called through its scaled member.
    // The two members take different arguments, so the slot and the member must be chosen
    // together.
    const SmallFftKernel* group =
        small_fft_group(t.inverse ? SMALL_FFT_INVERSE_TABLE : SMALL_FFT_FORWARD_TABLE, t.path);
    if (t.scaled) group[6 + t.order].scaled(src, dst, t.factor);
    else group[t.order].plain(src, dst);
}

// Out of place between two 16-byte aligned arrays.
ComplexVector run(const Transform& t, const ComplexVector& x) {
    // The kernel reads a placed copy, so x can serve as the reference input again after the call.
    // The second argument is the byte offset of the placement.
    PlacedComplex src(x, 0), dst(x.size(), 0);
    call(t, src.get(), dst.get());
    return dst.values();
}

// Factors the records use (1/N, 1/sqrt(N)), a unit factor and two others.
std::vector<float> factors(int order) {
    // The root is taken and inverted in double and rounded to float once. For order 3 the first
    // two factors are 0.125 and about 0.353553; for order 0 both are 1, so the unit factor is then
    // tried three times.
    return {std::ldexp(1.0f, -order), float(1.0 / std::sqrt(double(1 << order))), 1.0f, 0.3f, 3.0f};
}

// Every transform of one path: orders 0 to 5, both directions, plain and
// with each factor.
template <typename Body>
void for_each_transform(int path, Body body) {
    // The body runs 72 times per path: 6 orders, 2 directions, and one plain plus five scaled
    // forms. A body that handles only some of them returns early.
    for (int order = 0; order <= kMaxOrder; ++order)
        for (bool inverse : {false, true}) {
            const Transform plain{path, order, inverse, false, 1.0f};
            SCOPED_TRACE(describe(plain));
            body(plain);
            for (float f : factors(order)) {
                const Transform scaled{path, order, inverse, true, f};
                // The plain trace above is still in scope here, so a failure in a scaled transform
                // prints both descriptions; the one that names a factor is the one that failed.
                SCOPED_TRACE(describe(scaled));
                body(scaled);
            }
        }
}

// Random inputs, then inputs with infinities, NaNs, signed zeros,
// subnormals and values whose sums overflow.
std::vector<ComplexVector> varied_inputs(int n) {
    std::vector<ComplexVector> out;
    // Adding n to the seed gives each length its own data. With the four special vectors below, a
    // call returns ten inputs.
    for (uint32_t seed = 1; seed <= 6; ++seed) out.push_back(random_complex(n, seed * 977 + uint32_t(n)));
    const float specials[] = {std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity(),
                              std::numeric_limits<float>::quiet_NaN(), 0.0f, -0.0f, 1e-40f, -3e-39f, 3e38f,
                              -3e38f, 1.0f};
    for (uint32_t seed = 1; seed <= 4; ++seed) {
        ComplexVector x = random_complex(n, seed * 31);
        for (int i = 0; i < n; ++i) {
            // The strides scatter specials over some elements and leave the others random, so
            // special and ordinary values meet in the same sums. With seed 1, i = 2 gives 15 % 3
            // == 0 and sets re to specials[3], +0; i = 3 gives 16 % 4 == 0 and sets im to
            // specials[0], +infinity. Two values of 3e38 add up to more than the largest float,
            // about 3.4e38.
            if ((i * 7 + int(seed)) % 3 == 0) x[size_t(i)].re = specials[(i + seed) % 10];
            if ((i * 5 + int(seed)) % 4 == 0) x[size_t(i)].im = specials[(i * 3 + seed) % 10];
        }
        out.push_back(x);
    }
    return out;
}

TEST(SmallFftTables, EachGroupHoldsItsPathsKernels) {
    const SmallFftKernel* fwd_generic = small_fft_group(SMALL_FFT_FORWARD_TABLE, PATH_GENERIC);
    const SmallFftKernel* fwd_sse2 = small_fft_group(SMALL_FFT_FORWARD_TABLE, PATH_SSE2);
    const SmallFftKernel* inv_ssse3 = small_fft_group(SMALL_FFT_INVERSE_TABLE, PATH_SSSE3);
    // The last path's group first, the generic group last.
    EXPECT_EQ(fwd_generic, SMALL_FFT_FORWARD_TABLE + 60);
    // Together with the check above this pins both ends of the table: offset 60 is five groups of
    // twelve slots, all lying before the generic group.
    EXPECT_EQ(small_fft_group(SMALL_FFT_FORWARD_TABLE, PATH_AVX), SMALL_FFT_FORWARD_TABLE);
    // Slot 2 is the plain kernel of order 2, 4 points; slot 11 is 6 + 5, the scaled kernel of 32
    // points. The checks below sample other slots the same way.
    EXPECT_EQ(fwd_generic[2].plain, &generic::complex_dft4_forward);
    EXPECT_EQ(fwd_generic[11].scaled, &generic::complex_dft32_forward_scaled);
    EXPECT_EQ(fwd_sse2[4].plain, &sse2::complex_dft16_forward);
    EXPECT_EQ(fwd_sse2[9].scaled, &sse2::complex_dft8_forward_scaled);
    EXPECT_EQ(inv_ssse3[5].plain, &ssse3::complex_dft32_inverse);
    EXPECT_EQ(inv_ssse3[8].scaled, &ssse3::complex_dft4_inverse_scaled);
    EXPECT_EQ(small_fft_group(SMALL_FFT_INVERSE_TABLE, PATH_SSE3)[3].plain, &sse3::complex_dft8_inverse);
    for (int path = 0; path < kPathCount; ++path) {
        SCOPED_TRACE(test::path_name(path));
        const SmallFftKernel* f = small_fft_group(SMALL_FFT_FORWARD_TABLE, path);
        const SmallFftKernel* i = small_fft_group(SMALL_FFT_INVERSE_TABLE, path);
        // One copy routine everywhere; the kernels without twiddles serve both directions.
        EXPECT_EQ(f[0].plain, &generic::complex_dft1);
        EXPECT_EQ(i[0].plain, f[0].plain);
        EXPECT_EQ(i[1].plain, f[1].plain);
        EXPECT_EQ(i[6].scaled, f[6].scaled);
        EXPECT_EQ(i[7].scaled, f[7].scaled);
        // From 4 points up the direction changes the sign of the rotations, so a forward kernel
        // entered in the inverse table would show here as an equal pointer.
        for (int slot = 2; slot < 6; ++slot) EXPECT_NE(i[slot].plain, f[slot].plain) << slot;
        // The comparison relies on the path constants being ordered with the generic path below
        // PATH_SSE2. The later paths reuse the SSE2 routine for 2 points.
        if (path >= PATH_SSE2) {
            EXPECT_EQ(f[1].plain, &sse2::complex_dft2);
        }
    }
}

// Each output within 2^-20 of the sum of the input magnitudes (times the
// factor) of the exact DFT of the float inputs.
TEST(SmallFft, MatchesDoubleDft) {
    for_each_path([](int path) {
        for_each_transform(path, [](const Transform& t) {
            const int n = 1 << t.order;
            for (uint32_t seed = 1; seed <= 12; ++seed) {
                // Every third seed scales the input by 1000. The bound is proportional to the
                // input magnitudes, so it grows along with the error.
                const ComplexVector x = random_complex(n, seed * 101 + uint32_t(t.order), seed % 3 == 0 ? 1e3f : 1.0f);
                const ComplexVector got = run(t, x);
                const std::vector<ComplexDouble> want = test::dft_double(x, t.inverse);
                // The float factor is widened, not recomputed in double, so the rounding of 0.3f
                // itself does not count as a kernel error.
                const double f = t.scaled ? t.factor : 1.0;
                // For a magnitude sum of 32 and no scaling the bound is 32 / 1048576, about
                // 3.1e-5.
                const double bound = std::ldexp(test::magnitude_sum(x), -20) * f;
                for (int k = 0; k < n; ++k) {
                    const double err = std::hypot(double(got[size_t(k)].re) - want[size_t(k)].re * f,
                                                  double(got[size_t(k)].im) - want[size_t(k)].im * f);
                    // ASSERT leaves only the enclosing lambda: the first bad output ends this
                    // transform, and the loop goes on to the next one.
                    ASSERT_LT(err, bound) << "seed " << seed << " output " << k;
                }
            }
        });
    });
}

TEST(SmallFft, SimdPathsGiveTheSameBits) {
    for_each_simd_path([](int path) {
        for_each_transform(path, [](const Transform& t) {
            Transform reference = t;
            // Only the path changes, so order, direction and factor stay equal on both sides. For
            // SSE2 itself the check compares two runs of the same kernel.
            reference.path = PATH_SSE2;
            for (const ComplexVector& x : varied_inputs(1 << t.order))
                ZEL32_EXPECT_SAME_BITS(run(t, x), run(reference, x));
        });
    });
}

// Any float-aligned placement of src and dst, and dst == src, gives the
// bits of the aligned out-of-place call; the kernels touch exactly their N
// elements and leave src alone.
TEST(SmallFft, PlacementAndInPlaceGiveTheSameBits) {
    for_each_path([](int path) {
        for_each_transform(path, [](const Transform& t) {
            const int n = 1 << t.order;
            const ComplexVector x = random_complex(n, 4242 + uint32_t(t.order));
            const ComplexVector want = run(t, x);
            // The 25 pairs cover equal and unequal misalignment of source and destination. Offsets
            // 4 and 12 also place an 8-byte complex element off a multiple of its own size.
            for (size_t src_offset : {0, 4, 8, 12, 16})
                for (size_t dst_offset : {0, 4, 8, 12, 24}) {
                    SCOPED_TRACE("src at " + std::to_string(src_offset) + ", dst at " + std::to_string(dst_offset));
                    // Both arrays are built anew for each pair, so output left by an earlier
                    // placement cannot pass for a result of this one.
                    PlacedComplex src(x, src_offset), dst(size_t(n), dst_offset);
                    call(t, src.get(), dst.get());
                    ZEL32_EXPECT_SAME_BITS(dst.values(), want);
                    ZEL32_EXPECT_SAME_BITS(src.values(), x);
                    EXPECT_TRUE(dst.margins_intact());
                    EXPECT_TRUE(src.margins_intact());
                }
            for (size_t offset : {0, 4, 8, 12}) {
                SCOPED_TRACE("in place at " + std::to_string(offset));
                PlacedComplex data(x, offset);
                // With one pointer for both arguments, a kernel must have loaded each input before
                // a store overwrites it: output 0 lands on x[0], which every other output also
                // depends on.
                call(t, data.get(), data.get());
                ZEL32_EXPECT_SAME_BITS(data.values(), want);
                EXPECT_TRUE(data.margins_intact());
            }
        });
    });
}

// On the SIMD paths the factor multiplies each finished output once.
TEST(SmallFft, SimdScaledIsTheRoundedProductOfTheUnscaled) {
    for_each_simd_path([](int path) {
        for_each_transform(path, [](const Transform& t) {
            if (!t.scaled) return;
            for (const ComplexVector& x : varied_inputs(1 << t.order)) {
                ComplexVector want = run(Transform{t.path, t.order, t.inverse, false, 1.0f}, x);
                for (ComplexFloat& v : want) {
                    // Multiplying the rounded output is stricter than being close. Folding the
                    // factor into the twiddles would round differently, and scaling early could
                    // avoid an overflow: 3e38 + 3e38 is infinity and stays so after the factor
                    // 0.3, although 1.8e38 would fit in a float.
                    v.re *= t.factor;
                    v.im *= t.factor;
                }
                ZEL32_EXPECT_SAME_BITS(run(t, x), want);
            }
        });
    });
}

// Exact zeros aside (x - x is +0 in both directions), the inverse is the
// conjugate of the forward transform of the conjugated input, bit for bit.
TEST(SmallFft, SimdInverseIsTheConjugatedForward) {
    for_each_simd_path([](int path) {
        for_each_transform(path, [](const Transform& t) {
            if (!t.inverse) return;
            const Transform forward{t.path, t.order, false, t.scaled, t.factor};
            for (uint32_t seed = 1; seed <= 8; ++seed) {
                const ComplexVector x = random_complex(1 << t.order, seed * 7 + 5);
                const ComplexVector got = run(t, x);
                // Conjugating the input and the result turns each term x e^(-jθ) into x e^(+jθ),
                // which is the inverse sum. Conjugation only flips sign bits, so it adds no
                // rounding of its own.
                const ComplexVector want = test::conjugated(run(forward, test::conjugated(x)));
                for (size_t k = 0; k < got.size(); ++k) {
                    // Conjugating a +0 imaginary part yields -0, which differs in bits from the
                    // inverse's +0. The exemption needs all four parts to be zero; an output with
                    // a single zero part must still match, sign included.
                    const bool zeros = got[k].re == 0 && want[k].re == 0 && got[k].im == 0 && want[k].im == 0;
                    EXPECT_TRUE(zeros || test::same_bits(got[k], want[k])) << "seed " << seed << " output " << k;
                }
            }
        });
    });
}

// A unit at x[1] gives the powers of exp(+j 2 pi / N), exactly for N = 4
// and N = 8 (the 8-point odd outputs are +-c4, the float nearest cos(pi/4)).
TEST(SmallFft, InverseOfAUnitAtOneIsExactForFourAndEightPoints) {
    const float c4 = float_of(0x3F3504F3);
    const ComplexVector want4 = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    const ComplexVector want8 = {{1, 0}, {c4, c4}, {0, 1}, {-c4, c4}, {-1, 0}, {-c4, -c4}, {0, -1}, {c4, -c4}};
    for_each_path([&](int path) {
        for (const ComplexVector* want : {&want4, &want8}) {
            const int n = int(want->size());
            ComplexVector x(size_t(n), ComplexFloat{0, 0});
            // Output k is then exp(+j 2 pi k / N) alone: for N = 4, k = 1 gives j and k = 3 gives
            // -j. A forward kernel would swap those two, so this also fixes the direction.
            x[1] = {1, 0};
            // A factor of 1 changes no value, so the scaled kernel must meet the same exact table
            // as the plain one.
            for (const Transform& t : {Transform{path, n == 4 ? 2 : 3, true, false, 1.0f},
                                       Transform{path, n == 4 ? 2 : 3, true, true, 1.0f}}) {
                SCOPED_TRACE(describe(t));
                const ComplexVector got = run(t, x);
                for (int k = 0; k < n; ++k) {
                    // Comparison by value lets a zero part have either sign.
                    EXPECT_EQ(got[size_t(k)].re, (*want)[size_t(k)].re) << k;
                    EXPECT_EQ(got[size_t(k)].im, (*want)[size_t(k)].im) << k;
                }
            }
        }
    });
}

TEST(SmallFft, SinglePointKeepsEveryBitAndScaledMultipliesBothParts) {
    const uint32_t patterns[][2] = {
        {0x7F800001u, 0xFF812345u},  // signalling NaNs with payloads
        {0x7FC0BEEFu, 0x80000000u},  // a quiet NaN, -0
        {0x00000001u, 0xFF800000u},  // the smallest subnormal, -inf
        {0x3F800000u, 0xC0490FDBu},
    };
    for_each_path([&](int path) {
        for (bool inverse : {false, true}) {
            for (const auto& p : patterns) {
                const ComplexVector x = {{float_of(p[0]), float_of(p[1])}};
                const ComplexVector got = run(Transform{path, 0, inverse, false, 1.0f}, x);
                // Bits are compared because a NaN is unequal even to itself. The kernel has to
                // copy rather than compute: arithmetic on the signalling NaN 0x7F800001 would
                // return it quieted, as 0x7FC00001.
                EXPECT_EQ(bits_of(got[0].re), p[0]);
                EXPECT_EQ(bits_of(got[0].im), p[1]);
            }
            const ComplexVector x = {{1.5f, -2.25f}};
            const ComplexVector got = run(Transform{path, 0, inverse, true, 0.3f}, x);
            EXPECT_EQ(got[0].re, 1.5f * 0.3f);
            EXPECT_EQ(got[0].im, -2.25f * 0.3f);
        }
    });
}

// An impulse at 0 gives x[0] everywhere; a constant c gives N c at 0 (exact
// while representable) and zeros elsewhere.
TEST(SmallFft, ImpulseAndConstantInputs) {
    for_each_path([](int path) {
        for (int order = 0; order <= kMaxOrder; ++order)
            for (bool inverse : {false, true}) {
                const Transform t{path, order, inverse, false, 1.0f};
                SCOPED_TRACE(describe(t));
                const size_t n = size_t(1) << order;
                ComplexVector impulse(n, ComplexFloat{0, 0});
                impulse[0] = {0.75f, -1.25f};
                // All other inputs are zero, so each sum only adds zeros to x[0] and no rounding
                // can occur, whatever the length.
                for (const ComplexFloat& v : run(t, impulse)) {
                    EXPECT_EQ(v.re, 0.75f);
                    EXPECT_EQ(v.im, -1.25f);
                }
                const ComplexVector constant(n, ComplexFloat{1.5f, -0.5f});
                const ComplexVector got = run(t, constant);
                // For 32 points the parts are 48 and -16. Both, and the partial sums on the way,
                // are small multiples of 0.5, which a float holds exactly.
                EXPECT_EQ(got[0].re, 1.5f * float(n));
                EXPECT_EQ(got[0].im, -0.5f * float(n));
                for (size_t k = 1; k < n; ++k) {
                    // Equal values cancel exactly, so no tolerance is needed; a zero of either
                    // sign passes. For one point the loop has nothing to check.
                    EXPECT_EQ(got[k].re, 0.0f) << k;
                    EXPECT_EQ(got[k].im, 0.0f) << k;
                }
            }
    });
}

}  // namespace
}  // namespace zel32
