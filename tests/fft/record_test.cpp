// The FFT record: the size query, the initialisation's statuses, scaling
// fields and table placement, on every path's routines.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "fft_support.h"

namespace zel32 {
namespace {

using test::bits_of;
using test::expected_scaling;
using test::for_each_path;
using test::kAllFlags;
using test::kFftRecord;
using test::kHeaderGrowth;

// --- Size query ------------------------------------------------------------

using Sizes = test::RecordSizes;
// A stateless callable shared by the tests below. The hint is its optional last argument, so a
// call that leaves it out uses the default.
constexpr test::QuerySizes<FftSpec> query;

// Checks the closed formulas for the three sizes against the query. Small orders need the header
// alone, while medium ones add a bit-reversal table of n/4 + 1 words and a twiddle room that grows
// with n.
TEST(FftRecordSizes, EveryOrderUpToTheMediumLimit) {
    for_each_path([](int path) {
        const FftTuning& t = test::fft_tuning(path);
        for (int32_t order = 0; order <= t.FFT_MEDIUM_MAX_ORDER; ++order) {
            for (int32_t flag : kAllFlags) {
                SCOPED_TRACE(testing::Message() << "order " << order << " flag " << flag);
                Sizes s;
                ASSERT_EQ(query(path, order, flag, &s), STATUS_OK);
                const int32_t n = 1 << order;
                if (order <= t.FFT_SMALL_MAX_ORDER) {
                    EXPECT_EQ(s.spec, 116 + kHeaderGrowth);
                    EXPECT_EQ(s.init, 0);
                    EXPECT_EQ(s.work, 0);
                    // Leaves before the hint loop, so the hint is tried on orders above the small
                    // limit only.
                    continue;
                }
                // One formula serves both twiddle formats. The bit-reversal words take n + 4 bytes
                // and the larger twiddle room, 2n floats, takes 8n, which gives the 9n; the
                // constant has to cover the header and the alignment gap.
                EXPECT_EQ(s.spec, 9 * n + 192 + kHeaderGrowth);
                // The scratch holds a sine table of n/4 + 1 floats, n + 4 bytes, and the rest
                // leaves room to align it to 32. Order 11 gives 2048 + 64 = 2112.
                EXPECT_EQ(s.init, order <= 10 ? 0 : n + 64);
                // 8n is one complex float per point, and the 32 lets a buffer at any address be
                // aligned. The generic path asks for none at these orders.
                EXPECT_EQ(s.work, path == PATH_GENERIC ? 0 : 8 * n + 32);
                // The hint has no say.
                for (AlgorithmHint hint : {AlgorithmHint(HINT_FAST), AlgorithmHint(HINT_ACCURATE), AlgorithmHint(777)}) {
                    Sizes h;
                    ASSERT_EQ(query(path, order, flag, &h, hint), STATUS_OK);
                    EXPECT_EQ(h.spec, s.spec);
                    EXPECT_EQ(h.init, s.init);
                    EXPECT_EQ(h.work, s.work);
                }
            }
        }
    });
}

// The formulas above with literal results, so that a mistake made in both places would still show:
// n = 64 gives 9 * 64 + 192 = 768 and 8 * 64 + 32 = 544.
TEST(FftRecordSizes, OrderSixOnTheGenericAndSse2Paths) {
    Sizes generic_sizes, sse2_sizes;
    ASSERT_EQ(query(PATH_GENERIC, 6, SCALE_NONE, &generic_sizes), STATUS_OK);
    ASSERT_EQ(query(PATH_SSE2, 6, SCALE_NONE, &sse2_sizes), STATUS_OK);
    EXPECT_EQ(generic_sizes.spec, 768 + kHeaderGrowth);
    EXPECT_EQ(generic_sizes.init, 0);
    EXPECT_EQ(generic_sizes.work, 0);
    EXPECT_EQ(sse2_sizes.spec, 768 + kHeaderGrowth);
    EXPECT_EQ(sse2_sizes.init, 0);
    EXPECT_EQ(sse2_sizes.work, 544);
}

// The order range, then the pointers, then the flag, then N itself; a
// failed query writes nothing.
TEST(FftRecordSizes, StatusesInOrderWithNothingWritten) {
    // Each row is order, flag, which of the three output pointers are null, and the status wanted.
    // Most rows break several rules at once to show which check answers first. Order 30 with a
    // null pointer gives STATUS_NULL_POINTER, so 30 passes the range check and is refused for its
    // N only after the pointers and the flag are accepted.
    const test::SizeStatusCase cases[] = {
        {-1, 3, true, true, true, STATUS_BAD_ORDER},
        {31, 1, false, false, false, STATUS_BAD_ORDER},
        {40, 3, true, true, true, STATUS_BAD_ORDER},
        {INT_MIN, 1, false, false, false, STATUS_BAD_ORDER},
        {6, 3, true, false, false, STATUS_NULL_POINTER},
        {6, 3, false, true, false, STATUS_NULL_POINTER},
        {6, 3, false, false, true, STATUS_NULL_POINTER},
        {30, 1, false, true, false, STATUS_NULL_POINTER},
        {6, 0, false, false, false, STATUS_BAD_SCALING},
        {6, 3, false, false, false, STATUS_BAD_SCALING},
        {0, 16, false, false, false, STATUS_BAD_SCALING},
        {5, -1, false, false, false, STATUS_BAD_SCALING},
        {28, 3, false, false, false, STATUS_BAD_SCALING},  // the flag before N
        {28, 1, false, false, false, STATUS_BAD_ORDER},
        {30, 8, false, false, false, STATUS_BAD_ORDER},
    };
    test::expect_size_statuses<FftSpec>(cases);
}

// --- Initialisation --------------------------------------------------------

using Block = test::CanaryBlock;

// The header's 32-bit fields and pointers, read as the words they are.
bool pointers_null_from(const FftSpec* s, int first) {
    // Bitrev_table and twiddles are left out because medium records set them. The order of the
    // list matters, since first skips entries from the front: 0 checks all of them, 2 passes over
    // the two combine tables.
    const float* const* p[] = {&s->combine_twiddles, &s->combine_twiddles_outer, &s->forward_recombine_table,
                               &s->inverse_recombine_table, &s->column_twiddles[0], &s->column_twiddles[1],
                               &s->column_twiddles[2], &s->split_twiddles[0], &s->split_twiddles[1],
                               &s->split_twiddles[2]};
    // The bound must match the length of the list above.
    for (int i = first; i < 10; ++i)
        if (*p[i] != nullptr) return false;
    return true;
}

TEST(FftRecordInit, StatusesInOrderLeaveOutAlone) { test::expect_init_statuses_in_order<FftSpec>(); }

// A rejected flag leaves a cleared header with id 0 (order and hint set),
// and *out alone.
TEST(FftRecordInit, RejectedFlagLeavesADeadClearedHeader) { test::expect_rejected_flags_leave_dead_headers<FftSpec>(6); }

// Orders above 10 build their sine table in the scratch; without one the
// call fails, and the block it wrote never carries a live id.
TEST(FftRecordInit, MissingScratchFailsWithoutALiveId) {
    // Starts at 11, the first order whose query reports a scratch size other than 0.
    for_each_path([](int path) {
        const FftTuning& t = test::fft_tuning(path);
        for (int32_t order = 11; order <= t.FFT_MEDIUM_MAX_ORDER; ++order) {
            SCOPED_TRACE(order);
            Sizes s;
            ASSERT_EQ(query(path, order, SCALE_NONE, &s), STATUS_OK);
            EXPECT_EQ(s.init, (1 << order) + 64);
            test::expect_init_without_scratch_fails<FftSpec>(path, order, s);
        }
    });
}

TEST(FftRecordInit, ScalingFieldsForEveryOrderAndFlag) {
    // Two literals pin the helper that supplies expected factors: 1/sqrt(8) for order 3 and 1/64
    // for order 6.
    EXPECT_EQ(expected_scaling(SCALE_BY_SQRT_N, 3).factor_bits, bits_of(0.35355338f));
    EXPECT_EQ(expected_scaling(SCALE_FORWARD_BY_N, 6).factor_bits, bits_of(0.015625f));
    for_each_path([](int path) {
        const FftTuning& t = test::fft_tuning(path);
        for (int32_t order = 0; order <= t.FFT_MEDIUM_MAX_ORDER; ++order) {
            for (int32_t flag : kAllFlags) {
                SCOPED_TRACE(testing::Message() << "order " << order << " flag " << flag);
                const test::HeldRecord r(path, order, flag);
                ASSERT_EQ(r.status, STATUS_OK);
                test::expect_scaling_fields(r.spec, flag, order);
            }
        }
    });
}

// The tables of a record: the path's bit-reversal format directly behind
// the header, its twiddle format at the next multiple of 32, from the fixed
// sine table up to order 10 and from the record's own above.
void expect_tables(int path, const FftSpec* s, int32_t order, const unsigned char* memory_end) {
    // Rebuilds each table in local memory with the library's own builders and compares bytes. This
    // shows that the record used the right builder and source table and put the result in the
    // right place, not that the builders' values are correct.
    const FftTuning& t = test::fft_tuning(path);
    const size_t n = size_t(1) << order;
    const unsigned char* record = reinterpret_cast<const unsigned char*>(s);
    ASSERT_EQ(reinterpret_cast<const unsigned char*>(s->bitrev_table), record + FFT_SPEC_HEADER_BYTES);
    // The 8 extra words are 32 bytes, enough for align_up_32 to move the start without the table
    // running past the end.
    std::vector<int32_t> bitrev(n / 4 + 1 + 8);
    int32_t* bitrev_at = static_cast<int32_t*>(align_up_32(bitrev.data()));
    if (t.BITREV_FORMAT == kBitrevPairList) build_bitrev_pairs(order, bitrev_at);
    else build_bitrev_index(order, bitrev_at);
    EXPECT_EQ(std::memcmp(s->bitrev_table, bitrev_at, (n / 4 + 1) * 4), 0);
    // The address itself is rounded up, not the offset in the record, so the gap before the
    // twiddles changes with where the block lies. For order 6 the table before it is 17 words, 68
    // bytes.
    EXPECT_EQ(static_cast<void*>(s->twiddles), align_up_32(s->bitrev_table + n / 4 + 1));

    // Declared outside the branch because sine_at may point into it until the twiddles are built.
    std::vector<float> sine(n / 4 + 1 + 8);
    const float* sine_at = FFT_SINE_TABLE_1024;
    // The table's order travels with the pointer, since a smaller record reads the fixed table,
    // whose order is larger than its own.
    int32_t sine_order = FFT_SINE_TABLE_1024_ORDER;
    if (order > FFT_SINE_TABLE_1024_ORDER) {
        float* built = static_cast<float*>(align_up_32(sine.data()));
        build_sine_table(order, built);
        sine_at = built;
        sine_order = order;
    }
    // In floats: for n = 64 the triples take 6 * 17 = 102 and the other format has room for 128.
    const size_t room = t.TWIDDLE_FORMAT == kTwiddleTriples ? 6 * (n / 4 + 1) : 2 * n;
    std::vector<float> twiddles(room + 8);
    float* twiddles_at = static_cast<float*>(align_up_32(twiddles.data()));
    kFftRecord[path].twiddles(order, sine_at, sine_order, twiddles_at);
    // Triples are compared over their whole room, the other format only over the length
    // blocks4_length gives, so floats behind that are not checked.
    const size_t filled =
        t.TWIDDLE_FORMAT == kTwiddleTriples ? room : test::blocks4_length(order, t.ODD_RADIX2_LAST);
    EXPECT_EQ(std::memcmp(s->twiddles, twiddles_at, filled * 4), 0);
    // The twiddle room ends inside the block.
    EXPECT_LE(reinterpret_cast<const unsigned char*>(s->twiddles + room), memory_end);
}

TEST(FftRecordInit, RecordsAtEveryOffsetKeepTheirTablesInside) {
    for_each_path([](int path) {
        const FftTuning& t = test::fft_tuning(path);
        for (int32_t order = 0; order <= t.FFT_MEDIUM_MAX_ORDER; ++order) {
            for (size_t offset : test::placement_offsets(order, 11)) {
                SCOPED_TRACE(testing::Message() << "order " << order << " offset " << offset);
                // Rotates the flags over orders and offsets instead of adding another loop: order
                // 6 at offset 4 takes entry 10 % 4 = 2.
                const int32_t flag = kAllFlags[(order + offset) % 4];
                // A failed ASSERT in expect_tables returns from that function only; this macro
                // passes the failure on and ends the loops for the path.
                ASSERT_NO_FATAL_FAILURE(test::check_placed_record<FftSpec>(
                    path, order, flag, offset, [&](const FftSpec* out, const unsigned char* memory_end) {
                        // Holds for small and medium records alike, so it comes before the split
                        // by order.
                        EXPECT_TRUE(pointers_null_from(out, 0));
                        if (order <= t.FFT_SMALL_MAX_ORDER) {
                            EXPECT_EQ(out->bitrev_table, nullptr);
                            EXPECT_EQ(out->twiddles, nullptr);
                            EXPECT_EQ(out->work_bytes, 0);
                            return;
                        }
                        // A plain multiple of the point count: the 32 spare bytes that the query
                        // adds to the work size are not part of this field.
                        EXPECT_EQ(out->work_bytes, t.MEDIUM_WORK_BYTES_PER_POINT << order);
                        expect_tables(path, out, order, memory_end);
                    }));
            }
        }
    });
}

// With N = 1 the factor is 1/sqrt(1) = 1, yet both scale fields stay set: they follow the flag and
// not the value of the factor.
TEST(FftRecordInit, OrderZeroWithSquareRootScaling) {
    for_each_path([](int path) {
        Sizes s;
        ASSERT_EQ(query(path, 0, SCALE_BY_SQRT_N, &s), STATUS_OK);
        EXPECT_EQ(s.spec, FFT_SMALL_SPEC_BYTES);
        Block memory(size_t(s.spec), 12);
        FftSpec* out = nullptr;
        // Null scratch is accepted here because the order is not above 10 and no sine table has to
        // be built.
        ASSERT_EQ(kFftRecord[path].init(&out, 0, SCALE_BY_SQRT_N, HINT_NONE, memory.get(), nullptr), STATUS_OK);
        EXPECT_EQ(out->id, FFT_SPEC_ID);
        EXPECT_EQ(out->scale_forward, 1);
        EXPECT_EQ(out->scale_inverse, 1);
        EXPECT_EQ(out->scale_factor, 1.0f);
        EXPECT_EQ(out->work_bytes, 0);
        EXPECT_EQ(out->bitrev_table, nullptr);
        // The initialisation must keep within the size that the query reported.
        EXPECT_TRUE(memory.outside_intact());
    });
}

}  // namespace
}  // namespace zel32
