// The straight-line real kernels of every path, reached through the per-path
// tables: the worked examples, every size against a double-precision real
// DFT, the scaled forms, bit identity of the SIMD paths, in place, and that
// nothing outside dst[0..N-1] is written.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "fft/dft_check.h"
#include "fft/real/small_real.h"
#include "real_support.h"
#include "support/guarded.h"

namespace zel32 {
namespace {

using test::bits_of;
using test::for_each_path;
using test::for_each_simd_path;
using test::PlacedFloats;
using test::random_real;

using Floats = std::vector<float>;

const SmallFftKernel* group_of(int path, bool inv) {
    return small_real_group(inv ? SMALL_REAL_FFT_INVERSE_TABLE : SMALL_REAL_FFT_FORWARD_TABLE, path);
}

// The real kernel of an order, plain (factor ignored) or scaled, from
// src_offset to dst_offset bytes off a 64-byte boundary; src unchanged and
// nothing outside the arrays written.
Floats run(int path, bool inv, int order, bool scaled, const Floats& x, float factor = 1.0f, size_t src_offset = 0,
           size_t dst_offset = 0) {
    const SmallFftKernel& k = group_of(path, inv)[scaled ? kSmallRealRealScaled + order : order];
    PlacedFloats src(x, src_offset), dst(x.size(), dst_offset);
    if (scaled) k.real_scaled(src.get(), dst.get(), factor);
    else k.real_plain(src.get(), dst.get());
    ZEL32_EXPECT_SAME_FLOATS(src.values(), x);
    EXPECT_TRUE(src.margins_intact());
    EXPECT_TRUE(dst.margins_intact());
    return dst.values();
}

Floats run_in_place(int path, bool inv, int order, bool scaled, const Floats& x, float factor, size_t offset) {
    const SmallFftKernel& k = group_of(path, inv)[scaled ? kSmallRealRealScaled + order : order];
    PlacedFloats data(x, offset);
    if (scaled) k.real_scaled(data.get(), data.get(), factor);
    else k.real_plain(data.get(), data.get());
    EXPECT_TRUE(data.margins_intact());
    return data.values();
}

TEST(RealSmallKernels, WorkedExamples) {
    for_each_path([](int path) {
        const float nan = test::float_of(0x7F800001u);  // signalling
        for (bool inv : {false, true}) {
            EXPECT_EQ(bits_of(run(path, inv, 0, false, {nan})[0]), 0x7F800001u);
            EXPECT_EQ(run(path, inv, 0, true, {3.0f}, 0.25f), Floats{0.75f});
            EXPECT_EQ(run(path, inv, 1, false, {3.0f, 5.0f}), (Floats{8.0f, -2.0f}));
            EXPECT_EQ(run(path, inv, 1, false, run(path, inv, 1, false, {3.0f, 5.0f})), (Floats{6.0f, 10.0f}));
            EXPECT_EQ(run(path, inv, 1, true, {3.0f, 5.0f}, 0.5f), (Floats{4.0f, -1.0f}));
        }
        EXPECT_EQ(run(path, false, 2, false, {1, 2, 3, 4}), (Floats{10, -2, -2, 2}));
        EXPECT_EQ(run(path, true, 2, false, {10, -2, -2, 2}), (Floats{4, 8, 12, 16}));
        const Floats x8 = run(path, false, 3, false, {1, 2, 3, 4, 5, 6, 7, 8});
        const double want8[8] = {36, -4, -4, 9.656854249, -4, 4, -4, 1.656854249};
        for (int i = 0; i < 8; ++i) EXPECT_NEAR(x8[i], want8[i], 4e-6) << i;
        // Its inverse is 8 times the input.
        const Floats back = run(path, true, 3, false, x8);
        for (int i = 0; i < 8; ++i) EXPECT_NEAR(back[i], 8.0 * (i + 1), 2e-5) << i;
    });
}

// Every size, direction and form against the double-precision transforms,
// the scaled forms against the factor times the plain result, and the
// round trip to N times the input.
TEST(RealSmallKernels, MatchDoubleDftAtEverySize) {
    for_each_path([](int path) {
        for (int order = 0; order <= 5; ++order) {
            SCOPED_TRACE(order);
            const size_t n = size_t(1) << order;
            const Floats x = random_real(n, 41 + order);
            const double bound = test::real_error_bound(order);
            const Floats fx = run(path, false, order, false, x), ix = run(path, true, order, false, x);
            EXPECT_LE(test::relative_error(fx, test::packed_spectrum_double(x)), bound);
            EXPECT_LE(test::relative_error(ix, test::packed_inverse_double(x)), bound);
            const float factor = 1.0f / float(n) * 0.75f;
            EXPECT_LE(test::relative_error(run(path, false, order, true, x, factor), test::widened(fx, factor)), bound);
            EXPECT_LE(test::relative_error(run(path, true, order, true, x, factor), test::widened(ix, factor)), bound);
            EXPECT_LE(test::relative_error(run(path, true, order, false, fx), test::widened(x, double(n))), 2 * bound);
            EXPECT_LE(test::relative_error(run(path, true, order, true, fx, 1.0f / float(n)), test::widened(x)),
                      2 * bound);
        }
    });
}

// The exact spectra of the piece's signals, and the signals of single
// spectrum elements, at every size.
TEST(RealSmallKernels, ExactSignals) {
    for_each_path([](int path) {
        for (int order = 1; order <= 5; ++order) {
            SCOPED_TRACE(order);
            const size_t n = size_t(1) << order;
            Floats impulse(n, 0.0f), constant(n, 1.0f), alternating(n);
            impulse[0] = 1.0f;
            for (size_t t = 0; t < n; ++t) alternating[t] = t % 2 ? -1.0f : 1.0f;
            const Floats fi = run(path, false, order, false, impulse), fc = run(path, false, order, false, constant),
                         fa = run(path, false, order, false, alternating);
            for (size_t i = 0; i < n; ++i) {
                EXPECT_EQ(fi[i], i % 2 == 0 || i == 1 ? 1.0f : 0.0f) << i;
                EXPECT_EQ(fc[i], i == 0 ? float(n) : 0.0f) << i;
                EXPECT_EQ(fa[i], i == 1 ? float(n) : 0.0f) << i;
            }
            for (size_t k = 1; k < n / 2; ++k) {
                Floats cosine(n);
                for (size_t t = 0; t < n; ++t) cosine[t] = float(std::cos(6.283185307179586 * double((k * t) % n) / n));
                const Floats fk = run(path, false, order, false, cosine);
                for (size_t i = 0; i < n; ++i) EXPECT_NEAR(fk[i], i == 2 * k ? n / 2.0 : 0.0, 1e-5) << k << " " << i;
                for (size_t e : {2 * k, 2 * k + 1}) {
                    Floats spectrum(n, 0.0f);
                    spectrum[e] = 1.0f;
                    const Floats got = run(path, true, order, false, spectrum);
                    for (size_t t = 0; t < n; ++t) {
                        const double a = 6.283185307179586 * double((k * t) % n) / double(n);
                        EXPECT_NEAR(got[t], e % 2 == 0 ? 2 * std::cos(a) : -2 * std::sin(a), 2e-6) << e << " " << t;
                    }
                }
            }
        }
    });
}

// The SIMD paths give the same bits for the same input, every kernel; the
// generic path agrees to rounding.
TEST(RealSmallKernels, SimdPathsAreBitIdentical) {
    for (int order = 0; order <= 5; ++order) {
        SCOPED_TRACE(order);
        const size_t n = size_t(1) << order;
        const Floats x = random_real(n, 51 + order);
        for (bool inv : {false, true}) {
            for (bool scaled : {false, true}) {
                const float factor = 0.3f;
                const Floats generic = run(PATH_GENERIC, inv, order, scaled, x, factor);
                Floats first;
                for_each_simd_path([&](int path) {
                    const Floats got = run(path, inv, order, scaled, x, factor);
                    if (first.empty()) first = got;
                    ZEL32_EXPECT_SAME_FLOATS(got, first);
                    EXPECT_LE(test::relative_error(got, test::widened(generic)), test::real_error_bound(order));
                });
            }
        }
    }
}

// dst == src gives the bits of distinct arrays, and any 4-byte placement
// the bits of an aligned one.
TEST(RealSmallKernels, InPlaceAndPlacementsGiveTheSameBits) {
    for_each_path([](int path) {
        for (int order = 0; order <= 5; ++order) {
            const Floats x = random_real(size_t(1) << order, 61 + order);
            for (bool inv : {false, true}) {
                for (bool scaled : {false, true}) {
                    SCOPED_TRACE(testing::Message() << "order " << order << (inv ? " inverse" : " forward")
                                                    << (scaled ? " scaled" : ""));
                    const Floats want = run(path, inv, order, scaled, x, 0.125f);
                    for (size_t offset : {0u, 4u, 8u, 12u}) {
                        ZEL32_EXPECT_SAME_FLOATS(run_in_place(path, inv, order, scaled, x, 0.125f, offset), want);
                        ZEL32_EXPECT_SAME_FLOATS(run(path, inv, order, scaled, x, 0.125f, offset, 12 - offset), want);
                    }
                }
            }
        }
    });
}

// Each kernel reads and writes only its N floats: arrays that end, or
// start, at an inaccessible page.
TEST(RealSmallKernels, NothingOutsideTheArraysIsTouched) {
    for_each_path([](int path) {
        for (int order = 0; order <= 5; ++order) {
            const size_t n = size_t(1) << order, bytes = n * sizeof(float);
            const Floats x = random_real(n, 71 + order);
            for (bool inv : {false, true}) {
                for (int slot : {order, kSmallRealRealScaled + order}) {
                    test::GuardedBuffer src(bytes), dst(bytes);
                    for (bool at_end : {true, false}) {
                        float* s = reinterpret_cast<float*>(at_end ? src.end_aligned() : src.start_aligned());
                        float* d = reinterpret_cast<float*>(at_end ? dst.end_aligned() : dst.start_aligned());
                        std::memcpy(s, x.data(), bytes);
                        const SmallFftKernel& k = group_of(path, inv)[slot];
                        if (slot >= kSmallRealRealScaled) k.real_scaled(s, d, 2.0f);
                        else k.real_plain(s, d);
                        if (slot >= kSmallRealRealScaled) k.real_scaled(d, d, 0.5f);
                        else k.real_plain(d, d);
                    }
                }
            }
        }
    });
}

// The tables: the complex halves are the complex tables' groups of the same
// path and direction; the 1- and 2-point kernels serve both directions, the
// single sample's copy every path.
TEST(RealSmallKernels, TableLayout) {
    for (int path = 0; path < kPathCount; ++path) {
        SCOPED_TRACE(path);
        for (bool inv : {false, true}) {
            const SmallFftKernel* real = group_of(path, inv);
            const SmallFftKernel* complex = small_fft_group(inv ? SMALL_FFT_INVERSE_TABLE : SMALL_FFT_FORWARD_TABLE, path);
            for (int order = 0; order <= 5; ++order) {
                EXPECT_EQ(real[kSmallRealComplexPlain + order].plain, complex[order].plain) << order;
                EXPECT_EQ(real[kSmallRealComplexScaled + order].scaled, complex[6 + order].scaled) << order;
            }
            EXPECT_EQ(real[0].real_plain, &generic::real_dft1);
        }
        for (int slot : {1, kSmallRealRealScaled, kSmallRealRealScaled + 1})
            EXPECT_EQ(group_of(path, false)[slot].real_plain, group_of(path, true)[slot].real_plain) << slot;
        for (int slot : {2, 3, 4, 5})
            EXPECT_NE(group_of(path, false)[slot].real_plain, group_of(path, true)[slot].real_plain) << slot;
    }
    EXPECT_EQ(group_of(PATH_SSE2, false)[1].real_plain, &sse2::real_dft2);
    EXPECT_EQ(group_of(PATH_SSSE3, false)[1].real_plain, &sse2::real_dft2);
    EXPECT_EQ(group_of(PATH_GENERIC, false)[1].real_plain, &generic::real_dft2);
    EXPECT_EQ(group_of(PATH_SSE3, true)[4].real_plain, &sse3::real_dft16_inverse);
    EXPECT_EQ(group_of(PATH_AVX, true)[11].real_scaled, &ssse3::real_dft32_inverse_scaled);
}

}  // namespace
}  // namespace zel32
