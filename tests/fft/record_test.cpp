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

constexpr int32_t kUnset = -12345;
constexpr unsigned char kCanary = 0xC3;

// --- Size query ------------------------------------------------------------

struct Sizes {
    int32_t spec = kUnset, init = kUnset, work = kUnset;
};

Status query(int path, int32_t order, int32_t flag, Sizes* s, AlgorithmHint hint = HINT_NONE) {
    return kFftRecord[path].sizes(order, flag, hint, &s->spec, &s->init, &s->work);
}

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
                    continue;
                }
                EXPECT_EQ(s.spec, 9 * n + 192 + kHeaderGrowth);
                EXPECT_EQ(s.init, order <= 10 ? 0 : n + 64);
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
    struct Case {
        int32_t order, flag;
        bool null_spec, null_init, null_work;
        Status want;
    };
    const Case cases[] = {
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
    for_each_path([&](int path) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "order " << c.order << " flag " << c.flag);
            Sizes s;
            EXPECT_EQ(kFftRecord[path].sizes(c.order, c.flag, HINT_NONE, c.null_spec ? nullptr : &s.spec,
                                             c.null_init ? nullptr : &s.init, c.null_work ? nullptr : &s.work),
                      c.want);
            EXPECT_EQ(s.spec, kUnset);
            EXPECT_EQ(s.init, kUnset);
            EXPECT_EQ(s.work, kUnset);
        }
    });
}

// --- Initialisation --------------------------------------------------------

using Block = test::CanaryBlock;

// The header's 32-bit fields and pointers, read as the words they are.
bool pointers_null_from(const FftSpec* s, int first) {
    const float* const* p[] = {&s->combine_twiddles, &s->combine_twiddles_outer, &s->forward_recombine_table,
                               &s->inverse_recombine_table, &s->column_twiddles[0], &s->column_twiddles[1],
                               &s->column_twiddles[2], &s->split_twiddles[0], &s->split_twiddles[1],
                               &s->split_twiddles[2]};
    for (int i = first; i < 10; ++i)
        if (*p[i] != nullptr) return false;
    return true;
}

TEST(FftRecordInit, StatusesInOrderLeaveOutAlone) {
    for_each_path([](int path) {
        const auto init = kFftRecord[path].init;
        std::vector<unsigned char> memory(1024, kCanary);
        FftSpec* const sentinel = reinterpret_cast<FftSpec*>(uintptr_t(0x40));
        FftSpec* out = sentinel;
        EXPECT_EQ(init(nullptr, -1, 3, HINT_NONE, nullptr, nullptr), STATUS_NULL_POINTER);
        EXPECT_EQ(init(&out, -1, 1, HINT_NONE, nullptr, nullptr), STATUS_BAD_ORDER);
        EXPECT_EQ(init(&out, 31, 1, HINT_NONE, memory.data(), nullptr), STATUS_BAD_ORDER);
        EXPECT_EQ(init(&out, 28, 3, HINT_NONE, memory.data(), nullptr), STATUS_BAD_ORDER);
        EXPECT_EQ(init(&out, 5, 3, HINT_NONE, nullptr, nullptr), STATUS_NULL_POINTER);  // memory before flag
        EXPECT_EQ(out, sentinel);
        EXPECT_EQ(memory, std::vector<unsigned char>(1024, kCanary));
    });
}

// A rejected flag leaves a cleared header with id 0 (order, hint and the
// owner flag set), and *out alone.
TEST(FftRecordInit, RejectedFlagLeavesADeadClearedHeader) {
    for_each_path([](int path) {
        for (int32_t flag : {0, 3, 5, 16, -8}) {
            SCOPED_TRACE(flag);
            Block block(FFT_SMALL_SPEC_BYTES, 4);
            FftSpec* out = nullptr;
            EXPECT_EQ(kFftRecord[path].init(&out, 6, flag, 9, block.get(), nullptr), STATUS_BAD_SCALING);
            EXPECT_EQ(out, nullptr);
            const FftSpec* s = static_cast<const FftSpec*>(align_up_32(block.get()));
            FftSpec want;
            std::memset(&want, 0, sizeof want);
            want.order = 6;
            want.hint = 9;
            EXPECT_EQ(std::memcmp(s, &want, sizeof want), 0);
            EXPECT_TRUE(block.outside_intact());
        }
    });
}

// Orders above 10 build their sine table in the scratch; without one the
// call fails, and the block it wrote never carries a live id.
TEST(FftRecordInit, MissingScratchFailsWithoutALiveId) {
    for_each_path([](int path) {
        const FftTuning& t = test::fft_tuning(path);
        for (int32_t order = 11; order <= t.FFT_MEDIUM_MAX_ORDER; ++order) {
            SCOPED_TRACE(order);
            Sizes s;
            ASSERT_EQ(query(path, order, SCALE_NONE, &s), STATUS_OK);
            EXPECT_EQ(s.init, (1 << order) + 64);
            std::vector<unsigned char> memory(size_t(s.spec), 0xFF);
            FftSpec* out = nullptr;
            EXPECT_EQ(kFftRecord[path].init(&out, order, SCALE_FORWARD_BY_N, HINT_NONE, memory.data(), nullptr),
                      STATUS_NULL_POINTER);
            EXPECT_EQ(out, nullptr);
            EXPECT_EQ(static_cast<const FftSpec*>(align_up_32(memory.data()))->id, 0);
        }
    });
}

TEST(FftRecordInit, ScalingFieldsForEveryOrderAndFlag) {
    EXPECT_EQ(expected_scaling(SCALE_BY_SQRT_N, 3).factor_bits, bits_of(0.35355338f));
    EXPECT_EQ(expected_scaling(SCALE_FORWARD_BY_N, 6).factor_bits, bits_of(0.015625f));
    for_each_path([](int path) {
        const FftTuning& t = test::fft_tuning(path);
        for (int32_t order = 0; order <= t.FFT_MEDIUM_MAX_ORDER; ++order) {
            for (int32_t flag : kAllFlags) {
                SCOPED_TRACE(testing::Message() << "order " << order << " flag " << flag);
                const test::HeldRecord r(path, order, flag);
                ASSERT_EQ(r.status, STATUS_OK);
                const FftSpec* out = r.spec;
                const test::Scaling want = expected_scaling(flag, order);
                EXPECT_EQ(out->id, FFT_SPEC_ID);
                EXPECT_EQ(out->scale_forward, want.forward);
                EXPECT_EQ(out->scale_inverse, want.inverse);
                EXPECT_EQ(bits_of(out->scale_factor), want.factor_bits);
            }
        }
    });
}

// The tables of a record: the path's bit-reversal format directly behind
// the header, its twiddle format at the next multiple of 32, from the fixed
// sine table up to order 10 and from the record's own above.
void expect_tables(int path, const FftSpec* s, int32_t order, const unsigned char* memory, int32_t spec_bytes) {
    const FftTuning& t = test::fft_tuning(path);
    const size_t n = size_t(1) << order;
    const unsigned char* record = reinterpret_cast<const unsigned char*>(s);
    ASSERT_EQ(reinterpret_cast<const unsigned char*>(s->bitrev_table), record + FFT_SPEC_HEADER_BYTES);
    std::vector<int32_t> bitrev(n / 4 + 1 + 8);
    int32_t* bitrev_at = static_cast<int32_t*>(align_up_32(bitrev.data()));
    if (t.BITREV_FORMAT == kBitrevPairList) build_bitrev_pairs(order, bitrev_at);
    else build_bitrev_index(order, bitrev_at);
    EXPECT_EQ(std::memcmp(s->bitrev_table, bitrev_at, (n / 4 + 1) * 4), 0);
    EXPECT_EQ(static_cast<void*>(s->twiddles), align_up_32(s->bitrev_table + n / 4 + 1));

    std::vector<float> sine(n / 4 + 1 + 8);
    const float* sine_at = FFT_SINE_TABLE_1024;
    int32_t sine_order = FFT_SINE_TABLE_1024_ORDER;
    if (order > FFT_SINE_TABLE_1024_ORDER) {
        float* built = static_cast<float*>(align_up_32(sine.data()));
        build_sine_table(order, built);
        sine_at = built;
        sine_order = order;
    }
    const size_t room = t.TWIDDLE_FORMAT == kTwiddleTriples ? 6 * (n / 4 + 1) : 2 * n;
    std::vector<float> twiddles(room + 8);
    float* twiddles_at = static_cast<float*>(align_up_32(twiddles.data()));
    kFftRecord[path].twiddles(order, sine_at, sine_order, twiddles_at);
    const size_t filled =
        t.TWIDDLE_FORMAT == kTwiddleTriples ? room : test::blocks4_length(order, t.ODD_RADIX2_LAST);
    EXPECT_EQ(std::memcmp(s->twiddles, twiddles_at, filled * 4), 0);
    // The twiddle room ends inside the block.
    EXPECT_LE(reinterpret_cast<const unsigned char*>(s->twiddles + room), memory + spec_bytes);
}

TEST(FftRecordInit, RecordsAtEveryOffsetKeepTheirTablesInside) {
    for_each_path([](int path) {
        const FftTuning& t = test::fft_tuning(path);
        for (int32_t order = 0; order <= t.FFT_MEDIUM_MAX_ORDER; ++order) {
            std::vector<size_t> offsets = {0, 4, 17, 31};
            if (order <= 11) {
                offsets.clear();
                for (size_t o = 0; o < 32; ++o) offsets.push_back(o);
            }
            for (size_t offset : offsets) {
                SCOPED_TRACE(testing::Message() << "order " << order << " offset " << offset);
                Sizes sizes;
                const int32_t flag = kAllFlags[(order + offset) % 4];
                ASSERT_EQ(query(path, order, flag, &sizes), STATUS_OK);
                Block memory(size_t(sizes.spec), offset), scratch(size_t(sizes.init), (offset * 7) % 32);
                FftSpec* out = nullptr;
                ASSERT_EQ(kFftRecord[path].init(&out, order, flag, 0x1234, memory.get(),
                                                sizes.init > 0 ? scratch.get() : nullptr),
                          STATUS_OK);
                ASSERT_EQ(static_cast<void*>(out), align_up_32(memory.get()));
                EXPECT_TRUE(memory.outside_intact());
                EXPECT_TRUE(scratch.outside_intact());
                EXPECT_EQ(out->id, FFT_SPEC_ID);
                EXPECT_EQ(out->order, order);
                EXPECT_EQ(out->hint, 0x1234);
                EXPECT_EQ(out->owns_memory, 0);
                EXPECT_EQ(out->reserved, 0);
                EXPECT_TRUE(pointers_null_from(out, 0));
                if (order <= t.FFT_SMALL_MAX_ORDER) {
                    EXPECT_EQ(out->bitrev_table, nullptr);
                    EXPECT_EQ(out->twiddles, nullptr);
                    EXPECT_EQ(out->work_bytes, 0);
                    continue;
                }
                EXPECT_EQ(out->work_bytes, t.MEDIUM_WORK_BYTES_PER_POINT << order);
                expect_tables(path, out, order, memory.get(), sizes.spec);
            }
        }
    });
}

TEST(FftRecordInit, OrderZeroWithSquareRootScaling) {
    for_each_path([](int path) {
        Sizes s;
        ASSERT_EQ(query(path, 0, SCALE_BY_SQRT_N, &s), STATUS_OK);
        EXPECT_EQ(s.spec, FFT_SMALL_SPEC_BYTES);
        Block memory(size_t(s.spec), 12);
        FftSpec* out = nullptr;
        ASSERT_EQ(kFftRecord[path].init(&out, 0, SCALE_BY_SQRT_N, HINT_NONE, memory.get(), nullptr), STATUS_OK);
        EXPECT_EQ(out->id, FFT_SPEC_ID);
        EXPECT_EQ(out->scale_forward, 1);
        EXPECT_EQ(out->scale_inverse, 1);
        EXPECT_EQ(out->scale_factor, 1.0f);
        EXPECT_EQ(out->work_bytes, 0);
        EXPECT_EQ(out->bitrev_table, nullptr);
        EXPECT_TRUE(memory.outside_intact());
    });
}

}  // namespace
}  // namespace zel32
