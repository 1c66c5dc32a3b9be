// The real transforms i044 and i045 on every path, through the dispatch
// table: statuses and memory handling, and every order the path runs (up
// to 22 here; the long sweep takes the rest) against a double-precision
// FFT, the complex transform of the same signal, exact signals and
// identities.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <map>
#include <vector>

#include "fft/dft_check.h"
#include "fft/real/small_real.h"
#include "frame/memory.h"
#include "real_support.h"
#include "support/alloc_log.h"

namespace zel32 {
namespace {

using test::bits_of;
using test::for_each_path;
using test::kAllFlags;
using test::PlacedFloats;
using test::random_real;
using test::RealRecord;
using test::table;

using Floats = std::vector<float>;

Floats forward(int path, const RealFftSpec* spec, const Floats& x, size_t src_offset = 0, size_t dst_offset = 0,
               void* buffer = nullptr) {
    PlacedFloats src(x, src_offset), dst(x.size(), dst_offset);
    EXPECT_EQ(table().real_fft_forward[path](src.get(), dst.get(), spec, buffer), STATUS_OK);
    ZEL32_EXPECT_SAME_FLOATS(src.values(), x);
    EXPECT_TRUE(src.margins_intact());
    EXPECT_TRUE(dst.margins_intact());
    return dst.values();
}

Floats inverse(int path, const RealFftSpec* spec, const Floats& p, size_t src_offset = 0, size_t dst_offset = 0,
               void* buffer = nullptr) {
    PlacedFloats src(p, src_offset), dst(p.size(), dst_offset);
    EXPECT_EQ(table().real_fft_inverse[path](src.get(), dst.get(), spec, buffer), STATUS_OK);
    ZEL32_EXPECT_SAME_FLOATS(src.values(), p);
    EXPECT_TRUE(src.margins_intact());
    EXPECT_TRUE(dst.margins_intact());
    return dst.values();
}

Floats in_place(int path, const RealFftSpec* spec, const Floats& x, bool inv, size_t offset = 0) {
    PlacedFloats data(x, offset);
    const auto run = inv ? table().real_fft_inverse[path] : table().real_fft_forward[path];
    EXPECT_EQ(run(data.get(), data.get(), spec, nullptr), STATUS_OK);
    EXPECT_TRUE(data.margins_intact());
    return data.values();
}

Floats transform(int path, const RealFftSpec* spec, const Floats& x, bool inv) {
    return inv ? inverse(path, spec, x) : forward(path, spec, x);
}

double error_bound(int order) { return test::real_error_bound(order); }

// --- Statuses --------------------------------------------------------------

constexpr unsigned char kDstCanary = 0x5C;

struct Fixture : test::RefusedRecords<RealFftSpec> {
    explicit Fixture(int path)
        : RefusedRecords(FFT_SPEC_ID), live(path, 7, SCALE_FORWARD_BY_N), src(random_real(128, 1), 0), dst(128, 0) {
        std::memset(dst.get(), kDstCanary, 128 * sizeof(float));
    }
    RealRecord live;
    PlacedFloats src, dst;
};

using StatusCase = test::StatusCase<Status(int path, bool inv, Fixture& f)>;

auto entry(int path, bool inv) { return inv ? table().real_fft_inverse[path] : table().real_fft_forward[path]; }

// The record, its id, src, dst: the first failing check answers, nothing is
// written.
TEST(RealFftTransforms, StatusesInOrderWithDstUntouched) {
    const StatusCase cases[] = {
        {"null spec first", STATUS_NULL_POINTER,
         [](int p, bool inv, Fixture&) { return entry(p, inv)(nullptr, nullptr, nullptr, nullptr); }},
        {"null spec with data", STATUS_NULL_POINTER,
         [](int p, bool inv, Fixture& f) { return entry(p, inv)(f.src.get(), f.dst.get(), nullptr, nullptr); }},
        {"id 0 before the data", STATUS_BAD_CONTEXT,
         [](int p, bool inv, Fixture& f) { return entry(p, inv)(nullptr, nullptr, f.dead_spec(), nullptr); }},
        {"a complex record", STATUS_BAD_CONTEXT,
         [](int p, bool inv, Fixture& f) { return entry(p, inv)(f.src.get(), f.dst.get(), f.other_spec(), nullptr); }},
        {"null src before dst", STATUS_NULL_POINTER,
         [](int p, bool inv, Fixture& f) { return entry(p, inv)(nullptr, nullptr, f.live.get(), nullptr); }},
        {"null src", STATUS_NULL_POINTER,
         [](int p, bool inv, Fixture& f) { return entry(p, inv)(nullptr, f.dst.get(), f.live.get(), nullptr); }},
        {"null dst", STATUS_NULL_POINTER,
         [](int p, bool inv, Fixture& f) { return entry(p, inv)(f.src.get(), nullptr, f.live.get(), nullptr); }},
    };
    for_each_path([&](int path) {
        for (bool inv : {false, true}) {
            for (const StatusCase& c : cases) {
                SCOPED_TRACE(testing::Message() << (inv ? "inverse: " : "forward: ") << c.what);
                Fixture f(path);
                ASSERT_EQ(f.live.status(), STATUS_OK);
                const Floats before = f.dst.values();
                EXPECT_EQ(c.call(path, inv, f), c.want);
                ZEL32_EXPECT_SAME_FLOATS(f.dst.values(), before);
                EXPECT_TRUE(f.dst.margins_intact());
                EXPECT_EQ(reinterpret_cast<FftSpec*>(f.dead)->id, 0);
            }
        }
    });
}

// --- Memory ----------------------------------------------------------------

class RealFftTransformsMemory : public testing::Test {
protected:
    test::LoggedAllocations hooks_;
};

test::AllocLog& g_log = test::alloc_log();

// A transform that needs a work buffer and gets none allocates one per call
// and frees it; when that fails, STATUS_NO_MEMORY with dst untouched. With a
// buffer, or where the record needs none (every order up to 6, up to 11 on
// the generic path, whose first large orders need none either), nothing is
// allocated.
TEST_F(RealFftTransformsMemory, WorkBufferAllocation) {
    for_each_path([](int path) {
        for (int order = 0; order <= std::min(test::kRealDefaultMaxOrder, 18); ++order) {
            SCOPED_TRACE(order);
            const int n = 1 << order;
            RealRecord r(path, order, SCALE_NONE);
            ASSERT_EQ(r.status(), STATUS_OK);
            const bool needs = r.get()->work_bytes > 0;
            if (order <= 6 || (path == PATH_GENERIC && order <= 11)) {
                EXPECT_FALSE(needs);
            } else if (path != PATH_GENERIC) {
                EXPECT_TRUE(needs);
            }
            PlacedFloats src(random_real(size_t(n), 5), 0), dst(size_t(n), 0);
            std::vector<unsigned char> buffer(size_t(r.get()->work_bytes) + 32 + 1);
            for (bool inv : {false, true}) {
                g_log = test::AllocLog{};
                EXPECT_EQ(entry(path, inv)(src.get(), dst.get(), r.get(), buffer.data() + 1), STATUS_OK);
                EXPECT_EQ(g_log.malloc_calls, 0);
                g_log = test::AllocLog{};
                EXPECT_EQ(entry(path, inv)(src.get(), dst.get(), r.get(), nullptr), STATUS_OK);
                EXPECT_EQ(g_log.malloc_calls, needs ? 1 : 0);
                EXPECT_EQ(g_log.free_calls, g_log.malloc_calls);
                if (!needs) continue;
                const Floats before = dst.values();
                g_log = test::AllocLog{};
                g_log.fail_call = 1;
                EXPECT_EQ(entry(path, inv)(src.get(), dst.get(), r.get(), nullptr), STATUS_NO_MEMORY);
                ZEL32_EXPECT_SAME_FLOATS(dst.values(), before);
                EXPECT_EQ(g_log.free_calls, 0);
            }
        }
    });
}

// --- Small orders ----------------------------------------------------------

TEST(RealFftTransforms, SmallOrderExamples) {
    for_each_path([](int path) {
        RealRecord r0(path, 0, SCALE_NONE), r0s(path, 0, SCALE_FORWARD_BY_N), r1(path, 1, SCALE_NONE),
            r2(path, 2, SCALE_NONE);
        // Order 0 copies the sample's bits, a NaN's payload included.
        const float nan = test::float_of(0x7FA00123u);
        EXPECT_EQ(bits_of(forward(path, r0.get(), {nan})[0]), 0x7FA00123u);
        EXPECT_EQ(bits_of(inverse(path, r0.get(), {nan})[0]), 0x7FA00123u);
        EXPECT_EQ(forward(path, r0s.get(), {3.0f})[0], 3.0f);  // the factor of N = 1
        EXPECT_EQ(forward(path, r1.get(), {3.0f, 5.0f}), (Floats{8.0f, -2.0f}));
        EXPECT_EQ(inverse(path, r1.get(), {8.0f, -2.0f}), (Floats{6.0f, 10.0f}));
        EXPECT_EQ(forward(path, r2.get(), {1, 2, 3, 4}), (Floats{10, -2, -2, 2}));
        EXPECT_EQ(inverse(path, r2.get(), {10, -2, -2, 2}), (Floats{4, 8, 12, 16}));
    });
}

// Below the complex medium route the forward transform is the half-length
// complex kernel from the upper half of the path's real table group (the
// SIMD paths' order 5 too: their 32-point real kernel is never run), the
// split of slot 0 into X[0] and X[N/2], and the recombination: the same
// bits as those steps one by one.
TEST(RealFftTransforms, HalfLengthKernelAndRecombination) {
    for_each_path([](int path) {
        for (int order = test::real_tuning(path).REAL_FFT_SMALL_MAX_ORDER + 1; order <= 6; ++order) {
            SCOPED_TRACE(order);
            const size_t n = size_t(1) << order;
            RealRecord r(path, order, SCALE_NONE);
            ASSERT_EQ(r.status(), STATUS_OK);
            const Floats x = random_real(n, 27 + order);
            Floats want(n);
            const SmallFftKernel* group = small_real_group(SMALL_REAL_FFT_FORWARD_TABLE, path);
            group[kSmallRealComplexPlain + order - 1].plain(reinterpret_cast<const ComplexFloat*>(x.data()),
                                                             reinterpret_cast<ComplexFloat*>(want.data()));
            const float a = want[0], b = want[1];
            want[0] = a + b;
            want[1] = a - b;
            test::kRecombinePasses[path].forward(want.data(), int(n / 2), 1, r.get()->forward_recombine_table);
            ZEL32_EXPECT_SAME_FLOATS(forward(path, r.get(), x), want);
        }
    });
}

// --- Accuracy --------------------------------------------------------------

// Every order of every path against the double-precision FFT, forward and
// inverse; the reference of an order serves every path.
TEST(RealFftTransforms, MatchDoubleFft) {
    for (int order = 0; order <= test::kRealDefaultMaxOrder; ++order) {
        SCOPED_TRACE(order);
        const size_t n = size_t(1) << order;
        const Floats x = random_real(n, 11 + order), p = random_real(n, 111 + order);
        const std::vector<double> want_forward = test::packed_spectrum_double(x);
        const std::vector<double> want_inverse = test::packed_inverse_double(p);
        for_each_path([&](int path) {
            RealRecord r(path, order, SCALE_NONE);
            ASSERT_EQ(r.status(), STATUS_OK);
            EXPECT_LE(test::relative_error(forward(path, r.get(), x), want_forward), error_bound(order));
            EXPECT_LE(test::relative_error(inverse(path, r.get(), p), want_inverse), error_bound(order));
        });
    }
}

// The real transform equals, to rounding, the complex transform of the
// same signal with zero imaginary parts, repacked.
TEST(RealFftTransforms, AgreeWithTheComplexTransform) {
    for_each_path([](int path) {
        for (int order = 1; order <= test::kRealDefaultMaxOrder; ++order) {
            SCOPED_TRACE(order);
            const size_t n = size_t(1) << order;
            const Floats x = random_real(n, 31 + order);
            test::ComplexVector c(n), big_x(n);
            for (size_t i = 0; i < n; ++i) c[i] = {x[i], 0.0f};
            FftSpec* complex = nullptr;
            ASSERT_EQ(table().fft_create_spec[path](&complex, order, SCALE_NONE, HINT_NONE), STATUS_OK);
            ASSERT_EQ(table().fft_forward[path](c.data(), big_x.data(), complex, nullptr), STATUS_OK);
            table().fft_free_spec[path](complex);
            std::vector<double> repacked(n);
            repacked[0] = big_x[0].re;
            repacked[1] = big_x[n / 2].re;
            for (size_t k = 1; k < n / 2; ++k) {
                repacked[2 * k] = big_x[k].re;
                repacked[2 * k + 1] = big_x[k].im;
            }
            RealRecord r(path, order, SCALE_NONE);
            ASSERT_EQ(r.status(), STATUS_OK);
            EXPECT_LE(test::relative_error(forward(path, r.get(), x), repacked), 2 * error_bound(order));
        }
    });
}

// The signals of exact spectra: the impulse, the constant, the alternating
// signal and a cosine forward; single elements of the spectrum inverse.
TEST(RealFftTransforms, ExactSignals) {
    for_each_path([](int path) {
        for (int order = 1; order <= std::min(test::kRealDefaultMaxOrder, 14); ++order) {
            SCOPED_TRACE(order);
            const size_t n = size_t(1) << order;
            const double tol = 4 * error_bound(order) * double(n);
            RealRecord r(path, order, SCALE_NONE);
            ASSERT_EQ(r.status(), STATUS_OK);
            Floats impulse(n, 0.0f), constant(n, 1.0f), alternating(n), cosine(n);
            impulse[0] = 1.0f;
            const size_t k = n / 4 > 1 ? n / 4 - 1 : 1;
            for (size_t t = 0; t < n; ++t) {
                alternating[t] = t % 2 ? -1.0f : 1.0f;
                cosine[t] = float(std::cos(6.283185307179586 * double((k * t) % n) / double(n)));
            }
            const Floats fi = forward(path, r.get(), impulse), fc = forward(path, r.get(), constant),
                         fa = forward(path, r.get(), alternating), fk = forward(path, r.get(), cosine);
            for (size_t i = 0; i < n; ++i) {
                // The impulse: 1 in elements 0 and 1, (1, 0) in every pair.
                ASSERT_NEAR(fi[i], i % 2 == 0 || i == 1 ? 1.0 : 0.0, 4 * error_bound(order)) << i;
                ASSERT_NEAR(fc[i], i == 0 ? double(n) : 0.0, tol) << i;
                ASSERT_NEAR(fa[i], i == 1 ? double(n) : 0.0, tol) << i;
                if (n >= 4) {
                    ASSERT_NEAR(fk[i], i == 2 * k ? double(n) / 2 : 0.0, tol) << i;
                }
            }
            // Inverse of single elements: 1 at 0 gives ones, at 1 (-1)^t,
            // at 2k 2 cos(2 pi k t / N), at 2k + 1 -2 sin(2 pi k t / N).
            for (size_t e : {size_t(0), size_t(1), 2 * k, 2 * k + 1}) {
                if (e >= n || (n == 2 && e > 1)) continue;
                Floats spectrum(n, 0.0f);
                spectrum[e] = 1.0f;
                const Floats got = inverse(path, r.get(), spectrum);
                for (size_t t = 0; t < n; ++t) {
                    const double a = 6.283185307179586 * double((k * t) % n) / double(n);
                    const double want = e == 0 ? 1.0 : e == 1 ? (t % 2 ? -1.0 : 1.0) : e % 2 == 0 ? 2 * std::cos(a) : -2 * std::sin(a);
                    ASSERT_NEAR(got[t], want, 8 * error_bound(order)) << "element " << e << " t " << t;
                }
            }
        }
    });
}

// --- Identities ------------------------------------------------------------

// Forward then inverse: the input with 1/N either way or 1/sqrt(N) both
// ways, N times the input without scaling; Parseval on the spectrum.
TEST(RealFftTransforms, RoundTripWithEveryFlagAndParseval) {
    for_each_path([](int path) {
        for (int order = 0; order <= test::kRealDefaultMaxOrder; ++order) {
            const size_t n = size_t(1) << order;
            const Floats x = random_real(n, 13 + order);
            for (int32_t flag : kAllFlags) {
                SCOPED_TRACE(testing::Message() << "order " << order << " flag " << flag);
                RealRecord r(path, order, flag);
                ASSERT_EQ(r.status(), STATUS_OK);
                const Floats spectrum = forward(path, r.get(), x);
                const Floats back = inverse(path, r.get(), spectrum);
                EXPECT_LE(test::relative_error(back, test::widened(x, flag == SCALE_NONE ? double(n) : 1.0)),
                          2 * error_bound(order));
                if (flag != SCALE_NONE || n < 2) continue;
                // sum x^2 = (X0^2 + X(N/2)^2 + 2 sum |X_k|^2) / N.
                double energy = 0, power = double(spectrum[0]) * spectrum[0] + double(spectrum[1]) * spectrum[1];
                for (size_t i = 0; i < n; ++i) energy += double(x[i]) * x[i];
                for (size_t i = 2; i < n; ++i) power += 2 * double(spectrum[i]) * spectrum[i];
                EXPECT_NEAR(power / (double(n) * energy), 1.0, 4 * error_bound(order));
            }
        }
    });
}

// Where the scaling is a last step of the half-length transform, a scaled
// forward spectrum is the unscaled one times the factor to rounding, and
// the scaled inverse likewise.
TEST(RealFftTransforms, ScaledMatchesUnscaledTimesTheFactor) {
    for_each_path([](int path) {
        for (int order = 0; order <= std::min(test::kRealDefaultMaxOrder, 16); ++order) {
            SCOPED_TRACE(order);
            const size_t n = size_t(1) << order;
            RealRecord plain(path, order, SCALE_NONE), scaled(path, order, SCALE_BY_SQRT_N);
            ASSERT_EQ(scaled.status(), STATUS_OK);
            const float factor = scaled.get()->scale_factor;
            const Floats x = random_real(n, 17 + order);
            for (bool inv : {false, true}) {
                const Floats want = transform(path, plain.get(), x, inv);
                const Floats got = transform(path, scaled.get(), x, inv);
                EXPECT_LE(test::relative_error(got, test::widened(want, double(factor))), 2 * error_bound(order));
            }
        }
    });
}

// Any placement of src and dst, in place, and with a caller's buffer at any
// address give the same bits as apart, aligned and without a buffer.
TEST(RealFftTransforms, PlacementsInPlaceAndBuffersGiveTheSameBits) {
    for_each_path([](int path) {
        for (int order = 0; order <= std::min(test::kRealDefaultMaxOrder, 19); ++order) {
            SCOPED_TRACE(order);
            const size_t n = size_t(1) << order;
            RealRecord r(path, order, SCALE_INVERSE_BY_N);
            ASSERT_EQ(r.status(), STATUS_OK);
            const Floats x = random_real(n, 19 + order);
            for (bool inv : {false, true}) {
                SCOPED_TRACE(inv ? "inverse" : "forward");
                const Floats want = transform(path, r.get(), x, inv);
                const auto run = [&](size_t src_offset, size_t dst_offset, void* buffer) {
                    return inv ? inverse(path, r.get(), x, src_offset, dst_offset, buffer)
                               : forward(path, r.get(), x, src_offset, dst_offset, buffer);
                };
                for (size_t src_offset : {4u, 8u, 12u})
                    for (size_t dst_offset : {0u, 4u, 8u}) ZEL32_EXPECT_SAME_FLOATS(run(src_offset, dst_offset, nullptr), want);
                for (size_t offset : {0u, 4u, 8u}) ZEL32_EXPECT_SAME_FLOATS(in_place(path, r.get(), x, inv, offset), want);
                std::vector<unsigned char> buffer(size_t(r.get()->work_bytes) + 32 + 16, 0x3C);
                for (size_t at : {0u, 4u, 13u}) ZEL32_EXPECT_SAME_FLOATS(run(0, 0, buffer.data() + at), want);
                if (r.get()->work_bytes == 0) {
                    // A buffer the record does not need is left alone.
                    std::vector<unsigned char> spare(256, 0x3C);
                    ZEL32_EXPECT_SAME_FLOATS(run(0, 4, spare.data() + 3), want);
                    EXPECT_EQ(spare, std::vector<unsigned char>(256, 0x3C));
                }
            }
        }
    });
}

// Paths that share their kernels give the same bits: every SIMD path below
// the complex medium route (the straight-line kernels and the SIMD
// recombination); the SSE4.1 and AVX slots everywhere. The generic path
// agrees with them to rounding.
TEST(RealFftTransforms, PathsAgree) {
    for (int order = 0; order <= 14; ++order) {
        SCOPED_TRACE(order);
        const size_t n = size_t(1) << order;
        const Floats x = random_real(n, 23 + order);
        std::map<int, Floats> spectra, signals;
        for_each_path([&](int path) {
            RealRecord r(path, order, SCALE_FORWARD_BY_N);
            ASSERT_EQ(r.status(), STATUS_OK);
            spectra[path] = forward(path, r.get(), x);
            signals[path] = inverse(path, r.get(), x);
        });
        for (const auto& [path, spectrum] : spectra) {
            SCOPED_TRACE(test::path_name(path));
            if (path == PATH_GENERIC) continue;
            if (order <= 6 && spectra.count(PATH_SSE2)) {
                ZEL32_EXPECT_SAME_FLOATS(spectrum, spectra[PATH_SSE2]);
                ZEL32_EXPECT_SAME_FLOATS(signals[path], signals[PATH_SSE2]);
            }
            if (path >= PATH_SSE41 && spectra.count(PATH_SSSE3)) {
                ZEL32_EXPECT_SAME_FLOATS(spectrum, spectra[PATH_SSSE3]);
                ZEL32_EXPECT_SAME_FLOATS(signals[path], signals[PATH_SSSE3]);
            }
            if (spectra.count(PATH_GENERIC)) {
                EXPECT_LE(test::relative_error(spectrum, test::widened(spectra[PATH_GENERIC])), 2 * error_bound(order));
                EXPECT_LE(test::relative_error(signals[path], test::widened(signals[PATH_GENERIC])),
                          2 * error_bound(order));
            }
        }
    }
}

}  // namespace
}  // namespace zel32
