// The double window kernels that no routine calls (out-of-place real,
// complex in place and out of place) on every SIMD path: out of place gives
// the in-place bits, both parts of a complex element get the same weight,
// an odd middle is copied, nothing outside the vectors is touched.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "design/design_support.h"
#include "support/random.h"

namespace zel32 {
namespace {

using test::Canaried;
using test::closed_form_weight;
using test::Family;
using test::for_each_simd_path;

// The constants the entries hand the kernels.
struct Seeds {
    // With θ = 2π / (len - 1), the angle between neighbouring weights, yPrev is B cos θ, twoCos is
    // 2 cos θ and twoCos2 is 2 cos 2θ. d is the Bartlett step, the rise from one weight to the
    // next. The kernels take these as plain doubles, so a swapped pair still compiles and shows
    // only as wrong weights.
    double yPrev, twoCos, twoCos2, d;
};

// B is the cosine coefficient of the window: 0.46 for Hamming, 0.5 for Hann and Blackman, and 0
// for Bartlett, which reads d alone. len must be at least 2, since every member divides by len -
// 1. For B = 0.5 and len = 9, θ is π/4, so yPrev is about 0.3536, twoCos about 1.4142, twoCos2
// about 0 and d 0.25.
Seeds seeds(double B, int len) {
    // θ is formed in double and only then passed to cos; rounding left in these seeds is part of
    // what the tolerances of the closed-form test have to absorb.
    const double c = std::cos(test::kTwoPiDouble / (len - 1));
    return {B * c, 2 * c, 2 * std::cos(12.566370614359172 / (len - 1)), 2.0 / (len - 1)};
}

// One family's kernels on one path, each called with a vector and its length
// (and for the complex in-place one the count per end).
struct FamilyKernels {
    // Selects the closed form the weights are checked against, and the name shown in failure
    // messages.
    Family family;
    // Weights p[0..len-1] from both ends and leaves the middle of an odd length alone, which is
    // right because every family's weight there is 1.
    std::function<void(double* p, int len)> in_place;
    // Writes all len elements of dst, the odd middle included, and leaves src as it was unless the
    // two are the same vector.
    std::function<void(const double* src, double* dst, int len)> copy;
    // Walks count elements from each end, with count at most len / 2. Empty for Blackman, so test
    // it before calling; complex_in_place does that.
    std::function<void(ComplexDouble* p, int len, int count)> complex_in_place;
    // Set for every family. For Blackman it also stands in for the in-place form, so there it must
    // accept src == dst.
    std::function<void(const ComplexDouble* src, ComplexDouble* dst, int len)> complex_copy;
};

using RealKernel = void (*)(double*, double*, int, double, double, double);
using RealCopy = void (*)(const double*, const double*, double*, double*, int, double, double, double);
using ComplexKernel = void (*)(ComplexDouble*, ComplexDouble*, int, double, double);
using ComplexCopy = void (*)(const ComplexDouble*, const ComplexDouble*, ComplexDouble*, ComplexDouble*, int, double,
                             double);

// Hamming and Hann in two lanes (SSE2, SSSE3, SSE4.1, AVX slots).
FamilyKernels lane_family(Family f, double B, RealKernel in_place, RealCopy copy, ComplexKernel cx, ComplexCopy cx_copy) {
    // The lambdas capture by value because the result is kept in a static table, long after the
    // parameters of this call are gone.
    return {f,
            [=](double* p, int len) {
                // The seeds are recomputed for each call, as they depend on len and one
                // FamilyKernels serves every length.
                const Seeds s = seeds(B, len);
                // The kernel gets pointers to the first and last elements and the number of pairs,
                // not the length. For len = 9 that is 4 pairs, 0 to 3 with 8 to 5, and element 4
                // stays untouched.
                in_place(p, p + len - 1, len >> 1, s.twoCos2, s.yPrev, s.twoCos);
            },
            [=](const double* src, double* dst, int len) {
                const Seeds s = seeds(B, len);
                // The full len goes in here, not len >> 1: the copy has to know whether there is
                // an odd middle to carry over to dst.
                copy(src, src + len - 1, dst, dst + len - 1, len, s.twoCos2, s.yPrev, s.twoCos);
            },
            [=](ComplexDouble* p, int len, int count) {
                // The seeds come from len and not from count, so a shortened walk uses the same
                // weights as a full one.
                const Seeds s = seeds(B, len);
                cx(p, p + len - 1, count, s.twoCos, s.yPrev);
            },
            [=](const ComplexDouble* src, ComplexDouble* dst, int len) {
                const Seeds s = seeds(B, len);
                // yPrev comes before twoCos here, the reverse of the in-place call above. Both are
                // doubles, so the compiler can't tell them apart.
                cx_copy(src, src + len - 1, dst, dst + len - 1, len, s.yPrev, s.twoCos);
            }};
}

using X87Kernel = void (*)(double*, double*, int, double, double);
using X87Copy = void (*)(const double*, const double*, double*, double*, int, double, double);

// Hamming and Hann on the SSE3 path: no 2·cos 2θ, and the complex copy
// takes twoCos before yPrev.
FamilyKernels x87_family(Family f, double B, X87Kernel in_place, X87Copy copy, ComplexKernel cx, ComplexCopy cx_copy) {
    // Has the same shape as lane_family, but the real kernels take one double fewer, hence their
    // own pointer types. The complex pointer types are shared by both builders, so only the calls
    // below record the argument order.
    return {f,
            [=](double* p, int len) {
                const Seeds s = seeds(B, len);
                // twoCos precedes yPrev in all four calls of this builder.
                in_place(p, p + len - 1, len >> 1, s.twoCos, s.yPrev);
            },
            [=](const double* src, double* dst, int len) {
                const Seeds s = seeds(B, len);
                // As in the lane builder, the copy takes the whole length while the in-place
                // kernel takes the pairs.
                copy(src, src + len - 1, dst, dst + len - 1, len, s.twoCos, s.yPrev);
            },
            [=](ComplexDouble* p, int len, int count) {
                const Seeds s = seeds(B, len);
                cx(p, p + len - 1, count, s.twoCos, s.yPrev);
            },
            [=](const ComplexDouble* src, ComplexDouble* dst, int len) {
                const Seeds s = seeds(B, len);
                // Same pointer type as the lane builder's complex copy but the other order of the
                // last two arguments; passing an SSE3 copy to lane_family would compile and give
                // wrong weights.
                cx_copy(src, src + len - 1, dst, dst + len - 1, len, s.twoCos, s.yPrev);
            }};
}

// Bartlett, and Blackman with α = −0.16 through its real kernel (which
// takes a source and a destination itself) and its complex kernel, the
// complex in-place form being the kernel with src = dst.
#define ZEL32_TEST_SHARED_FAMILIES(path)                                                                               \
    FamilyKernels{Family::bartlett,                                                                                   \
                  [](double* p, int len) { path::window_bartlett_double_kernel(p, p + len - 1, len >> 1, seeds(0, len).d); }, \
                  [](const double* src, double* dst, int len) {                                                       \
                      path::window_bartlett_double_copy(src, src + len - 1, dst, dst + len - 1, len, seeds(0, len).d); \
                  },                                                                                                  \
                  [](ComplexDouble* p, int len, int count) {                                                          \
                      path::window_bartlett_complex_double(p, p + len - 1, count, seeds(0, len).d);                   \
                  },                                                                                                  \
                  [](const ComplexDouble* src, ComplexDouble* dst, int len) {                                         \
                      path::window_bartlett_complex_double_copy(src, src + len - 1, dst, dst + len - 1, len,          \
                                                                seeds(0, len).d);                                     \
                  }},                                                                                                 \
        FamilyKernels {                                                                                               \
        Family::blackman,                                                                                             \
            [](double* p, int len) {                                                                                  \
                const Seeds s = seeds(0.5, len);                                                                      \
                path::window_blackman_double_kernel(p, p + len - 1, p, p + len - 1, len, -0.16, s.yPrev, s.twoCos,    \
                                                    s.twoCos2);                                                       \
            },                                                                                                        \
            [](const double* src, double* dst, int len) {                                                             \
                const Seeds s = seeds(0.5, len);                                                                      \
                path::window_blackman_double_kernel(src, src + len - 1, dst, dst + len - 1, len, -0.16, s.yPrev,      \
                                                    s.twoCos, s.twoCos2);                                             \
            },                                                                                                        \
            nullptr, [](const ComplexDouble* src, ComplexDouble* dst, int len) {                                      \
                const Seeds s = seeds(0.5, len);                                                                      \
                path::window_blackman_complex_double_kernel(src, src + len - 1, dst, dst + len - 1, len, -0.16,       \
                                                            s.yPrev, s.twoCos);                                       \
            }                                                                                                         \
    }

// Builds the four families of one path. The B passed here has to match the cosine coefficient in
// closed_form_weight, 0.46 for Hamming and 0.5 for Hann. The shared macro expands to two list
// elements separated by a comma, so it can stand only inside a braced list.
#define ZEL32_TEST_LANE_FAMILIES(path)                                                                              \
    std::vector<FamilyKernels> {                                                                                    \
        lane_family(Family::hamming, 0.46, path::window_hamming_double_kernel, path::window_hamming_double_copy,     \
                    path::window_hamming_complex_double, path::window_hamming_complex_double_copy),                 \
            lane_family(Family::hann, 0.5, path::window_hann_double_kernel, path::window_hann_double_copy,          \
                        path::window_hann_complex_double, path::window_hann_complex_double_copy),                   \
            ZEL32_TEST_SHARED_FAMILIES(path)                                                                        \
    }

// The table is built on the first call and lives until the program ends, so the reference stays
// valid. path is not range-checked.
const std::vector<FamilyKernels>& kernels(int path) {
    // The entries follow the path numbering used in design_support.h: generic, SSE2, SSE3, SSSE3,
    // SSE4.1, AVX. The generic slot is empty, so a loop over it does nothing.
    static const std::vector<FamilyKernels> kSets[kPathCount] = {
        {},
        ZEL32_TEST_LANE_FAMILIES(sse2),
        {x87_family(Family::hamming, 0.46, sse3::window_hamming_double_kernel, sse3::window_hamming_double_copy,
                    sse3::window_hamming_complex_double, sse3::window_hamming_complex_double_copy),
         x87_family(Family::hann, 0.5, sse3::window_hann_double_kernel, sse3::window_hann_double_copy,
                    sse3::window_hann_complex_double, sse3::window_hann_complex_double_copy),
         ZEL32_TEST_SHARED_FAMILIES(sse3)},
        ZEL32_TEST_LANE_FAMILIES(ssse3),
        ZEL32_TEST_LANE_FAMILIES(sse41),
        ZEL32_TEST_LANE_FAMILIES(avx),
    };
    return kSets[path];
}

#undef ZEL32_TEST_LANE_FAMILIES
#undef ZEL32_TEST_SHARED_FAMILIES

// The in-place kernel of a family applied to a complex vector: with
// src = dst for Blackman, otherwise the complex in-place kernel over half.
void complex_in_place(const FamilyKernels& k, ComplexDouble* p, int len) {
    // An empty std::function tests false, which is how Blackman reaches the branch below. The
    // count is len >> 1, so an odd middle is outside the walk.
    if (k.complex_in_place) k.complex_in_place(p, len, len >> 1);
    else k.complex_copy(p, p, len);
}

// Starts at 2, the shortest length with a pair and the smallest that seeds accepts. The run up to
// 40 and the group 1025 to 1028 each cover every remainder modulo 4, so any leftover after a loop
// of two or four elements is met at short and long lengths.
std::vector<int> lengths() {
    std::vector<int> out;
    for (int len = 2; len <= 40; ++len) out.push_back(len);
    for (int len : {63, 64, 1024, 1025, 1026, 1027, 1028, 2001}) out.push_back(len);
    return out;
}

// Uniform doubles in [-4, 4).
std::vector<double> random_doubles(size_t n, unsigned seed) { return test::uniform_values(n, seed, -4.0, 4.0); }

TEST(DoubleWindowKernels, OutOfPlaceGivesTheInPlaceBits) {
    for_each_simd_path([&](int path) {
        for (const FamilyKernels& k : kernels(path)) {
            for (int len : lengths()) {
                const std::vector<double> data = random_doubles(size_t(len), unsigned(len));
                // The reference result is computed at offset 0, on a 64-byte boundary; every other
                // placement below must reproduce it bit for bit, so alignment may not change the
                // rounding.
                Canaried<double> inplace(size_t(len), 0);
                inplace.fill(data);
                k.in_place(inplace.get(), len);
                ASSERT_TRUE(inplace.outside_intact());
                const std::vector<double> expected = inplace.read();
                if (len % 2 == 1) {
                    // Bits are compared rather than values, so even a multiplication that changed
                    // only the sign of a zero would be noticed.
                    EXPECT_EQ(test::bits_of(expected[len / 2]), test::bits_of(data[len / 2]));
                }
                for (size_t src_offset : test::kOffsets) {
                    for (size_t dst_offset : test::kOffsets) {
                        SCOPED_TRACE(testing::Message() << test::family_name(k.family) << " len " << len << " offsets "
                                                        << src_offset << "/" << dst_offset);
                        Canaried<double> src(size_t(len), src_offset), dst(size_t(len), dst_offset);
                        src.fill(data);
                        k.copy(src.get(), dst.get(), len);
                        EXPECT_TRUE(test::same_bits(dst.read(), expected));
                        // The source must survive the call, which a kernel writing through the
                        // wrong pair of pointers would break.
                        EXPECT_TRUE(test::same_bits(src.read(), data));
                        EXPECT_TRUE(dst.outside_intact());
                        EXPECT_TRUE(src.outside_intact());
                    }
                    // The same vector as source and destination.
                    Canaried<double> both(size_t(len), src_offset);
                    both.fill(data);
                    // Passes only if each element is read before its place is overwritten. For
                    // Blackman this is the same call as in_place, so there it checks only the
                    // other offsets.
                    k.copy(both.get(), both.get(), len);
                    EXPECT_TRUE(test::same_bits(both.read(), expected)) << test::family_name(k.family) << " len " << len;
                }
            }
        }
    });
}

// The length is taken from re; im must have at least as many elements.
std::vector<ComplexDouble> as_complex(const std::vector<double>& re, const std::vector<double>& im) {
    std::vector<ComplexDouble> out(re.size());
    for (size_t i = 0; i < re.size(); ++i) out[i] = {re[i], im[i]};
    return out;
}

bool same_bits(const std::vector<ComplexDouble>& a, const std::vector<ComplexDouble>& b) {
    // The sizes are compared first so that memcmp never runs past the shorter vector. Unlike ==,
    // the byte comparison tells +0.0 from -0.0.
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(ComplexDouble)) == 0;
}

// Elements (x, x) come out as (y, y); elements (1, 1) give the weights,
// which follow the closed form and the real kernel's weights.
TEST(DoubleWindowKernels, ComplexPartsGetTheSameWeight) {
    for_each_simd_path([&](int path) {
        for (const FamilyKernels& k : kernels(path)) {
            for (int len : lengths()) {
                for (size_t offset : test::kOffsets) {
                    SCOPED_TRACE(testing::Message() << test::family_name(k.family) << " len " << len << " offset " << offset);
                    const std::vector<double> x = random_doubles(size_t(len), 7u * unsigned(len));
                    Canaried<ComplexDouble> v(size_t(len), offset);
                    // With equal parts going in, any difference coming out can only come from the
                    // two parts being weighted differently.
                    v.fill(as_complex(x, x));
                    complex_in_place(k, v.get(), len);
                    EXPECT_TRUE(v.outside_intact());
                    // A failing ASSERT returns from the lambda, so the remaining families and
                    // lengths of this path are skipped.
                    for (const ComplexDouble& z : v.read()) ASSERT_EQ(test::bits_of(z.re), test::bits_of(z.im));

                    const std::vector<double> ones(size_t(len), 1.0);
                    Canaried<ComplexDouble> w(size_t(len), offset);
                    w.fill(as_complex(ones, ones));
                    // Multiplying ones leaves the weights themselves in w; the unwalked middle of
                    // an odd length keeps its 1, which is also the closed form's value there.
                    complex_in_place(k, w.get(), len);
                    std::vector<double> real = ones;
                    k.in_place(real.data(), len);
                    const std::vector<ComplexDouble> got = w.read();
                    for (int i = 0; i < len; ++i) {
                        // The tolerance grows with the length, from 2e-12 at len = 2 to about 2e-9
                        // at len = 2001, to leave room for rounding that builds up along the walk.
                        // The default alpha of closed_form_weight is the -0.16 the Blackman
                        // kernels are given.
                        ASSERT_NEAR(got[i].re, double(closed_form_weight(k.family, len, i)), 1e-12 * len) << i;
                        // Near and not bit-equal, because the real and complex kernels are
                        // separate routines and some take different constants, such as twoCos2.
                        ASSERT_NEAR(got[i].re, real[i], 1e-12 * len) << i;
                    }
                }
            }
        }
    });
}

// The complex copy gives the in-place bits and copies an odd middle; the
// in-place kernels leave it as it was.
TEST(DoubleWindowKernels, ComplexCopyMatchesInPlaceAndCopiesTheMiddle) {
    for_each_simd_path([&](int path) {
        for (const FamilyKernels& k : kernels(path)) {
            for (int len : lengths()) {
                // Different seeds give the two parts unrelated values, so a kernel that swapped or
                // duplicated them would be caught, which the equal parts of the previous test
                // cannot show.
                const std::vector<ComplexDouble> data =
                    as_complex(random_doubles(size_t(len), 3u * unsigned(len)), random_doubles(size_t(len), 5u * unsigned(len)));
                std::vector<ComplexDouble> expected = data;
                // For Blackman the expected values come from complex_copy itself with src == dst,
                // so the comparison below checks aliased against separate vectors.
                complex_in_place(k, expected.data(), len);
                if (len % 2 == 1) {
                    EXPECT_EQ(std::memcmp(&expected[len / 2], &data[len / 2], sizeof(ComplexDouble)), 0);
                }
                for (size_t src_offset : test::kOffsets) {
                    for (size_t dst_offset : test::kOffsets) {
                        SCOPED_TRACE(testing::Message() << test::family_name(k.family) << " len " << len << " offsets "
                                                        << src_offset << "/" << dst_offset);
                        Canaried<ComplexDouble> src(size_t(len), src_offset), dst(size_t(len), dst_offset);
                        src.fill(data);
                        k.complex_copy(src.get(), dst.get(), len);
                        EXPECT_TRUE(same_bits(dst.read(), expected));
                        EXPECT_TRUE(same_bits(src.read(), data));
                        EXPECT_TRUE(dst.outside_intact());
                    }
                }
            }
        }
    });
}

// A complex in-place walk of count elements per end leaves the rest alone.
TEST(DoubleWindowKernels, ComplexInPlaceTouchesOnlyItsCount) {
    for_each_simd_path([&](int path) {
        for (const FamilyKernels& k : kernels(path)) {
            // Blackman has no kernel that takes a count, so there is nothing to shorten.
            if (!k.complex_in_place) continue;
            for (int len : {8, 9, 30, 31}) {
                for (int count = 1; count <= len / 2; ++count) {
                    const std::vector<ComplexDouble> data =
                        as_complex(random_doubles(size_t(len), 1u), random_doubles(size_t(len), 2u));
                    std::vector<ComplexDouble> full = data;
                    // The full walk supplies the expected value of every element a shorter walk
                    // reaches.
                    k.complex_in_place(full.data(), len, len / 2);
                    // Offset 8 places the elements off a 16-byte boundary, so the partial walk
                    // also has to cope with that alignment.
                    Canaried<ComplexDouble> v(size_t(len), 8);
                    v.fill(data);
                    k.complex_in_place(v.get(), len, count);
                    EXPECT_TRUE(v.outside_intact());
                    const std::vector<ComplexDouble> got = v.read();
                    for (int i = 0; i < len; ++i) {
                        // For len = 9 and count = 2, elements 0, 1, 7 and 8 are walked and 2 to 6
                        // must keep their data. At count = 4 only the middle, element 4, is left.
                        const bool walked = i < count || i >= len - count;
                        const ComplexDouble& want = walked ? full[i] : data[i];
                        // Walked elements must match the full walk exactly, so the last pair of an
                        // odd count has to get the same bits as it does in the middle of a longer
                        // walk.
                        ASSERT_EQ(std::memcmp(&got[i], &want, sizeof want), 0)
                            << test::family_name(k.family) << " len " << len << " count " << count << " i " << i;
                    }
                }
            }
        }
    });
}

}  // namespace
}  // namespace zel32
