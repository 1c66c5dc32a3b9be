// The two-phase transforms of the SSSE3 path and the slots that run its
// code: the pair kernels give the fused kernel's bits for the two phases,
// re-arranged into the blocked layout; the single radix-4 pass gives a
// scalar model's bits; the two compose into the transform four times as
// long. The final pass never writes its source unless it is the
// destination, whatever the destination's alignment.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "blocked_kernels.h"
#include "blocked_model.h"
#include "dft_check.h"
#include "fft/radix/pair_transforms.h"
#include "fft/tuning.h"
#include "fft_reference.h"
#include "support/paths.h"

namespace zel32 {
namespace {

using test::ComplexVector;
using test::Floats;
using test::joined;
using test::kPlacements;
using test::kRoutines;
using test::PlacedComplex;
using test::Placement;
using test::Tables;
using test::Work;
using PlacedFloats = test::PlacedArray<float>;

struct PairRoutines {
    void (*pair[2])(const ComplexFloat*, ComplexFloat*, int, const float*, const int32_t*, float*);
    void (*pair_split[2])(const float*, const float*, ComplexFloat*, int, const float*, const int32_t*);
    void (*final_pass[2])(const ComplexFloat*, ComplexFloat*, int, int, const float*);
    void (*final_split[2])(const ComplexFloat*, float*, float*, int, int, const float*);
};

#define ZEL32_PAIR_ROUTINES_OF(path)                                                        \
    PairRoutines {                                                                          \
        {path::fft_stride4_pair_forward, path::fft_stride4_pair_inverse},                   \
            {path::fft_stride4_pair_split_forward, path::fft_stride4_pair_split_inverse},   \
            {path::fft_radix4_final_forward, path::fft_radix4_final_inverse},               \
            {path::fft_radix4_final_split_forward, path::fft_radix4_final_split_inverse}, \
    }

const PairRoutines kPair[kPathCount] = {
    {}, {}, {}, ZEL32_PAIR_ROUTINES_OF(ssse3), ZEL32_PAIR_ROUTINES_OF(sse41), ZEL32_PAIR_ROUTINES_OF(avx),
};

// The paths that carry these kernels.
template <typename Body>
void for_each_pair_path(Body&& body) {
    test::for_each_simd_path([&](int path) {
        if (path >= PATH_SSSE3) body(path);
    });
}

int order_of(size_t n) {
    int order = 0;
    while ((size_t(1) << order) < n) ++order;
    return order;
}

std::string where(size_t points, bool inverse) {
    return "T " + std::to_string(points) + (inverse ? " inverse" : " forward");
}

// Interleaved points group by group into the blocked layout.
ComplexVector blocked(const ComplexVector& x) {
    ComplexVector out(x.size());
    for (size_t g = 0; g < x.size() / 4; ++g) {
        float* group = reinterpret_cast<float*>(&out[4 * g]);
        for (size_t l = 0; l < 4; ++l) {
            group[l] = x[4 * g + l].re;
            group[4 + l] = x[4 * g + l].im;
        }
    }
    return out;
}

ComplexVector phase(const ComplexVector& x, size_t p) {
    ComplexVector out(x.size() / 4);
    for (size_t i = 0; i < out.size(); ++i) out[i] = x[4 * i + p];
    return out;
}

ComplexVector concatenated(ComplexVector a, const ComplexVector& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// What the pair kernels must give for phases p and p + 1 of x: the fused
// kernel's transforms of the two, blocked, one behind the other.
ComplexVector fused_pair(int path, const ComplexVector& x, size_t p, const Tables& tables, bool inverse) {
    const size_t n = x.size() / 4;
    ComplexVector out;
    for (size_t q = p; q < p + 2; ++q) {
        PlacedComplex src(phase(x, q), 0), dst(n, 0);
        Work work(n);
        kRoutines[path].medium[inverse](src.get(), dst.get(), int(n), tables.twiddles(), tables.bitrev(), work.get());
        out = concatenated(out, blocked(dst.values()));
    }
    return out;
}

constexpr size_t kPairLengths[] = {32, 64, 1024, 2048, 4096};

// T = 32 (radix-2 last stage), 64 (radix-4), 1024 (unblocked), 2048 and
// 4096 (two and four blocks): U and V carry the fused kernel's bits at every
// placement. In place they replace the first 16T bytes of the source and
// leave the rest; a separate aligned destination leaves the work buffer
// alone, an unaligned one does not.
TEST(Stride4Pair, GivesTheFusedBitsOfBothPhases) {
    for_each_pair_path([](int path) {
        for (size_t n : kPairLengths) {
            const Tables tables(path, order_of(n));
            const ComplexVector x = test::random_complex(int(4 * n), uint32_t(n + path));
            for (bool inverse : {false, true}) {
                const ComplexVector want = fused_pair(path, x, 0, tables, inverse);
                for (const Placement& p : kPlacements) {
                    SCOPED_TRACE(where(n, inverse) + ", " + p.name);
                    PlacedComplex src(x, p.src_offset), dst(2 * n, p.dst_offset);
                    Work work(2 * n);
                    ComplexFloat* out = p.in_place ? src.get() : dst.get();
                    kPair[path].pair[inverse](src.get(), out, int(n), tables.twiddles(), tables.bitrev(), work.get());
                    const ComplexVector got = p.in_place ? src.values() : dst.values();
                    ZEL32_EXPECT_SAME_BITS(ComplexVector(got.begin(), got.begin() + 2 * n), want);
                    const ComplexVector& rest = p.in_place ? got : x;
                    ZEL32_EXPECT_SAME_BITS(ComplexVector(rest.begin() + 2 * n, rest.end()),
                                           ComplexVector(x.begin() + 2 * n, x.end()));
                    if (!p.in_place) {
                        ZEL32_EXPECT_SAME_BITS(src.values(), x);
                    }
                    if (p.work_untouched) {
                        EXPECT_TRUE(work.untouched());
                    } else {
                        EXPECT_EQ(work.marks(), 0u);
                    }
                    EXPECT_TRUE(src.margins_intact() && dst.margins_intact());
                }
            }
        }
    });
}

// Called two points on, the kernel transforms the phases 2 and 3.
TEST(Stride4Pair, TwoPointsOnTransformsTheOtherPhases) {
    for_each_pair_path([](int path) {
        for (size_t n : {size_t(32), size_t(256)}) {
            const Tables tables(path, order_of(n));
            const ComplexVector x = test::random_complex(int(4 * n), uint32_t(n * 3 + path));
            for (bool inverse : {false, true}) {
                SCOPED_TRACE(where(n, inverse));
                PlacedComplex src(x, 0), dst(2 * n, 0);
                Work work(2 * n);
                kPair[path].pair[inverse](src.get() + 2, dst.get(), int(n), tables.twiddles(), tables.bitrev(),
                                          work.get());
                ZEL32_EXPECT_SAME_BITS(dst.values(), fused_pair(path, x, 2, tables, inverse));
            }
        }
    });
}

// The split pair kernels: the same bits from two float arrays at any
// alignment, the inputs unchanged.
TEST(Stride4PairSplit, GivesTheFusedBitsOfBothPhases) {
    struct Offsets {
        size_t re, im;
    };
    for_each_pair_path([](int path) {
        for (size_t n : kPairLengths) {
            const Tables tables(path, order_of(n));
            const ComplexVector x = test::random_complex(int(4 * n), uint32_t(n * 5 + path));
            const Floats re = test::real_parts(x), im = test::imaginary_parts(x);
            for (bool inverse : {false, true}) {
                const ComplexVector want = fused_pair(path, x, 0, tables, inverse);
                for (const Offsets o : {Offsets{0, 0}, Offsets{4, 12}, Offsets{8, 8}}) {
                    SCOPED_TRACE(where(n, inverse) + " offsets " + std::to_string(o.re) + ", " + std::to_string(o.im));
                    PlacedFloats src_re(re, o.re), src_im(im, o.im);
                    PlacedComplex dst(2 * n, 0);
                    kPair[path].pair_split[inverse](src_re.get(), src_im.get(), dst.get(), int(n), tables.twiddles(),
                                                    tables.bitrev());
                    ZEL32_EXPECT_SAME_BITS(dst.values(), want);
                    ZEL32_EXPECT_SAME_BITS(joined(src_re.values(), src_im.values()), x);
                    EXPECT_TRUE(src_re.margins_intact() && src_im.margins_intact() && dst.margins_intact());
                }
            }
        }
    });
}

// The final pass by a scalar model: quarter p of the blocked source holds
// A_p; for k below count, A_1[k] w^k, A_2[k] w^2k, A_3[k] w^3k (w from the
// span-4L section) and the 4-point DFT of (A_0, A_2 w^2k, A_1 w^k, A_3 w^3k)
// give the points k, k + L, k + 2L, k + 3L. Other points are not written.
ComplexVector model_final(const ComplexVector& src_blocked, size_t quarter, size_t count, const float* section,
                          bool inverse) {
    const size_t n = 4 * quarter;
    std::vector<test::ModelPoint> a(n);
    for (size_t i = 0; i < n; ++i) {
        const float* group = reinterpret_cast<const float*>(&src_blocked[i & ~size_t(3)]);
        a[i] = {group[i % 4], group[4 + i % 4]};
    }
    ComplexVector out(n);
    for (size_t k = 0; k < count; ++k) {
        const float* w = section + 24 * (k / 4) + k % 4;
        test::ModelPoint p0 = a[k];
        test::ModelPoint p1 = test::model_twiddle(a[k + quarter], w[0], w[4], inverse);
        test::ModelPoint p2 = test::model_twiddle(a[k + 2 * quarter], w[8], w[12], inverse);
        test::ModelPoint p3 = test::model_twiddle(a[k + 3 * quarter], w[16], w[20], inverse);
        test::model_dft4(p0, p2, p1, p3, inverse);
        out[k] = {p0.re, p0.im};
        out[k + quarter] = {p2.re, p2.im};
        out[k + 2 * quarter] = {p1.re, p1.im};
        out[k + 3 * quarter] = {p3.re, p3.im};
    }
    return out;
}

struct FinalCase {
    size_t quarter, count;
};

// count = L = 4 (one step, the span-16 section), full passes of spans 64,
// 256 and 4096, and passes that stop short of L.
constexpr FinalCase kFinalCases[] = {{4, 4}, {16, 16}, {64, 64}, {1024, 1024}, {16, 8}, {64, 4}};

// The model's bits at every destination alignment, the points at and above
// count in each quarter untouched, and the source never written: the
// results for a destination off a 16-byte boundary go out from registers.
// In place on the aligned source the same bits.
TEST(Radix4Final, GivesTheModelsBitsAndLeavesTheSource) {
    for_each_pair_path([](int path) {
        for (const FinalCase& c : kFinalCases) {
            const size_t n = 4 * c.quarter;
            const Tables tables(path, order_of(n));
            const float* section = tables.twiddles() + (n - 16) / 2;
            const ComplexVector x = test::random_complex(int(n), uint32_t(n + c.count + path));
            for (bool inverse : {false, true}) {
                const ComplexVector model = model_final(x, c.quarter, c.count, section, inverse);
                for (size_t offset : {0, 4, 8, 12}) {
                    SCOPED_TRACE(where(c.quarter, inverse) + " count " + std::to_string(c.count) + " offset " +
                                 std::to_string(offset));
                    PlacedComplex src(x, 0), dst(n, offset);
                    kPair[path].final_pass[inverse](src.get(), dst.get(), int(c.quarter), int(c.count), section);
                    const ComplexVector got = dst.values();
                    const ComplexFloat unwritten = PlacedComplex(1, 0).values()[0];
                    for (size_t i = 0; i < n; ++i) {
                        const bool written = i % c.quarter < c.count;
                        if (written) {
                            EXPECT_TRUE(test::same_bits(got[i], model[i])) << "point " << i;
                        } else {
                            EXPECT_TRUE(test::identical(got[i], unwritten)) << "point " << i;
                        }
                    }
                    ZEL32_EXPECT_SAME_BITS(src.values(), x);
                    EXPECT_TRUE(src.margins_intact() && dst.margins_intact());
                }
                if (c.count == c.quarter) {
                    SCOPED_TRACE(where(c.quarter, inverse) + " in place");
                    PlacedComplex data(x, 0);
                    kPair[path].final_pass[inverse](data.get(), data.get(), int(c.quarter), int(c.count), section);
                    ZEL32_EXPECT_SAME_BITS(data.values(), model);
                }
            }
        }
    });
}

// The split final pass: the same values in two arrays at any alignment,
// the source unchanged.
TEST(Radix4FinalSplit, GivesTheModelsBitsAndLeavesTheSource) {
    struct Offsets {
        size_t re, im;
    };
    for_each_pair_path([](int path) {
        for (const FinalCase& c : kFinalCases) {
            if (c.count != c.quarter) continue;
            const size_t n = 4 * c.quarter;
            const Tables tables(path, order_of(n));
            const float* section = tables.twiddles() + (n - 16) / 2;
            const ComplexVector x = test::random_complex(int(n), uint32_t(n * 7 + path));
            for (bool inverse : {false, true}) {
                const ComplexVector model = model_final(x, c.quarter, c.count, section, inverse);
                for (const Offsets o : {Offsets{0, 0}, Offsets{4, 8}, Offsets{12, 0}}) {
                    SCOPED_TRACE(where(c.quarter, inverse) + " offsets " + std::to_string(o.re) + ", " +
                                 std::to_string(o.im));
                    PlacedComplex src(x, 0);
                    PlacedFloats re(n, o.re), im(n, o.im);
                    kPair[path].final_split[inverse](src.get(), re.get(), im.get(), int(c.quarter), int(c.count),
                                                     section);
                    ZEL32_EXPECT_SAME_BITS(joined(re.values(), im.values()), model);
                    ZEL32_EXPECT_SAME_BITS(src.values(), x);
                    EXPECT_TRUE(src.margins_intact() && re.margins_intact() && im.margins_intact());
                }
            }
        }
    });
}

// 4T = 2^m, m even: the pair kernel on x and on x + 2 points into the two
// halves of one blocked buffer (the index table of order m - 2, the
// twiddles of order m for all three calls), then the final pass with
// L = count = T and the span-4T section: the 4T-point transform of x, with
// the bits of the fused kernel of order m, interleaved or split; within
// rounding of a double-precision FFT.
TEST(Stride4Pair, ComposesIntoTheTransformFourTimesAsLong) {
    for_each_pair_path([](int path) {
        for (size_t n : {size_t(64), size_t(256), size_t(1024), size_t(4096)}) {
            const int m = order_of(4 * n);
            const Tables index(path, m - 2), twiddles(path, m);
            const ComplexVector x = test::random_complex(int(4 * n), uint32_t(m * 11 + path));
            for (bool inverse : {false, true}) {
                SCOPED_TRACE(where(n, inverse));
                PlacedComplex src(x, 0), y(4 * n, 0), out(4 * n, 8), want(4 * n, 0);
                Work work(2 * n);
                kPair[path].pair[inverse](src.get(), y.get(), int(n), twiddles.twiddles(), index.bitrev(), work.get());
                kPair[path].pair[inverse](src.get() + 2, y.get() + 2 * n, int(n), twiddles.twiddles(), index.bitrev(),
                                          work.get());
                const float* section = twiddles.twiddles() + (4 * n - 16) / 2;
                kPair[path].final_pass[inverse](y.get(), out.get(), int(n), int(n), section);
                Work medium_work(4 * n);
                kRoutines[path].medium[inverse](src.get(), want.get(), int(4 * n), twiddles.twiddles(),
                                                twiddles.bitrev(), medium_work.get());
                ZEL32_EXPECT_SAME_BITS(out.values(), want.values());
                EXPECT_LT(test::relative_l2_error(out.values(), test::fft_double(x, inverse)),
                          2.0 * m * std::ldexp(1.0, -24));
                PlacedFloats re(4 * n, 4), im(4 * n, 0);
                kPair[path].final_split[inverse](y.get(), re.get(), im.get(), int(n), int(n), section);
                ZEL32_EXPECT_SAME_BITS(joined(re.values(), im.values()), want.values());
            }
        }
    });
}

}  // namespace
}  // namespace zel32
