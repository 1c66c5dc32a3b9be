// The real FFT record: the size query, the initialisation's statuses,
// scaling fields, table placement and contents, and the recombination table
// builders, on every path's routines.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <vector>

#include "fft/real/real_tables.h"
#include "real_support.h"
#include "support/fpu.h"

namespace zel32 {
namespace {

using test::bits_of;
using test::CanaryBlock;
using test::expected_scaling;
using test::for_each_path;
using test::kAllFlags;
using test::kHeaderGrowth;
using test::kRealRecord;
using test::RecordSine;

using Sizes = test::RecordSizes;
constexpr test::QuerySizes<RealFftSpec> query;

int small_max(int path) { return test::real_tuning(path).REAL_FFT_SMALL_MAX_ORDER; }
const FftTuning& fft_row(int path) { return test::fft_tuning(path); }
bool simd(int path) { return path != PATH_GENERIC; }

// --- Size query ------------------------------------------------------------

// The header alone up to the small limit; above it the recombination tables
// (4N bytes) and, from half-length order 6, the complex part: in the medium
// form 8M + 32 of twiddle room and M + 32 of bit-reversal room, in any form
// what the path's complex record of order c holds beside its own fixed part.
// The sine table of an order above 10 (N + 32 and its slack) and the complex
// part's own builders' scratch; the complex transform's work buffer.
TEST(RealFftRecordSizes, EveryOrder) {
    for_each_path([](int path) {
        for (int32_t order = 0; order <= 27; ++order) {
            for (int32_t flag : kAllFlags) {
                SCOPED_TRACE(testing::Message() << "order " << order << " flag " << flag);
                Sizes s;
                ASSERT_EQ(query(path, order, flag, &s), STATUS_OK);
                const int32_t n = 1 << order, m = n / 2, c = order - 1;
                if (order <= small_max(path)) {
                    EXPECT_EQ(s.spec, 116 + kHeaderGrowth);
                    EXPECT_EQ(s.init, 0);
                    EXPECT_EQ(s.work, 0);
                    continue;
                }
                Sizes complex = {0, 0, 0};
                if (c > 5) {
                    ASSERT_EQ(test::kFftRecord[path].sizes(c, flag, HINT_NONE, &complex.spec, &complex.init,
                                                           &complex.work),
                              STATUS_OK);
                    complex.spec -= FFT_SPEC_FIXED_BYTES;
                    if (c > 10) complex.init -= m + 64;  // the complex record's own sine table
                }
                EXPECT_EQ(s.spec, 4 * n + REAL_FFT_FIXED_BYTES + complex.spec);
                EXPECT_EQ(s.init, order <= 10 ? 0 : n + 64 + complex.init);
                EXPECT_EQ(s.work, complex.work);
                if (c > 5 && c <= fft_row(path).FFT_MEDIUM_MAX_ORDER) {
                    EXPECT_EQ(s.spec, 4 * n + REAL_FFT_FIXED_BYTES + 9 * m + 64);
                    EXPECT_EQ(s.init, order <= 10 ? 0 : n + 64);
                    EXPECT_EQ(s.work, simd(path) ? 8 * m + 32 : 0);
                }
                for (AlgorithmHint hint : {AlgorithmHint(HINT_FAST), AlgorithmHint(HINT_ACCURATE), AlgorithmHint(-3)}) {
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

// Orders 5 and 6 (recombination tables alone), 8 (the SIMD paths' first
// work buffers of 1056 bytes) and, on the generic path, 11 (the sine table
// of order 11 in the scratch, no work buffer yet).
TEST(RealFftRecordSizes, BoundaryOrders) {
    for_each_path([](int path) {
        Sizes s5, s6, s8;
        ASSERT_EQ(query(path, 5, SCALE_NONE, &s5), STATUS_OK);
        ASSERT_EQ(query(path, 6, SCALE_NONE, &s6), STATUS_OK);
        ASSERT_EQ(query(path, 8, SCALE_NONE, &s8), STATUS_OK);
        EXPECT_EQ(s5.spec, simd(path) ? 128 + REAL_FFT_FIXED_BYTES : 116 + kHeaderGrowth);
        EXPECT_EQ(s6.spec, 256 + REAL_FFT_FIXED_BYTES);
        if (sizeof(void*) == 4) {
            EXPECT_EQ(s6.spec, 384);
        }
        EXPECT_EQ(s6.init, 0);
        EXPECT_EQ(s6.work, 0);
        EXPECT_EQ(s8.work, simd(path) ? 1056 : 0);
        EXPECT_EQ(s8.init, 0);
    });
    Sizes s11;
    ASSERT_EQ(query(PATH_GENERIC, 11, SCALE_NONE, &s11), STATUS_OK);
    EXPECT_EQ(s11.init, ((4 * 512 + 35) & ~31) + 32);
    EXPECT_EQ(s11.work, 0);
}

// The order range, the outputs, the flag, then N; nothing written on a
// failure.
TEST(RealFftRecordSizes, StatusesInOrderWithNothingWritten) {
    const test::SizeStatusCase cases[] = {
        {-1, 3, true, true, true, STATUS_BAD_ORDER},
        {31, 3, false, false, false, STATUS_BAD_ORDER},
        {INT_MIN, 1, false, false, false, STATUS_BAD_ORDER},
        {INT_MAX, 1, true, false, false, STATUS_BAD_ORDER},
        {7, 3, true, false, false, STATUS_NULL_POINTER},
        {7, 3, false, true, false, STATUS_NULL_POINTER},
        {7, 3, false, false, true, STATUS_NULL_POINTER},
        {30, 1, false, false, true, STATUS_NULL_POINTER},
        {7, 0, false, false, false, STATUS_BAD_SCALING},
        {0, 3, false, false, false, STATUS_BAD_SCALING},
        {2, 16, false, false, false, STATUS_BAD_SCALING},
        {29, 3, false, false, false, STATUS_BAD_SCALING},  // the flag before N
        {28, 1, false, false, false, STATUS_BAD_ORDER},
        {29, 4, false, false, false, STATUS_BAD_ORDER},
        {30, 8, false, false, false, STATUS_BAD_ORDER},
    };
    test::expect_size_statuses<RealFftSpec>(cases);
}

// --- Initialisation --------------------------------------------------------

TEST(RealFftRecordInit, StatusesInOrderLeaveHolderAlone) { test::expect_init_statuses_in_order<RealFftSpec>(); }

// A rejected flag leaves a cleared header with id 0 and the order and hint
// written; the holder is not written.
TEST(RealFftRecordInit, RejectedFlagLeavesADeadClearedHeader) {
    test::expect_rejected_flags_leave_dead_headers<RealFftSpec>(7);
}

// Orders above 10 build their sine table in the scratch; without one the
// call fails, and the block never carries a live id.
TEST(RealFftRecordInit, MissingScratchFailsWithoutALiveId) {
    for_each_path([](int path) {
        for (int32_t order = 11; order <= 16; ++order) {
            SCOPED_TRACE(order);
            Sizes s;
            ASSERT_EQ(query(path, order, SCALE_NONE, &s), STATUS_OK);
            test::expect_init_without_scratch_fails<RealFftSpec>(path, order, s);
        }
    });
}

TEST(RealFftRecordInit, ScalingOfTheRealLength) {
    EXPECT_EQ(expected_scaling(SCALE_BY_SQRT_N, 8).factor_bits, bits_of(0.0625f));
    EXPECT_EQ(expected_scaling(SCALE_BY_SQRT_N, 7).factor_bits, bits_of(0.088388346f));
    for_each_path([](int path) {
        for (int32_t order = 0; order <= test::kRealDefaultMaxOrder; ++order) {
            for (int32_t flag : kAllFlags) {
                SCOPED_TRACE(testing::Message() << "order " << order << " flag " << flag);
                const test::HeldRealRecord r(path, order, flag);
                ASSERT_EQ(r.status, STATUS_OK);
                test::expect_scaling_fields(r.spec, flag, order);
            }
        }
    });
}

// --- Table contents --------------------------------------------------------

// The values of bin k from the sine table a record of the order reads: 0.5
// cos and 0.5 - 0.5 sin formed in double and rounded once, cos, and the
// negated sine (a sign flip in the pairs, 0 - sin in the groups).
struct BinValues {
    float b, a, c, s;
};

BinValues bin_values(const RecordSine& sine, int32_t order, uint32_t k, bool pairs) {
    const uint32_t stride = 1u << (sine.order() - order), quarter = (1u << order) / 4;
    const float sin_k = sine.table()[stride * k], cos_k = sine.table()[stride * (quarter - k)];
    const float minus_sin = pairs ? test::float_of(bits_of(sin_k) ^ 0x80000000u) : 0.0f - sin_k;
    return {float(0.5 * double(cos_k)), float(0.5 - 0.5 * double(sin_k)), cos_k, minus_sin};
}

// Both tables of a record against the values above in the path's layout,
// bit for bit.
void expect_recombination_tables(int path, const RealFftSpec* s, int32_t order) {
    const RecordSine sine(order);
    const uint32_t n = 1u << order;
    const bool pairs = test::real_tuning(path).RECOMBINE_LAYOUT == kRecombinePairs;
    const float* f = s->forward_recombine_table;
    const float* i = s->inverse_recombine_table;
    ASSERT_EQ(reinterpret_cast<uintptr_t>(f) % 32, 0u);
    ASSERT_EQ(static_cast<const void*>(i), static_cast<const void*>(f + n / 2));
    if (pairs) {
        for (uint32_t k = 0; k < n / 4; ++k) {
            const BinValues v = bin_values(sine, order, k, true);
            ASSERT_EQ(bits_of(f[2 * k]), bits_of(v.b)) << k;
            ASSERT_EQ(bits_of(f[2 * k + 1]), bits_of(v.a)) << k;
            ASSERT_EQ(bits_of(i[2 * k]), bits_of(v.c)) << k;
            ASSERT_EQ(bits_of(i[2 * k + 1]), bits_of(v.s)) << k;
        }
        return;
    }
    static constexpr uint32_t kLaneBin[4] = {2, 1, 4, 3};
    for (uint32_t m = 0; m < n / 16; ++m) {
        for (uint32_t lane = 0; lane < 4; ++lane) {
            const uint32_t k = 4 * m + kLaneBin[lane];
            const BinValues v = bin_values(sine, order, k, false);
            ASSERT_EQ(bits_of(f[8 * m + lane]), bits_of(v.b)) << k;
            ASSERT_EQ(bits_of(f[8 * m + 4 + lane]), bits_of(v.a)) << k;
            ASSERT_EQ(bits_of(i[8 * m + lane]), bits_of(v.c)) << k;
            ASSERT_EQ(bits_of(i[8 * m + 4 + lane]), bits_of(v.s)) << k;
        }
    }
}

// The complex-table pointers of a header, as offsets from the record (-1:
// null).
std::vector<ptrdiff_t> table_offsets(const FftSpec* s) {
    const unsigned char* base = reinterpret_cast<const unsigned char*>(s);
    const void* pointers[] = {s->bitrev_table,     s->twiddles,          s->combine_twiddles,  s->combine_twiddles_outer,
                              s->column_twiddles[0], s->column_twiddles[1], s->column_twiddles[2], s->split_twiddles[0],
                              s->split_twiddles[1],  s->split_twiddles[2]};
    std::vector<ptrdiff_t> out;
    for (const void* p : pointers) out.push_back(p ? static_cast<const unsigned char*>(p) - base : -1);
    return out;
}

// The complex part is the path's complex record of order c, byte for byte
// from the end of the header to the first recombination table (both built
// in zeroed memory, so the gaps between tables agree), with the same table
// pointers and work size. For c above 10 its sine table is the record's of
// order n read at stride 2, whose entries are those of the order-c table.
void expect_complex_part(int path, const RealFftSpec* s, int32_t order, int32_t flag) {
    const int32_t c = order - 1;
    const unsigned char* record = reinterpret_cast<const unsigned char*>(s);
    if (c <= fft_row(path).FFT_SMALL_MAX_ORDER) {
        EXPECT_EQ(table_offsets(s), std::vector<ptrdiff_t>(10, -1));
        EXPECT_EQ(s->work_bytes, 0);
        EXPECT_EQ(static_cast<const void*>(s->forward_recombine_table),
                  align_up_32(record + FFT_SPEC_HEADER_BYTES));
        return;
    }
    const test::HeldRecord complex(path, c, flag);
    const test::HeldRealRecord zeroed(path, order, flag);
    ASSERT_EQ(complex.status, STATUS_OK);
    ASSERT_EQ(zeroed.status, STATUS_OK);
    EXPECT_EQ(table_offsets(s), table_offsets(complex.spec));
    EXPECT_EQ(table_offsets(zeroed.spec), table_offsets(complex.spec));
    EXPECT_EQ(s->work_bytes, complex.spec->work_bytes);
    EXPECT_EQ(reinterpret_cast<const unsigned char*>(s->bitrev_table), record + FFT_SPEC_HEADER_BYTES);
    const unsigned char* from = reinterpret_cast<const unsigned char*>(zeroed.spec) + FFT_SPEC_HEADER_BYTES;
    const size_t bytes = size_t(reinterpret_cast<const unsigned char*>(zeroed.spec->forward_recombine_table) - from);
    EXPECT_EQ(std::memcmp(from, reinterpret_cast<const unsigned char*>(complex.spec) + FFT_SPEC_HEADER_BYTES, bytes),
              0);
    EXPECT_LE(FFT_SPEC_HEADER_BYTES + bytes, size_t(complex.spec_bytes - 31));
}

// Records at every offset of their block: header fields, the complex part,
// both recombination tables, all inside the sized block.
TEST(RealFftRecordInit, RecordsAtEveryOffsetKeepTheirTablesInside) {
    for_each_path([](int path) {
        for (int32_t order = 0; order <= test::kRealDefaultMaxOrder; ++order) {
            for (size_t offset : test::placement_offsets(order, 12)) {
                SCOPED_TRACE(testing::Message() << "order " << order << " offset " << offset);
                const int32_t flag = kAllFlags[(order + offset) % 4];
                ASSERT_NO_FATAL_FAILURE(test::check_placed_record<RealFftSpec>(
                    path, order, flag, offset, [&](const RealFftSpec* out, const unsigned char* memory_end) {
                        EXPECT_EQ(out->combine_twiddles_outer, nullptr);
                        if (order <= small_max(path)) {
                            EXPECT_EQ(table_offsets(out), std::vector<ptrdiff_t>(10, -1));
                            EXPECT_EQ(out->forward_recombine_table, nullptr);
                            EXPECT_EQ(out->inverse_recombine_table, nullptr);
                            EXPECT_EQ(out->work_bytes, 0);
                            return;
                        }
                        expect_complex_part(path, out, order, flag);
                        expect_recombination_tables(path, out, order);
                        const unsigned char* end = reinterpret_cast<const unsigned char*>(
                            out->inverse_recombine_table + (size_t(1) << order) / 2);
                        EXPECT_LE(end, memory_end);
                    }));
            }
        }
    });
}

// Table values at both ends: order 5 on the SIMD paths (two groups, the last
// ending with bin 8 = N/4), order 6 on the generic path (16 pairs).
TEST(RealFftRecordTables, ValuesAtTheEnds) {
    for_each_path([](int path) {
        if (!simd(path)) return;
        const test::HeldRealRecord r(path, 5, SCALE_NONE);
        ASSERT_EQ(r.status, STATUS_OK);
        const float* f = r.spec->forward_recombine_table;
        const float* i = r.spec->inverse_recombine_table;
        EXPECT_EQ(i - f, 16);  // 64 bytes each
        EXPECT_EQ(bits_of(f[8 + 2]), bits_of(0.0f));
        EXPECT_EQ(bits_of(f[8 + 6]), bits_of(0.0f));
        EXPECT_EQ(bits_of(i[8 + 2]), bits_of(0.0f));
        EXPECT_EQ(i[8 + 6], -1.0f);
        // Group 0 lane 1 is bin 1: cos(2 pi / 32) halved.
        EXPECT_EQ(f[1], 0.5f * FFT_SINE_TABLE_1024[256 - 32]);
        EXPECT_EQ(i[5], -FFT_SINE_TABLE_1024[32]);
    });
    const test::HeldRealRecord r(PATH_GENERIC, 6, SCALE_NONE);
    ASSERT_EQ(r.status, STATUS_OK);
    const float* f = r.spec->forward_recombine_table;
    const float* i = r.spec->inverse_recombine_table;
    EXPECT_EQ(i - f, 32);
    EXPECT_EQ(f[0], 0.5f);
    EXPECT_EQ(f[1], 0.5f);
    EXPECT_EQ(i[0], 1.0f);
    EXPECT_EQ(bits_of(i[1]), 0x80000000u);  // -0.0
    const float c4 = FFT_SINE_TABLE_1024[128];
    EXPECT_EQ(f[16], 0.5f * c4);
    EXPECT_EQ(f[17], float(0.5 - 0.5 * double(c4)));
    EXPECT_NEAR(f[17], 0.5 - 0.5 * std::sqrt(0.5), 1e-7);
}

// Every builder against the values from the sine table, for every order it
// serves, at the table's own order and (below 11) from the fixed table;
// each returns dest + 2N for an aligned dest and writes nothing beyond.
TEST(RealFftRecordTables, BuildersAtEveryOrder) {
    test::X87ControlScope x87(0x037F);
    for_each_path([](int path) {
        const bool pairs = test::real_tuning(path).RECOMBINE_LAYOUT == kRecombinePairs;
        for (int32_t order = small_max(path) + 1; order <= 16; ++order) {
            SCOPED_TRACE(order);
            const RecordSine sine(order);
            const size_t n = size_t(1) << order;
            CanaryBlock fwd(2 * n, 0), inv(2 * n, 0);
            float* f = reinterpret_cast<float*>(fwd.get());
            float* i = reinterpret_cast<float*>(inv.get());
            EXPECT_EQ(kRealRecord[path].forward_table(order, sine.table(), sine.order(), f), f + n / 2);
            EXPECT_EQ(kRealRecord[path].inverse_table(order, sine.table(), sine.order(), i), i + n / 2);
            EXPECT_TRUE(fwd.outside_intact());
            EXPECT_TRUE(inv.outside_intact());
            for (uint32_t j = 0; j < n / 4; ++j) {
                const uint32_t k = pairs ? j : 4 * (j / 4) + (j % 4 == 0 ? 2 : j % 4 == 1 ? 1 : j % 4 == 2 ? 4 : 3);
                const size_t at = pairs ? 2 * j : 8 * (j / 4) + j % 4;
                const size_t second = pairs ? at + 1 : at + 4;
                const BinValues v = bin_values(sine, order, k, pairs);
                ASSERT_EQ(bits_of(f[at]), bits_of(v.b)) << k;
                ASSERT_EQ(bits_of(f[second]), bits_of(v.a)) << k;
                ASSERT_EQ(bits_of(i[at]), bits_of(v.c)) << k;
                ASSERT_EQ(bits_of(i[second]), bits_of(v.s)) << k;
                // And the values are those of the angle, to float rounding.
                const long double theta = 6.283185307179586476925286766559L * k / n;
                ASSERT_NEAR(f[at], 0.5L * std::cos(theta), 6e-8) << k;
                ASSERT_NEAR(f[second], 0.5L - 0.5L * std::sin(theta), 6e-8) << k;
            }
        }
    });
}

// Every path's tables of one order hold the same values (layouts apart).
TEST(RealFftRecordTables, PathsAgree) {
    for (int32_t order = 6; order <= 13; ++order) {
        SCOPED_TRACE(order);
        const test::HeldRealRecord generic(PATH_GENERIC, order, SCALE_NONE);
        ASSERT_EQ(generic.status, STATUS_OK);
        for_each_path([&](int path) {
            if (!simd(path)) return;
            const test::HeldRealRecord r(path, order, SCALE_NONE);
            ASSERT_EQ(r.status, STATUS_OK);
            static constexpr uint32_t kLaneBin[4] = {2, 1, 4, 3};
            for (uint32_t m = 0; m < (1u << order) / 16; ++m) {
                for (uint32_t lane = 0; lane < 4; ++lane) {
                    const uint32_t k = 4 * m + kLaneBin[lane];
                    if (k == (1u << order) / 4) continue;  // not in the pairs
                    EXPECT_EQ(r.spec->forward_recombine_table[8 * m + lane],
                              generic.spec->forward_recombine_table[2 * k]);
                    EXPECT_EQ(r.spec->forward_recombine_table[8 * m + 4 + lane],
                              generic.spec->forward_recombine_table[2 * k + 1]);
                    EXPECT_EQ(r.spec->inverse_recombine_table[8 * m + lane],
                              generic.spec->inverse_recombine_table[2 * k]);
                    EXPECT_EQ(r.spec->inverse_recombine_table[8 * m + 4 + lane],
                              generic.spec->inverse_recombine_table[2 * k + 1]);
                }
            }
        });
    }
}

}  // namespace
}  // namespace zel32
