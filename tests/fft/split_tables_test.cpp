// The large-order tables of every path: the level chains, the size query's
// counts, where a record puts each table and what the tables hold.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fft/record/fold.h"
#include "split_support.h"

namespace zel32 {
namespace {

using test::bits_of;
using test::expected_chain;
using test::kFftRecord;

constexpr int kFirstLarge = 11, kLastOrder = 27;
constexpr uint32_t kNegativeZero = 0x80000000u;

struct SplitRoutines {
    void (*sizes)(int32_t order, int32_t* spec, int32_t* init, int32_t* work);
};
const SplitRoutines kSplit[kPathCount] = {{generic::fft_split_sizes}, {sse2::fft_split_sizes},
                                          {sse3::fft_split_sizes},    {ssse3::fft_split_sizes},
                                          {sse41::fft_split_sizes},   {avx::fft_split_sizes}};

std::string where(int path, int order) {
    return std::string(test::path_name(path)) + " order " + std::to_string(order);
}

// --- Chains and counts (plain computations: every path on any processor) ---

TEST(FftSplitTables, LevelChainsOfEveryPathAndOrder) {
    for (int path = 0; path < kPathCount; ++path) {
        const FftTuning& t = kFftTuning[path];
        for (int order = kFirstLarge; order <= kLastOrder; ++order) {
            SCOPED_TRACE(where(path, order));
            const test::Chain want = expected_chain(path, order);
            EXPECT_EQ(want.large, order > t.FFT_MEDIUM_MAX_ORDER);
            if (!want.large) continue;
            const FftLevelChain got = fft_level_chain(t, order);
            ASSERT_EQ(got.levels, int(want.levels.size()));
            for (int d = 0; d < got.levels; ++d) {
                EXPECT_EQ(got.level[d].order, want.levels[size_t(d)].order) << "depth " << d;
                EXPECT_EQ(got.level[d].split_bits, want.levels[size_t(d)].split_bits) << "depth " << d;
                EXPECT_EQ(got.level[d].block_bits, want.levels[size_t(d)].block_bits) << "depth " << d;
            }
            EXPECT_EQ(got.rows_order, want.rows_order);
            EXPECT_EQ(got.rows_unsplit, want.rows_unsplit);
        }
    }
}

// Spec, init and work counts for every large order and flag, and the split
// counts alone from the path's own routine; the work count is what i038
// reports for the record.
TEST(FftSplitTables, SizeQueryCountsFollowTheChains) {
    for (int path = 0; path < kPathCount; ++path) {
        for (int order = kFftTuning[path].FFT_MEDIUM_MAX_ORDER + 1; order <= kLastOrder; ++order) {
            SCOPED_TRACE(where(path, order));
            const test::Counts want = test::expected_counts(path, order, expected_chain(path, order));
            for (int32_t flag : test::kAllFlags) {
                int32_t spec = -1, init = -1, work = -1;
                ASSERT_EQ(kFftRecord[path].sizes(order, flag, HINT_NONE, &spec, &init, &work), STATUS_OK);
                EXPECT_EQ(spec, want.spec);
                EXPECT_EQ(init, want.init);
                EXPECT_EQ(work, want.work);
            }
            int32_t spec = -1, init = -1, work = -1;
            kSplit[path].sizes(order, &spec, &init, &work);
            const int64_t n = int64_t(1) << order;
            EXPECT_EQ(spec, want.spec - n - 160 - test::kHeaderGrowth);
            EXPECT_EQ(init, want.init - n - 64);
            EXPECT_EQ(work, want.work > 0 ? want.work - 32 : 0);
        }
    }
    // The largest record (order 27 on the SSE2 path) still fits an int32.
    int32_t spec = 0, init = 0, work = 0;
    ASSERT_EQ(kFftRecord[PATH_SSE2].sizes(27, SCALE_NONE, HINT_NONE, &spec, &init, &work), STATUS_OK);
    EXPECT_GT(spec, 1200000000);
}

TEST(FftSplitTables, WorkBuffersOfTheTiledOrdersHoldTwoTiles) {
    for (int path = 1; path < kPathCount; ++path) {
        for (int order = kFftTuning[path].FFT_TILE_MIN_ORDER; order <= kLastOrder; ++order) {
            int32_t spec, init, work;
            ASSERT_EQ(kFftRecord[path].sizes(order, SCALE_NONE, HINT_NONE, &spec, &init, &work), STATUS_OK);
            EXPECT_GE(work, 65536 + 32) << where(path, order);
        }
    }
    for (int order : {11, 12}) {
        int32_t spec, init, work;
        ASSERT_EQ(kFftRecord[PATH_GENERIC].sizes(order, SCALE_NONE, HINT_NONE, &spec, &init, &work), STATUS_OK);
        EXPECT_EQ(work, 0) << order;
    }
}

// Orders 28 to 30 pass the range check but not the test on N.
TEST(FftSplitTables, OrdersAbove27AreRefused) {
    for (int path = 0; path < kPathCount; ++path) {
        for (int order = 28; order <= 30; ++order) {
            SCOPED_TRACE(where(path, order));
            int32_t spec = -1, init = -1, work = -1;
            EXPECT_EQ(kFftRecord[path].sizes(order, SCALE_NONE, HINT_NONE, &spec, &init, &work), STATUS_BAD_ORDER);
            EXPECT_EQ(spec, -1);
            std::vector<unsigned char> memory(256);
            FftSpec* out = nullptr;
            EXPECT_EQ(kFftRecord[path].init(&out, order, SCALE_NONE, HINT_NONE, memory.data(), memory.data()),
                      STATUS_BAD_ORDER);
            EXPECT_EQ(out, nullptr);
        }
    }
    test::for_each_path([](int path) {
        for (int order = 28; order <= 30; ++order) {
            FftSpec* out = nullptr;
            EXPECT_EQ(test::table().fft_create_spec[path](&out, order, SCALE_NONE, HINT_NONE), STATUS_BAD_ORDER);
            EXPECT_EQ(out, nullptr);
        }
    });
}

// --- Records (initialisation clears the header with the path's own code) --

constexpr int kLastRecordOrder = 20;  // larger ones are in the long sweep

// Every large record up to order 20 at memory offsets 0 to 31 (a few for
// the larger orders): the tables where the chain puts them, inside the
// block and nothing written around it; the header's fields; the work
// buffer, which i038 reports with 32 bytes of alignment slack; the contents
// of every table at one offset.
TEST(FftSplitTables, RecordsAtEveryOffsetKeepEveryTableInside) {
    test::X87ControlScope precision(0x037F);
    test::for_each_path([](int path) {
        for (int order = kFftTuning[path].FFT_MEDIUM_MAX_ORDER + 1; order <= kLastRecordOrder; ++order) {
            std::vector<size_t> offsets = {0, 4, 17, 31};
            if (order <= 14)
                for (size_t o = 1; o < 32; ++o)
                    if (o != 4 && o != 17 && o != 31) offsets.push_back(o);
            const test::Counts counts = test::expected_counts(path, order, expected_chain(path, order));
            for (size_t offset : offsets) {
                SCOPED_TRACE(where(path, order) + " offset " + std::to_string(offset));
                const int32_t flag = test::kAllFlags[(size_t(order) + offset) % 4];
                test::PlacedRecord r(path, order, flag, offset);
                ASSERT_EQ(r.status, STATUS_OK);
                const FftSpec* s = r.spec;
                EXPECT_TRUE(r.memory->outside_intact());
                EXPECT_TRUE(r.scratch->outside_intact());
                EXPECT_EQ(s->id, FFT_SPEC_ID);
                EXPECT_EQ(s->order, order);
                EXPECT_EQ(s->owns_memory, 0);
                EXPECT_EQ(s->reserved, 0);
                test::expect_layout(path, s, order, r.memory->get(), r.spec_bytes);
                EXPECT_EQ(s->work_bytes, counts.work > 0 ? counts.work - 32 : 0);
                int bytes = -1;
                EXPECT_EQ(test::table().fft_get_buffer_size[path](s, &bytes), STATUS_OK);
                EXPECT_EQ(bytes, counts.work);
                if (offset == 0) {
                    EXPECT_EQ(test::expect_contents(path, s, order, 1), 0);
                }
            }
        }
    });
}

// The large orders' sine table is built in the scratch: without one the
// initialisation fails and the block never carries a live id.
TEST(FftSplitTables, MissingScratchFailsWithoutALiveId) {
    test::for_each_path([](int path) {
        for (int order = kFftTuning[path].FFT_MEDIUM_MAX_ORDER + 1; order <= kFftTuning[path].FFT_MEDIUM_MAX_ORDER + 3;
             ++order) {
            SCOPED_TRACE(where(path, order));
            int32_t spec = 0, init = 0, work = 0;
            ASSERT_EQ(kFftRecord[path].sizes(order, SCALE_NONE, HINT_NONE, &spec, &init, &work), STATUS_OK);
            EXPECT_GT(init, (1 << order) + 32);
            std::vector<unsigned char> memory(size_t(spec), 0xFF);
            FftSpec* out = nullptr;
            EXPECT_EQ(kFftRecord[path].init(&out, order, SCALE_NONE, HINT_NONE, memory.data(), nullptr),
                      STATUS_NULL_POINTER);
            EXPECT_EQ(out, nullptr);
            EXPECT_EQ(static_cast<const FftSpec*>(align_up_32(memory.data()))->id, 0);
        }
    });
}

// --- Spot values ------------------------------------------------------------

// The quadrant boundaries of a length: w^0 = (1, -0.0), w^(M/4) = (+0.0,
// -1), w^(M/2) = (-1, -0.0), w^(3M/4) = (-0.0, 1); a negated s[0] is -0.0.
TEST(FftSplitTables, FoldingBoundariesCarrySignedZeros) {
    const test::SineTable sine(12);
    for (int m : {7, 12}) {
        const Fold f = fold(sine.at, 12, m);
        const uint32_t M = 1u << m;
        const struct {
            uint32_t e, re, im;
        } cases[] = {{0, bits_of(1.0f), kNegativeZero},
                     {M / 4, 0u, bits_of(-1.0f)},
                     {M / 2, bits_of(-1.0f), kNegativeZero},
                     {3 * M / 4, kNegativeZero, bits_of(1.0f)}};
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "M " << M << " e " << c.e);
            EXPECT_EQ(bits_of(f.cos<negate_sign>(c.e)), c.re);
            EXPECT_EQ(bits_of(f.minus_sin<negate_sign>(c.e)), c.im);
        }
        // Just past each boundary the next quadrant's reads begin.
        EXPECT_EQ(bits_of(f.cos<negate_sign>(M / 4 + 1)), bits_of(test::flipped(sine.at[(1u << (12 - m))])));
        EXPECT_EQ(bits_of(f.minus_sin<negate_sign>(3 * M / 4 + 1)), bits_of(sine.at[(M / 4 - 1) << (12 - m)]));
    }
    // In the tables: the first combining power of order 11, and w^(M/4) at
    // row position 1 (rev_5 = 16), column 128 of the order-13 split table.
    test::for_each_path([](int path) {
        if (path != PATH_GENERIC) return;
        const test::HeldRecord r11(path, 11, SCALE_NONE), r13(path, 13, SCALE_NONE);
        ASSERT_EQ(r11.status, STATUS_OK);
        ASSERT_EQ(r13.status, STATUS_OK);
        EXPECT_EQ(bits_of(r11.spec->combine_twiddles[0]), bits_of(1.0f));
        EXPECT_EQ(bits_of(r11.spec->combine_twiddles[1]), kNegativeZero);
        const float* v = r13.spec->split_twiddles[0] + 2 * (32 * 128 + 4 * 1);
        EXPECT_EQ(bits_of(v[0]), 0u);
        EXPECT_EQ(bits_of(v[1]), bits_of(-1.0f));
    });
}

// The generic path's order 13 (A = 5, rows of 256): 64 groups of 32 rows of
// four columns; row position 0 and column 0 hold w^0 = (1, -0.0)
// everywhere; row position 1 (rev_5(1) = 16) holds w_8192^(16 c).
TEST(FftSplitTables, GenericOrder13SplitTwiddles) {
    test::X87ControlScope precision(0x037F);
    const test::HeldRecord r(PATH_GENERIC, 13, SCALE_BY_SQRT_N);
    ASSERT_EQ(r.status, STATUS_OK);
    const FftSpec* s = r.spec;
    EXPECT_EQ(s->work_bytes, 1024);
    const float* v = s->split_twiddles[0];
    int bad = 0;
    for (int q = 0; q < 64; ++q) {
        for (int row = 0; row < 32; ++row) {
            for (int i = 0; i < 4; ++i) {
                const float* w = v + 2 * (q * 128 + row * 4 + i);
                const int c = 4 * q + i;
                if (row == 0 || c == 0) {
                    bad += bits_of(w[0]) != bits_of(1.0f) || bits_of(w[1]) != kNegativeZero;
                } else if (row == 1) {
                    bad += !test::float_matches(w[0], test::turn_cos(uint64_t(16 * c), 8192), true);
                    bad += !test::float_matches(w[1], -test::turn_sin(uint64_t(16 * c), 8192), true);
                }
            }
        }
    }
    EXPECT_EQ(bad, 0);
}

// The column-pass tables of the AVX slot (the SSE4.1 split): order 18 (A =
// 4, B = 10: 256 groups of 64 columns; pass 0 of span 2^16 with j = 0 only,
// pass 1 of span 2^18 with j = 0 to 3, no radix-2 pass) and order 21 (A =
// 5, B = 12: 512 groups of 128 columns; radix-4 passes of spans 2^18 and
// 2^20, then a radix-2 pass of span 2^21 with j = 0 to 15).
TEST(FftSplitTables, ColumnPassGeometryOfOrders18And21) {
    test::X87ControlScope precision(0x037F);
    test::for_each_path([](int path) {
        if (path != PATH_AVX) return;
        const auto value = [](const float* v, size_t pair_at) { return std::make_pair(v[pair_at], v[pair_at + 4]); };
        {
            const test::HeldRecord r(path, 18, SCALE_NONE);
            ASSERT_EQ(r.status, STATUS_OK);
            const float* v = r.spec->split_twiddles[0];
            // A group: pass 0 = 16 quads x 3 powers x 8 floats, then pass 1
            // = 4 j x 16 quads x 24 floats; 1920 floats in all.
            const size_t group = 16 * 24 + 4 * 16 * 24;
            EXPECT_EQ(r.spec->split_twiddles[1], nullptr);
            EXPECT_EQ(reinterpret_cast<const unsigned char*>(v) - reinterpret_cast<const unsigned char*>(r.spec->twiddles),
                      8 << 14);
            // Group 1 (columns 64 to 127), pass 0, quad 2, power 3, lane 1:
            // k = 64 + 8 + 1, span 2^16.
            auto w = value(v, group + 2 * 24 + 2 * 8 + 1);
            EXPECT_TRUE(test::float_matches(w.first, test::turn_cos(3 * 73, 1 << 16), true));
            EXPECT_TRUE(test::float_matches(w.second, -test::turn_sin(3 * 73, 1 << 16), true));
            // Group 1, pass 1, j = 3, quad 0, power 2, lane 3: k = 64 + 3 +
            // 3 * 16384, span 2^18.
            w = value(v, group + 16 * 24 + 3 * 16 * 24 + 0 * 24 + 1 * 8 + 3);
            EXPECT_TRUE(test::float_matches(w.first, test::turn_cos(2 * (67 + 3 * 16384), 1 << 18), true));
            EXPECT_TRUE(test::float_matches(w.second, -test::turn_sin(2 * (67 + 3 * 16384), 1 << 18), true));
            EXPECT_EQ(r.spec->work_bytes, 131072);  // the rows of order 14
        }
        {
            const test::HeldRecord r(path, 21, SCALE_NONE);
            ASSERT_EQ(r.status, STATUS_OK);
            const float* v = r.spec->split_twiddles[0];
            // A group: 32 quads x 24 (pass 0), 4 x 32 x 24 (pass 1), 16 x
            // 32 x 8 (radix-2): 7936 floats; 512 groups fill 8M (1 - 1/32).
            const size_t group = 32 * 24 + 4 * 32 * 24 + 16 * 32 * 8;
            EXPECT_EQ(group * 512 * 4, (size_t(8) << 21) - (size_t(8) << 16));
            // Last group (columns 65408 to 65535), radix-2 pass, j = 15,
            // last quad, lane 3: k = 65535 + 15 * 65536, span 2^21.
            const uint64_t k = 65535 + 15 * 65536ull;
            auto w = value(v, 511 * group + 32 * 24 + 4 * 32 * 24 + 15 * 32 * 8 + 31 * 8 + 3);
            EXPECT_TRUE(test::float_matches(w.first, test::turn_cos(k, 1 << 21), true));
            EXPECT_TRUE(test::float_matches(w.second, -test::turn_sin(k, 1 << 21), true));
            // First group, pass 1 (span 2^20), j = 1, quad 0, power 1, lane
            // 0: k = 65536.
            w = value(v, 32 * 24 + 1 * 32 * 24);
            EXPECT_TRUE(test::float_matches(w.first, test::turn_cos(65536, 1 << 20), true));
            EXPECT_TRUE(test::float_matches(w.second, -test::turn_sin(65536, 1 << 20), true));
            EXPECT_EQ(r.spec->work_bytes, 8 << 16);  // the rows of order 16
        }
    });
}

}  // namespace
}  // namespace zel32
