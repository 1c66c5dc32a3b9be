// The medium-order kernels of the SIMD paths, called directly on each path
// with tables from the record's builders: the block bit reversal, the radix
// passes over the blocked layout and the fused transforms. Their bits are
// checked against a scalar model of the same butterflies, against each
// other (routes, paths, placements) and their values against a
// double-precision FFT.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "blocked_kernels.h"
#include "blocked_model.h"
#include "dft_check.h"
#include "fft/radix/blocked.h"
#include "fft/record/tables.h"
#include "fft/tuning.h"
#include "fft_reference.h"
#include "support/paths.h"

namespace zel32 {
namespace {

using test::ComplexVector;
using test::PlacedComplex;
using test::kPlacements;
using test::kRoutines;
using test::Placement;
using test::Tables;
using test::Work;

int medium_max(int path) { return kFftTuning[path].FFT_MEDIUM_MAX_ORDER; }

ComplexVector from_model(const std::vector<test::ModelPoint>& m) {
    ComplexVector out(m.size());
    std::memcpy(out.data(), m.data(), m.size() * sizeof(ComplexFloat));
    return out;
}

std::vector<test::ModelPoint> to_model(const ComplexVector& x) {
    std::vector<test::ModelPoint> out(x.size());
    std::memcpy(out.data(), x.data(), x.size() * sizeof(ComplexFloat));
    return out;
}

// Odd orders of the SSE2 path start with 8-point butterflies, and so does
// every path's 8-point transform.
bool eight_point_start(int path, int order) {
    return order == 3 || (order % 2 == 1 && !kFftTuning[path].ODD_RADIX2_LAST);
}

ComplexVector model(int path, int order, const ComplexVector& x, const Tables& tables, bool inverse) {
    return from_model(test::model_transform(to_model(x), tables.twiddles(), eight_point_start(path, order), inverse));
}

ComplexVector indices(size_t n) {
    ComplexVector x(n);
    for (size_t i = 0; i < n; ++i) x[i] = {float(i), -float(i)};
    return x;
}

size_t reversed(size_t x, int bits) { return test::model_reverse(x, bits); }

std::string where(int order, bool inverse, size_t offset = 0) {
    return "order " + std::to_string(order) + (inverse ? " inverse" : " forward") + " offset " + std::to_string(offset);
}

// --- Bit reversal ------------------------------------------------------------

TEST(BitrevComplex, EightPointsNeedNoTable) {
    test::for_each_simd_path([](int path) {
        const ComplexVector want = {{0, -0.f}, {4, -4}, {2, -2}, {6, -6}, {1, -1}, {5, -5}, {3, -3}, {7, -7}};
        for (size_t offset : {0, 8, 4}) {
            PlacedComplex data(indices(8), offset);
            kRoutines[path].bitrev_inplace(data.get(), 8, nullptr);
            ZEL32_EXPECT_SAME_BITS(data.values(), want);
            PlacedComplex dst(8, offset);
            PlacedComplex src(indices(8), 16 - offset % 16);
            kRoutines[path].bitrev_copy(src.get(), dst.get(), 8, nullptr);
            ZEL32_EXPECT_SAME_BITS(dst.values(), want);
            EXPECT_TRUE(data.margins_intact() && dst.margins_intact());
        }
    });
}

// Orders 4 (one self-paired block), 6 (blocks 0 and 3 self-paired, 1 and 2
// exchanged) and up to the medium limit, across both copy walks at 0x8000
// and 0x10000 points: every element at its reversed index, whatever the
// placement; in place twice restores the input.
TEST(BitrevComplex, PutsEveryElementAtItsReversedIndex) {
    test::for_each_simd_path([](int path) {
        for (int order = 4; order <= medium_max(path); ++order) {
            const size_t n = size_t(1) << order;
            const Tables tables(path, order);
            const ComplexVector x = indices(n);
            ComplexVector want(n);
            for (size_t i = 0; i < n; ++i) want[reversed(i, order)] = x[i];
            for (size_t src_offset : {0, 8}) {
                for (size_t dst_offset : {0, 8}) {
                    SCOPED_TRACE(where(order, false, src_offset * 100 + dst_offset));
                    PlacedComplex src(x, src_offset);
                    PlacedComplex dst(n, dst_offset);
                    kRoutines[path].bitrev_copy(src.get(), dst.get(), int(n), tables.bitrev());
                    ZEL32_EXPECT_SAME_BITS(dst.values(), want);
                    ZEL32_EXPECT_SAME_BITS(src.values(), x);
                    EXPECT_TRUE(dst.margins_intact());
                }
                PlacedComplex data(x, src_offset);
                kRoutines[path].bitrev_inplace(data.get(), int(n), tables.bitrev());
                ZEL32_EXPECT_SAME_BITS(data.values(), want);
                kRoutines[path].bitrev_inplace(data.get(), int(n), tables.bitrev());
                ZEL32_EXPECT_SAME_BITS(data.values(), x);
                EXPECT_TRUE(data.margins_intact());
            }
        }
    });
}

// --- Radix passes ------------------------------------------------------------

// Bit-reversed data of 32 points and more, transformed in place: the bits of
// the scalar model; aligned data leave the work buffer alone, other data
// overwrite all of it; flag 1 interleaves the result, any other flag leaves
// it blocked.
TEST(RadixPasses, GiveTheModelsBitsAtEveryPlacementAndFlag) {
    test::for_each_simd_path([](int path) {
        for (int order = 5; order <= medium_max(path); ++order) {
            const size_t n = size_t(1) << order;
            const Tables tables(path, order);
            const ComplexVector x = test::random_complex(int(n), uint32_t(order * 7 + path));
            ComplexVector bitrev(n);
            for (size_t i = 0; i < n; ++i) bitrev[reversed(i, order)] = x[i];
            for (bool inverse : {false, true}) {
                const ComplexVector want = model(path, order, x, tables, inverse);
                ComplexVector blocked_want(n);
                for (size_t g = 0; g < n / 4; ++g)
                    for (size_t l = 0; l < 4; ++l) {
                        reinterpret_cast<float*>(&blocked_want[4 * g])[l] = want[4 * g + l].re;
                        reinterpret_cast<float*>(&blocked_want[4 * g])[4 + l] = want[4 * g + l].im;
                    }
                for (size_t offset : {0, 8}) {
                    for (int flag : {1, 0, 2}) {
                        SCOPED_TRACE(where(order, inverse, offset) + " flag " + std::to_string(flag));
                        PlacedComplex data(bitrev, offset);
                        Work work(n);
                        kRoutines[path].passes[inverse](data.get(), int(n), tables.twiddles(), work.get(), flag);
                        ZEL32_EXPECT_SAME_BITS(data.values(), flag == 1 ? want : blocked_want);
                        EXPECT_TRUE(data.margins_intact());
                        if (offset == 0) {
                            EXPECT_TRUE(work.untouched());
                        } else {
                            EXPECT_EQ(work.marks(), 0u);
                        }
                    }
                }
            }
        }
    });
}

// --- Fused transforms --------------------------------------------------------

// Orders 3 to the medium limit, forward and inverse, at every placement:
// the bits of the scalar model (which also makes them the bits of the bit
// reversal followed by the radix passes); src unchanged out of place; the
// work buffer untouched when an aligned separate destination serves.
TEST(MediumTransform, GivesTheModelsBitsAtEveryPlacement) {
    test::for_each_simd_path([](int path) {
        for (int order = 3; order <= medium_max(path); ++order) {
            const size_t n = size_t(1) << order;
            const Tables tables(path, order);
            const ComplexVector x = test::random_complex(int(n), uint32_t(order * 13 + path));
            for (bool inverse : {false, true}) {
                const ComplexVector want = model(path, order, x, tables, inverse);
                for (const Placement& p : kPlacements) {
                    SCOPED_TRACE(where(order, inverse) + ", " + p.name);
                    PlacedComplex src(x, p.src_offset);
                    PlacedComplex dst(n, p.dst_offset);
                    ComplexFloat* out = p.in_place ? src.get() : dst.get();
                    Work work(n);
                    kRoutines[path].medium[inverse](src.get(), out, int(n), tables.twiddles(), tables.bitrev(), work.get());
                    ZEL32_EXPECT_SAME_BITS(p.in_place ? src.values() : dst.values(), want);
                    if (!p.in_place) {
                        ZEL32_EXPECT_SAME_BITS(src.values(), x);
                    }
                    if (p.work_untouched || order <= 4) {
                        EXPECT_TRUE(work.untouched());
                    }
                    EXPECT_TRUE(src.margins_intact() && dst.margins_intact());
                }
            }
        }
    });
}

// Both routes on one path, bit for bit from 32 points on; and across paths:
// paths 2 to 5 agree at every order, whatever their blocking (none up to
// 1024 points, then blocks of 1024 or 2048) and first-stage forms; the SSE2
// path agrees with them at even orders and at 8 and 16 points.
TEST(MediumTransform, RoutesAndPathsAgreeBitForBit) {
    std::vector<int> simd;
    test::for_each_simd_path([&](int path) { simd.push_back(path); });
    for (int order = 3; order <= 17; ++order) {
        const size_t n = size_t(1) << order;
        const ComplexVector x = test::random_complex(int(n), uint32_t(order));
        for (bool inverse : {false, true}) {
            ComplexVector reference;
            int reference_path = 0;
            for (int path : simd) {
                if (order > medium_max(path)) continue;
                SCOPED_TRACE(where(order, inverse) + " path " + test::path_name(path));
                const Tables tables(path, order);
                PlacedComplex src(x, 0), fused(n, 0), routed(n, 0);
                Work work(n);
                kRoutines[path].medium[inverse](src.get(), fused.get(), int(n), tables.twiddles(), tables.bitrev(), work.get());
                if (order >= 5) {
                    kRoutines[path].bitrev_copy(src.get(), routed.get(), int(n), tables.bitrev());
                    kRoutines[path].passes[inverse](routed.get(), int(n), tables.twiddles(), work.get(), 1);
                    ZEL32_EXPECT_SAME_BITS(routed.values(), fused.values());
                }
                const bool shared = order % 2 == 0 || order == 3 || path != PATH_SSE2;
                if (!shared) continue;
                if (reference.empty()) {
                    reference = fused.values();
                    reference_path = path;
                } else {
                    SCOPED_TRACE(std::string("against path ") + test::path_name(reference_path));
                    ZEL32_EXPECT_SAME_BITS(fused.values(), reference);
                }
            }
        }
    }
}

// inverse(x) = conj(forward(conj(x))) bit for bit, on both routes.
TEST(MediumTransform, InverseIsTheConjugatedForward) {
    test::for_each_simd_path([](int path) {
        for (int order = 3; order <= medium_max(path); ++order) {
            const size_t n = size_t(1) << order;
            const Tables tables(path, order);
            const ComplexVector x = test::random_complex(int(n), uint32_t(order + 100));
            PlacedComplex a(x, 0), b(test::conjugated(x), 0), out(n, 0);
            Work work(n);
            kRoutines[path].medium[1](a.get(), a.get(), int(n), tables.twiddles(), tables.bitrev(), work.get());
            kRoutines[path].medium[0](b.get(), out.get(), int(n), tables.twiddles(), tables.bitrev(), work.get());
            SCOPED_TRACE(where(order, true));
            ZEL32_EXPECT_SAME_BITS(a.values(), test::conjugated(out.values()));
        }
    });
}

// A constant 1 + 0j gives exactly N in the real part of point 0 and +0.0 in
// every other part, both directions.
TEST(MediumTransform, ConstantInputGivesAnExactImpulse) {
    test::for_each_simd_path([](int path) {
        for (int order = 3; order <= medium_max(path); ++order) {
            const size_t n = size_t(1) << order;
            const Tables tables(path, order);
            ComplexVector want(n, ComplexFloat{0.0f, 0.0f});
            want[0].re = float(n);
            for (bool inverse : {false, true}) {
                SCOPED_TRACE(where(order, inverse));
                PlacedComplex data(ComplexVector(n, ComplexFloat{1.0f, 0.0f}), 8);
                Work work(n);
                kRoutines[path].medium[inverse](data.get(), data.get(), int(n), tables.twiddles(), tables.bitrev(),
                                                work.get());
                ZEL32_EXPECT_SAME_BITS(data.values(), want);
            }
        }
    });
}

// Against a double-precision FFT: relative L2 error within 2 log2(N) units
// of 2^-24; forward then inverse returns N times the input within rounding.
TEST(MediumTransform, IsAccurate) {
    test::for_each_simd_path([](int path) {
        for (int order = 3; order <= medium_max(path); ++order) {
            const size_t n = size_t(1) << order;
            const Tables tables(path, order);
            const ComplexVector x = test::random_complex(int(n), uint32_t(order * 31 + path));
            const double bound = 2.0 * order * std::ldexp(1.0, -24);
            PlacedComplex src(x, 0), dst(n, 0);
            Work work(n);
            for (bool inverse : {false, true}) {
                SCOPED_TRACE(where(order, inverse));
                kRoutines[path].medium[inverse](src.get(), dst.get(), int(n), tables.twiddles(), tables.bitrev(), work.get());
                EXPECT_LT(test::relative_l2_error(dst.values(), test::fft_double(x, inverse)), bound);
            }
            kRoutines[path].medium[0](src.get(), dst.get(), int(n), tables.twiddles(), tables.bitrev(), work.get());
            kRoutines[path].medium[1](dst.get(), dst.get(), int(n), tables.twiddles(), tables.bitrev(), work.get());
            std::vector<ComplexDouble> scaled(n);
            for (size_t i = 0; i < n; ++i) scaled[i] = {double(x[i].re) * double(n), double(x[i].im) * double(n)};
            EXPECT_LT(test::relative_l2_error(dst.values(), scaled), 2 * bound) << where(order, false);
        }
    });
}

}  // namespace
}  // namespace zel32
