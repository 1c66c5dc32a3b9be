// Orders 11 to 23 on every SIMD path through the dispatch table: the medium
// route up to each path's limit and the large-order driver above it. The
// results are checked against a double-precision FFT, by round trips with
// every scaling flag and by Parseval's identity; every placement (in place,
// out of place, a destination 8 bytes past a 16-byte boundary, with and
// without a caller's buffer) gives the same bits, the source stays as it
// was, and the SSE4.1 and AVX slots agree bit for bit. Each branch of the
// driver's bit reversal runs at the orders the tuning rows give it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "dft_check.h"
#include "fft_reference.h"
#include "fft/fft.h"
#include "fft_support.h"
#include "support/paths.h"

namespace zel32 {
namespace {

using test::CallerBuffer;
using test::ComplexVector;
using test::PlacedComplex;
using test::table;
using Record = test::CreatedRecord;

constexpr int kFirstOrder = 11;
constexpr int kLastOrder = 23;

std::string where(int order, int flag) { return "order " + std::to_string(order) + " flag " + std::to_string(flag); }

// The error of a single-precision FFT grows with the number of stages.
double bound(int order) { return 2.0 * order * std::ldexp(1.0, -24); }

template <typename Body>
void for_each_order(Body&& body) {
    for (int order = kFirstOrder; order <= kLastOrder; ++order) {
        SCOPED_TRACE("order " + std::to_string(order));
        body(order, size_t(1) << order);
    }
}

std::vector<ComplexDouble> widened(const ComplexVector& x, double gain) {
    std::vector<ComplexDouble> out(x.size());
    for (size_t i = 0; i < x.size(); ++i) out[i] = {double(x[i].re) * gain, double(x[i].im) * gain};
    return out;
}

double energy(const ComplexVector& x) {
    double sum = 0;
    for (const ComplexFloat& v : x) sum += double(v.re) * v.re + double(v.im) * v.im;
    return sum;
}

// The forward transform out of place and the inverse in place against the
// double-precision FFT of the same input; the forward result keeps
// Parseval's identity, sum |X|^2 = N sum |x|^2.
TEST(LargeRoute, MatchesTheDoubleReference) {
    for_each_order([](int order, size_t n) {
        const ComplexVector x = test::random_complex(int(n), uint32_t(order * 11));
        const std::vector<ComplexDouble> spectrum = test::fft_double(x, false);
        const std::vector<ComplexDouble> inverse = test::fft_double(x, true);
        test::for_each_simd_path([&](int path) {
            Record record(path, order, SCALE_NONE);
            ASSERT_EQ(record.status(), STATUS_OK);
            PlacedComplex src(x, 0), dst(n, 0);
            ASSERT_EQ(table().fft_forward[path](src.get(), dst.get(), record.get(), nullptr), STATUS_OK);
            const ComplexVector got = dst.values();
            EXPECT_LT(test::relative_l2_error(got, spectrum), bound(order));
            EXPECT_NEAR(energy(got) / (double(n) * energy(x)), 1.0, bound(order));
            ASSERT_EQ(table().fft_inverse_inplace[path](src.get(), record.get(), nullptr), STATUS_OK);
            EXPECT_LT(test::relative_l2_error(src.values(), inverse), bound(order));
        });
    });
}

// Forward then inverse returns the input, N times the input without
// scaling, with every flag; a scaled direction gives the unscaled result
// times the factor within rounding.
TEST(LargeRoute, RoundTripsWithEveryFlag) {
    for_each_order([](int order, size_t n) {
        const ComplexVector x = test::random_complex(int(n), uint32_t(order * 13 + 1));
        test::for_each_simd_path([&](int path) {
            for (int flag : test::kAllFlags) {
                SCOPED_TRACE(where(order, flag));
                Record record(path, order, flag);
                ASSERT_EQ(record.status(), STATUS_OK);
                CallerBuffer buffer(record.get());
                PlacedComplex data(x, 8);
                ASSERT_EQ(table().fft_forward[path](data.get(), data.get(), record.get(), buffer.get()), STATUS_OK);
                const double forward_gain = flag == SCALE_FORWARD_BY_N ? 1.0 / double(n)
                                            : flag == SCALE_BY_SQRT_N  ? 1.0 / std::sqrt(double(n))
                                                                       : 1.0;
                EXPECT_NEAR(energy(data.values()) / (double(n) * energy(x)), forward_gain * forward_gain,
                            forward_gain * forward_gain * bound(order));
                ASSERT_EQ(table().fft_inverse_inplace[path](data.get(), record.get(), buffer.get()), STATUS_OK);
                const double gain = flag == SCALE_NONE ? double(n) : 1.0;
                EXPECT_LT(test::relative_l2_error(data.values(), widened(x, gain)), 2 * bound(order));
                EXPECT_TRUE(data.margins_intact());
            }
        });
    });
}

// The branch of the whole-array bit reversal that an out-of-place large
// transform of an order takes on a path (in place always permutes dst).
enum class Reversal { medium_route, blocks, tiles_gathered, copy_then_tiles };

Reversal out_of_place_reversal(int path, int order) {
    const FftTuning& t = test::fft_tuning(path);
    if (order <= t.FFT_MEDIUM_MAX_ORDER) return Reversal::medium_route;
    if (order < t.FFT_TILE_MIN_ORDER) return Reversal::blocks;
    if (order < t.copy_first_order) return Reversal::tiles_gathered;
    return Reversal::copy_then_tiles;
}

// The inverse body of each path, which i040 runs in place; called here out
// of place too.
using InverseBody = Status (*)(const ComplexFloat*, ComplexFloat*, const FftSpec*, void*);
const InverseBody kInverseBody[kPathCount] = {generic::fft_inverse, sse2::fft_inverse, sse3::fft_inverse,
                                             ssse3::fft_inverse,   sse41::fft_inverse, avx::fft_inverse};

// Out of place from a source 8 bytes past a 16-byte boundary, into an
// aligned and an unaligned destination, with and without a caller's
// buffer; in place, aligned and not; forward and inverse: all the same
// bits, the source untouched, nothing written outside the arrays.
TEST(LargeRoute, EveryPlacementGivesTheSameBits) {
    std::set<std::pair<int, Reversal>> seen;
    for_each_order([&](int order, size_t n) {
        const ComplexVector x = test::random_complex(int(n), uint32_t(order * 17 + 2));
        test::for_each_simd_path([&](int path) {
            seen.insert({path, out_of_place_reversal(path, order)});
            Record record(path, order, SCALE_BY_SQRT_N);
            ASSERT_EQ(record.status(), STATUS_OK);
            const FftSpec* spec = record.get();
            CallerBuffer buffer(spec);
            for (int inverse = 0; inverse < 2; ++inverse) {
                SCOPED_TRACE(inverse ? "inverse" : "forward");
                const auto run = [&](const ComplexFloat* src, ComplexFloat* dst, void* work) {
                    return inverse ? kInverseBody[path](src, dst, spec, work)
                                   : table().fft_forward[path](src, dst, spec, work);
                };
                PlacedComplex in_place(x, 0);
                if (inverse) ASSERT_EQ(table().fft_inverse_inplace[path](in_place.get(), spec, buffer.get()), STATUS_OK);
                else ASSERT_EQ(run(in_place.get(), in_place.get(), buffer.get()), STATUS_OK);
                const ComplexVector want = in_place.values();

                PlacedComplex in_place_offset(x, 8);
                ASSERT_EQ(run(in_place_offset.get(), in_place_offset.get(), nullptr), STATUS_OK);
                ZEL32_EXPECT_SAME_BITS(in_place_offset.values(), want);
                EXPECT_TRUE(in_place.margins_intact() && in_place_offset.margins_intact());

                PlacedComplex src(x, 8);
                for (size_t dst_offset : {size_t(0), size_t(8)}) {
                    for (bool caller_buffer : {true, false}) {
                        SCOPED_TRACE("dst offset " + std::to_string(dst_offset) +
                                     (caller_buffer ? " caller's buffer" : " own buffer"));
                        PlacedComplex dst(n, dst_offset);
                        ASSERT_EQ(run(src.get(), dst.get(), caller_buffer ? buffer.get() : nullptr), STATUS_OK);
                        ZEL32_EXPECT_SAME_BITS(dst.values(), want);
                        EXPECT_TRUE(dst.margins_intact());
                    }
                }
                ZEL32_EXPECT_SAME_BITS(src.values(), x);
                EXPECT_TRUE(src.margins_intact());
            }
        });
    });

    // Every branch of the bit reversal ran on every path that has it: the
    // blocks just above the medium limit (below the tile order), tiles
    // gathered from the source between the tile order and the copy-first
    // order, the copy first from there on (in place, every tiled order
    // exchanges tiles in dst).
    test::for_each_simd_path([&](int path) {
        const FftTuning& t = test::fft_tuning(path);
        EXPECT_TRUE(seen.count({path, Reversal::copy_then_tiles}));
        EXPECT_EQ(seen.count({path, Reversal::blocks}), t.FFT_MEDIUM_MAX_ORDER + 1 < t.FFT_TILE_MIN_ORDER ? 1u : 0u);
        EXPECT_EQ(seen.count({path, Reversal::tiles_gathered}), t.FFT_TILE_MIN_ORDER < t.copy_first_order ? 1u : 0u);
        EXPECT_LE(t.copy_first_order, kLastOrder);
    });
    // The paths' rows as the decomposition was tuned: the SSE3 path copies
    // first from its tile order on, the others gather two orders.
    EXPECT_EQ(test::fft_tuning(PATH_SSE3).copy_first_order, test::fft_tuning(PATH_SSE3).FFT_TILE_MIN_ORDER);
    for (int path : {PATH_SSE2, PATH_SSSE3, PATH_SSE41, PATH_AVX})
        EXPECT_EQ(test::fft_tuning(path).copy_first_order, test::fft_tuning(path).FFT_TILE_MIN_ORDER + 2);
}

// The SSE4.1 and AVX slots give the same bits at every order and flag.
TEST(LargeRoute, SseFourOneAndAvxSlotsAgreeBitwise) {
    bool ran = false;
    for_each_order([&](int order, size_t n) {
        const ComplexVector x = test::random_complex(int(n), uint32_t(order * 19 + 3));
        test::for_each_simd_path([&](int path) {
            if (path != PATH_SSE41) return;
            ran = true;
            for (int flag : {SCALE_NONE, SCALE_FORWARD_BY_N}) {
                SCOPED_TRACE(where(order, flag));
                ComplexVector results[2];
                for (int slot : {PATH_SSE41, PATH_AVX}) {
                    Record record(slot, order, flag);
                    ASSERT_EQ(record.status(), STATUS_OK);
                    PlacedComplex src(x, 0), dst(n, 0);
                    ASSERT_EQ(table().fft_forward[slot](src.get(), dst.get(), record.get(), nullptr), STATUS_OK);
                    ASSERT_EQ(table().fft_inverse_inplace[slot](dst.get(), record.get(), nullptr), STATUS_OK);
                    results[slot - PATH_SSE41] = dst.values();
                }
                ZEL32_EXPECT_SAME_BITS(results[0], results[1]);
            }
        });
    });
    if (!ran) GTEST_SKIP() << "no SSE4.1 on this processor";
}

}  // namespace
}  // namespace zel32
