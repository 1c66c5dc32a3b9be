// Orders 11 to 23 on every SIMD path through the dispatch table: every
// placement (in place, out of place, a destination 8 bytes past a 16-byte
// boundary, with and without a caller's buffer) gives the same bits, the
// source stays as it was, and the SSE4.1 and AVX slots agree bit for bit.
// Each branch of the large driver's bit reversal runs at the orders the
// tuning rows give it.
//
// The arrays of one order are allocated once and refilled for every path
// and flag: at these sizes fresh pages would cost more than the transforms.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "dft_check.h"
#include "fft/fft.h"
#include "fft_support.h"
#include "large_route_support.h"
#include "support/paths.h"

namespace zel32 {
namespace {

using test::CallerBuffer;
using test::ComplexVector;
using test::PlacedComplex;
using test::expect_same_bits;
using test::for_each_order;
using test::table;
using test::where;
using Record = test::CreatedRecord;

// The branch of the whole-array bit reversal that an out-of-place large
// transform of an order takes on a path (in place always permutes dst).
enum class Reversal { medium_route, blocks, tiles_gathered, copy_then_tiles };

Reversal out_of_place_reversal(int path, int order) {
    const FftTuning& t = test::fft_tuning(path);
    if (order <= t.FFT_MEDIUM_MAX_ORDER) return Reversal::medium_route;
    if (order < t.FFT_TILE_MIN_ORDER) return Reversal::blocks;
    if (order < t.COPY_FIRST_ORDER) return Reversal::tiles_gathered;
    return Reversal::copy_then_tiles;
}

// The inverse body of each path, which i040 runs in place; called here out
// of place too.
using InverseBody = Status (*)(const ComplexFloat*, ComplexFloat*, const FftSpec*, void*);
const InverseBody kInverseBody[kPathCount] = {generic::fft_inverse, sse2::fft_inverse, sse3::fft_inverse,
                                             ssse3::fft_inverse,   sse41::fft_inverse, avx::fft_inverse};

// Out of place from a source 8 bytes past a 16-byte boundary, into an
// aligned destination and one 8 bytes past a 16-byte boundary, with and
// without a caller's buffer, and into one 4 bytes past; in place, aligned
// and not; forward and inverse: all the same bits, the source untouched,
// nothing written outside the arrays.
TEST(LargeRoute, EveryPlacementGivesTheSameBits) {
    std::set<std::pair<int, Reversal>> seen;
    for_each_order([&](int order, size_t n) {
        const ComplexVector x = test::random_complex(int(n), uint32_t(order * 17 + 2));
        PlacedComplex src(x, 8), aligned(n, 0), offset(n, 8), float_aligned(n, 4);
        ComplexVector want(n);
        test::for_each_simd_path([&](int path) {
            seen.insert({path, out_of_place_reversal(path, order)});
            Record record(path, order, SCALE_BY_SQRT_N);
            ASSERT_EQ(record.status(), STATUS_OK);
            const FftSpec* spec = record.get();
            CallerBuffer buffer(spec);
            for (int inverse = 0; inverse < 2; ++inverse) {
                SCOPED_TRACE(inverse ? "inverse" : "forward");
                const auto run = [&](const ComplexFloat* from, ComplexFloat* to, void* work) {
                    return inverse ? kInverseBody[path](from, to, spec, work)
                                   : table().fft_forward[path](from, to, spec, work);
                };
                aligned.load(x);
                if (inverse) ASSERT_EQ(table().fft_inverse_inplace[path](aligned.get(), spec, buffer.get()), STATUS_OK);
                else ASSERT_EQ(run(aligned.get(), aligned.get(), buffer.get()), STATUS_OK);
                std::memcpy(want.data(), aligned.get(), n * sizeof(ComplexFloat));

                offset.load(x);
                ASSERT_EQ(run(offset.get(), offset.get(), nullptr), STATUS_OK);
                expect_same_bits(offset.get(), want);
                for (bool caller_buffer : {true, false}) {
                    for (PlacedComplex* dst : {&aligned, &offset}) {
                        SCOPED_TRACE(std::string(dst == &aligned ? "aligned dst" : "dst 8 bytes past 16") +
                                     (caller_buffer ? ", caller's buffer" : ", own buffer"));
                        ASSERT_EQ(run(src.get(), dst->get(), caller_buffer ? buffer.get() : nullptr), STATUS_OK);
                        expect_same_bits(dst->get(), want);
                    }
                }
                // Elements need only their floats' alignment.
                ASSERT_EQ(run(src.get(), float_aligned.get(), buffer.get()), STATUS_OK);
                expect_same_bits(float_aligned.get(), want);
                expect_same_bits(src.get(), x);
                EXPECT_TRUE(src.margins_intact() && aligned.margins_intact() && offset.margins_intact() &&
                            float_aligned.margins_intact());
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
        EXPECT_EQ(seen.count({path, Reversal::tiles_gathered}), t.FFT_TILE_MIN_ORDER < t.COPY_FIRST_ORDER ? 1u : 0u);
        EXPECT_LE(t.COPY_FIRST_ORDER, test::kLastOrder);
    });
    // The paths' rows as the decomposition was tuned: the SSE3 path copies
    // first from its tile order on, the others gather two orders.
    EXPECT_EQ(test::fft_tuning(PATH_SSE3).COPY_FIRST_ORDER, test::fft_tuning(PATH_SSE3).FFT_TILE_MIN_ORDER);
    for (int path : {PATH_SSE2, PATH_SSSE3, PATH_SSE41, PATH_AVX})
        EXPECT_EQ(test::fft_tuning(path).COPY_FIRST_ORDER, test::fft_tuning(path).FFT_TILE_MIN_ORDER + 2);
}

// The SSE4.1 and AVX slots give the same bits at every order, scaled and
// not, forward and inverse.
TEST(LargeRoute, SseFourOneAndAvxSlotsAgreeBitwise) {
    bool ran = false;
    for_each_order([&](int order, size_t n) {
        const ComplexVector x = test::random_complex(int(n), uint32_t(order * 19 + 3));
        PlacedComplex src(x, 0), dst(n, 0);
        ComplexVector first(n);
        test::for_each_simd_path([&](int path) {
            if (path != PATH_SSE41) return;
            ran = true;
            for (int flag : {SCALE_NONE, SCALE_FORWARD_BY_N}) {
                SCOPED_TRACE(where(order, flag));
                for (int slot : {PATH_SSE41, PATH_AVX}) {
                    Record record(slot, order, flag);
                    ASSERT_EQ(record.status(), STATUS_OK);
                    ASSERT_EQ(table().fft_forward[slot](src.get(), dst.get(), record.get(), nullptr), STATUS_OK);
                    ASSERT_EQ(table().fft_inverse_inplace[slot](dst.get(), record.get(), nullptr), STATUS_OK);
                    if (slot == PATH_SSE41) std::memcpy(first.data(), dst.get(), n * sizeof(ComplexFloat));
                    else expect_same_bits(dst.get(), first);
                }
            }
        });
    });
    if (!ran) GTEST_SKIP() << "no SSE4.1 on this processor";
}

}  // namespace
}  // namespace zel32
