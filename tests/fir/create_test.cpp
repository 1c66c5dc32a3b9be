// The creation entry (i049) and release (i048) on every path: the status
// order, the kind and bank layout each request gets, what a failure leaves
// in *out, refused huge arguments, and release of every kind.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "fir_support.h"

namespace zel32 {
namespace {

using test::for_each_path;
using test::table;

FirState* const kUntouched = reinterpret_cast<FirState*>(uintptr_t(0x5A5A5A50));

struct Request {
    bool out, taps;
    int32_t T, U, up, D, down;
};

Status create(int path, const Request& r, FirState** out, const float* taps, const float* delay = nullptr) {
    return table().fir_create_state[path](r.out ? out : nullptr, r.taps ? taps : nullptr, r.T, r.U, r.up, r.D, r.down,
                                          delay);
}

// One row a check, in the order they run: each row passes every check
// before its own, and fails the ones after it too where it can.
TEST(FirCreateState, StatusesInCheckOrderWithNothingWritten) {
    struct Case {
        Request r;
        Status want;
    };
    const Case cases[] = {
        {{false, true, 8, 1, 0, 1, 0}, STATUS_NULL_POINTER},
        {{true, false, 8, 1, 0, 1, 0}, STATUS_NULL_POINTER},
        {{true, false, 0, 0, 5, 0, 0}, STATUS_NULL_POINTER},  // T = 0, null taps: the pointer first
        {{true, true, 0, 1, 0, 1, 0}, STATUS_BAD_TAP_COUNT},
        {{true, true, -7, 0, 9, 0, 0}, STATUS_BAD_TAP_COUNT},
        {{true, true, INT32_MIN, 2, 0, 3, 0}, STATUS_BAD_TAP_COUNT},
        {{true, true, 8, 0, 5, 1, 0}, STATUS_BAD_RATE},  // U = 0 with up phase 5
        {{true, true, 8, -1, 0, 1, 0}, STATUS_BAD_RATE},
        {{true, true, 8, 1, 0, 0, 0}, STATUS_BAD_RATE},
        {{true, true, 8, 2, 9, -3, 9}, STATUS_BAD_RATE},  // D after U, before the phases
        {{true, true, 8, 2, 2, 3, 0}, STATUS_BAD_PHASE},  // up phase = U
        {{true, true, 8, 2, -1, 3, 0}, STATUS_BAD_PHASE},
        {{true, true, 8, 2, 1, 3, 3}, STATUS_BAD_PHASE},  // down phase = D
        {{true, true, 8, 2, 1, 3, -1}, STATUS_BAD_PHASE},
        {{true, true, 8, 1, 1, 1, 0}, STATUS_BAD_PHASE},  // one rate: both phases must be 0
        {{true, true, 8, 1, 0, 1, 1}, STATUS_BAD_PHASE},
        {{true, true, 8, INT32_MAX, INT32_MAX, 1, 0}, STATUS_BAD_PHASE},
    };
    const std::vector<float> taps = test::counting_taps(8);
    for_each_path([&](int path) {
        for (const Case& c : cases) {
            const Request& r = c.r;
            SCOPED_TRACE(testing::Message() << "T " << r.T << " U " << r.U << " up " << r.up << " D " << r.D << " down "
                                            << r.down);
            test::LoggedAllocations hooks;
            FirState* out = kUntouched;
            EXPECT_EQ(create(path, r, &out, taps.data()), c.want);
            EXPECT_EQ(out, kUntouched);
            EXPECT_EQ(test::alloc_log().malloc_calls, 0);
        }
    });
}

// U = D = 1 is single rate; otherwise the padded bank when T / (T + 3D) is
// above 0.5 (U = 1) or 0.3 (U > 1), else the indexed bank: an exact 0.5 or
// 3/10 is not above.
TEST(FirCreateState, KindAndLayoutByTheRatio) {
    struct Case {
        int32_t T, U, D;
        uint32_t id;
        int32_t mode;
    };
    const Case cases[] = {
        {8, 1, 1, FIR_ID_SINGLE, 0},
        {7, 1, 2, FIR_ID_MULTIRATE, FIR_MODE_PADDED_BANK},       // 7/13
        {6, 1, 2, FIR_ID_MULTIRATE, FIR_MODE_INDEXED_DECIMATE},  // exactly 0.5
        {10, 2, 7, FIR_ID_MULTIRATE, FIR_MODE_PADDED_BANK},      // 10/31
        {9, 2, 7, FIR_ID_MULTIRATE, FIR_MODE_INDEXED_RESAMPLE},  // exactly 3/10
        {18, 3, 14, FIR_ID_MULTIRATE, FIR_MODE_INDEXED_RESAMPLE},  // 18/60, exactly 3/10 again
        {19, 3, 14, FIR_ID_MULTIRATE, FIR_MODE_PADDED_BANK},
        {1, 4, 1, FIR_ID_MULTIRATE, FIR_MODE_INDEXED_RESAMPLE},
        {64, 4, 1, FIR_ID_MULTIRATE, FIR_MODE_PADDED_BANK},
        {3, 1, 1000, FIR_ID_MULTIRATE, FIR_MODE_INDEXED_DECIMATE},
    };
    for_each_path([&](int path) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "T " << c.T << " U " << c.U << " D " << c.D);
            const std::vector<float> taps = test::counting_taps(c.T);
            FirState* out = kUntouched;
            ASSERT_EQ(table().fir_create_state[path](&out, taps.data(), c.T, c.U, 0, c.D, 0, nullptr), STATUS_OK);
            EXPECT_EQ(out->id, c.id);
            if (c.id == FIR_ID_MULTIRATE) {
                EXPECT_EQ(out->mode, c.mode);
            }
            EXPECT_EQ(table().fir_free_state[path](out), STATUS_OK);
        }
    });
}

// A multirate failure stores null; a single-rate failure leaves *out.
TEST(FirCreateState, WhatAFailureLeavesInOut) {
    const std::vector<float> taps = test::counting_taps(100);
    for_each_path([&](int path) {
        for (int fail = 1; fail <= 2; ++fail) {
            test::LoggedAllocations hooks;
            test::alloc_log().fail_call = fail;
            FirState* out = kUntouched;
            EXPECT_EQ(table().fir_create_state[path](&out, taps.data(), 100, 3, 1, 2, 0, nullptr), STATUS_NO_MEMORY);
            EXPECT_EQ(out, nullptr);
            EXPECT_EQ(test::live_blocks(), 0);

            test::alloc_log() = test::AllocLog{};
            test::alloc_log().fail_call = fail;
            out = kUntouched;
            EXPECT_EQ(table().fir_create_state[path](&out, taps.data(), 100, 1, 0, 1, 0, nullptr), STATUS_NO_MEMORY);
            EXPECT_EQ(out, kUntouched);
            EXPECT_EQ(test::live_blocks(), 0);
        }
    });
}

// Huge factors and tap counts: T + 3D and the block sizes in 64 bits, so
// nothing overflows (the sanitizer tree checks) and nothing is allocated.
TEST(FirCreateState, HugeMultirateRequestsGiveNoMemory) {
    const Request huge[] = {
        {true, true, INT32_MAX, 2, 1, 1, 0},          {true, true, 1, INT32_MAX, INT32_MAX - 1, 1, 0},
        {true, true, 1, 1, 0, INT32_MAX, INT32_MAX - 1}, {true, true, INT32_MAX, INT32_MAX, 0, INT32_MAX, 0},
        {true, true, 1 << 30, 2, 0, 1 << 30, 0},      {true, true, 1 << 28, 1, 0, 2, 1},
    };
    const std::vector<float> taps(4, 1.0f);
    for_each_path([&](int path) {
        for (const Request& r : huge) {
            SCOPED_TRACE(testing::Message() << "T " << r.T << " U " << r.U << " D " << r.D);
            test::LoggedAllocations hooks;
            FirState* out = kUntouched;
            EXPECT_EQ(create(path, r, &out, taps.data()), STATUS_NO_MEMORY);
            EXPECT_EQ(out, nullptr);
            EXPECT_EQ(test::alloc_log().malloc_calls, 0);
        }
    });
}

// --- i048 ----------------------------------------------------------------------

TEST(FirFreeState, NullAndForeignRecords) {
    for_each_path([](int path) {
        test::LoggedAllocations hooks;
        EXPECT_EQ(table().fir_free_state[path](nullptr), STATUS_NULL_POINTER);
        alignas(16) unsigned char memory[sizeof(FirState)] = {};
        FirState* record = reinterpret_cast<FirState*>(memory);
        for (uint32_t id : {0u, 6u, 0x46493032u, 0x46493335u, 0x31304946u}) {
            record->id = id;
            record->owns_memory = 1;
            EXPECT_EQ(table().fir_free_state[path](record), STATUS_BAD_CONTEXT);
            EXPECT_EQ(record->id, id);
        }
        // Every kind that owns nothing: accepted, nothing released, the id kept.
        for (uint32_t id : {FIR_ID_SINGLE, FIR_ID_MULTIRATE, FIR_ID_DIRECT_HISTORY, FIR_ID_POLYPHASE_DIRECT}) {
            record->id = id;
            record->owns_memory = 0;
            EXPECT_EQ(table().fir_free_state[path](record), STATUS_OK);
            EXPECT_EQ(record->id, id);
        }
        EXPECT_EQ(test::alloc_log().free_calls, 0);
    });
}

// Release frees the block and, for a long single-rate state, its real FFT
// (the sanitizer tree's leak check sees any block left behind).
TEST(FirFreeState, ReleasesTheBlockAndTheStatesFft) {
    for_each_path([](int path) {
        struct Case {
            int32_t T, U, D;
            int blocks;
        };
        for (const Case& c : {Case{100, 1, 1, 2}, Case{10, 1, 1, 1}, Case{10, 2, 3, 1}, Case{30, 1, 3, 1}}) {
            SCOPED_TRACE(testing::Message() << "T " << c.T << " U " << c.U << " D " << c.D);
            test::LoggedAllocations hooks;
            const std::vector<float> taps = test::counting_taps(c.T);
            FirState* out = nullptr;
            ASSERT_EQ(table().fir_create_state[path](&out, taps.data(), c.T, c.U, 0, c.D, 0, nullptr), STATUS_OK);
            EXPECT_EQ(test::live_blocks(), c.blocks);
            EXPECT_EQ(c.blocks == 2, out->fft_spec != nullptr);
            const int frees_before = test::alloc_log().free_calls;
            EXPECT_EQ(table().fir_free_state[path](out), STATUS_OK);
            EXPECT_EQ(test::alloc_log().free_calls - frees_before, c.blocks);
            EXPECT_EQ(test::live_blocks(), 0);
        }
        // A record of a kind no export makes, in a block of the library's.
        test::LoggedAllocations hooks;
        FirState* other = static_cast<FirState*>(generic::malloc_aligned(int(sizeof(FirState))));
        ASSERT_NE(other, nullptr);
        std::memset(other, 0, sizeof(FirState));
        other->id = FIR_ID_POLYPHASE_DIRECT;
        other->owns_memory = 1;
        EXPECT_EQ(table().fir_free_state[path](other), STATUS_OK);
        EXPECT_EQ(test::live_blocks(), 0);
    });
}

}  // namespace
}  // namespace zel32
