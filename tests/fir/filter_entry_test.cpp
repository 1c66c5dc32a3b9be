// i050's checks on every path, as one table of cases in the order they are
// made: a null state, source or destination before the count; the count;
// the record (an unknown id, a multirate mode other than 1 to 3, a polyphase
// record its filter cannot use); the call's totals beyond the int32 range.
// A refused call writes nothing: the destination and the state's delay area
// keep their bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "fir/filter/filter.h"
#include "fir/filter/history_state.h"
#include "fir/fir_filter_support.h"
#include "fir/fir_support.h"
#include "support/paths.h"

namespace zel32 {
namespace {

using test::for_each_path;
using test::table;

// The records the cases use, made on the path under test.
struct Records {
    // T 20, U 1, D 1, the first 20 of the same 64 random taps.
    FirState* single = nullptr;
    FirState* multirate = nullptr;  // T 12, U 4, D 3
    FirState* history = nullptr;    // T 64
    FirState* polyphase = nullptr;  // T 64, U 2, D 10
    // Every record takes its taps from one 64-float array, and the shorter ones use its first T
    // entries. The four numbers after T are U, the up phase, D and the down phase, so the
    // polyphase record starts valid with up phase 1 of 2 and down phase 3 of 10.
    explicit Records(int path) {
        const std::vector<float> h = test::random_floats(64, 1);
        EXPECT_EQ(table().fir_create_state[path](&single, h.data(), 20, 1, 0, 1, 0, nullptr), STATUS_OK);
        EXPECT_EQ(table().fir_create_state[path](&multirate, h.data(), 12, 4, 1, 3, 2, nullptr), STATUS_OK);
        EXPECT_EQ(fir_create_history_state(path, &history, FIR_ID_DIRECT_HISTORY, h.data(), 64, 1, 0, 1, 0), STATUS_OK);
        EXPECT_EQ(fir_create_history_state(path, &polyphase, FIR_ID_POLYPHASE_DIRECT, h.data(), 64, 2, 1, 10, 3),
                  STATUS_OK);
    }
    // The generic path's free releases the records of every path. It expects STATUS_OK, so a
    // record must be back in its original form by the time this runs; the test restores it after
    // each case.
    ~Records() {
        for (FirState* s : {single, multirate, history, polyphase})
            EXPECT_EQ(table().fir_free_state[PATH_GENERIC](s), STATUS_OK);
    }
    // A copy would hold the same four pointers and free each state a second time.
    Records(const Records&) = delete;
    Records& operator=(const Records&) = delete;
};

struct Case {
    const char* what;
    // A pointer to member, because this table is built before any Records exists. The test applies
    // it to the records of the path being run.
    FirState* Records::*record;               // null: no state
    // Empty when the record is used as it was made.
    std::function<void(FirState&)> spoil;     // a change made for the case, undone after it
    bool null_src, null_dst;
    // For the multirate and polyphase records this is scaled by D on the input side and by U on
    // the output side, so a count that fits int32 can still give a total that does not.
    int count;
    Status expected;
};

// The large counts sit just over the limit of 0x7FFFFFFF. 0x2AAAAAAB * 3 is 0x80000001, while one
// less gives 0x7FFFFFFE and fits; 0x20000000 * 4 and 0x40000000 * 2 are 0x80000000; 0x0CCCCCCD *
// 10 is 0x80000002; and 0x7FFFFFFF - 62 + 64 - 1 is one past the limit.
const Case kCases[] = {
    {"null state, count 0", nullptr, {}, false, false, 0, STATUS_NULL_POINTER},
    {"null source, count -1", &Records::single, {}, true, false, -1, STATUS_NULL_POINTER},
    {"null destination", &Records::single, {}, false, true, 5, STATUS_NULL_POINTER},
    {"count 0", &Records::single, {}, false, false, 0, STATUS_BAD_SIZE},
    {"count -1 before an unknown id", &Records::single, [](FirState& s) { s.id = 0x12345678; }, false, false, -1,
     STATUS_BAD_SIZE},
    {"unknown id", &Records::single, [](FirState& s) { s.id = 0x12345678; }, false, false, 5, STATUS_BAD_CONTEXT},
    {"id of a freed FFT record", &Records::single, [](FirState& s) { s.id = 6; }, false, false, 5, STATUS_BAD_CONTEXT},
    {"multirate mode 0", &Records::multirate, [](FirState& s) { s.mode = 0; }, false, false, 5, STATUS_BAD_CONTEXT},
    {"multirate mode 4", &Records::multirate, [](FirState& s) { s.mode = 4; }, false, false, 5, STATUS_BAD_CONTEXT},
    {"polyphase U 0", &Records::polyphase, [](FirState& s) { s.up_factor = 0; }, false, false, 5, STATUS_BAD_CONTEXT},
    {"polyphase D 0", &Records::polyphase, [](FirState& s) { s.down_factor = 0; }, false, false, 5, STATUS_BAD_CONTEXT},
    {"polyphase up phase -1", &Records::polyphase, [](FirState& s) { s.up_phase = -1; }, false, false, 5,
     STATUS_BAD_CONTEXT},
    {"polyphase up phase U", &Records::polyphase, [](FirState& s) { s.up_phase = 2; }, false, false, 5,
     STATUS_BAD_CONTEXT},
    {"polyphase down phase -1", &Records::polyphase, [](FirState& s) { s.down_phase = -1; }, false, false, 5,
     STATUS_BAD_CONTEXT},
    {"polyphase down phase D", &Records::polyphase, [](FirState& s) { s.down_phase = 10; }, false, false, 5,
     STATUS_BAD_CONTEXT},
    {"polyphase T 0", &Records::polyphase, [](FirState& s) { s.tap_count = 0; }, false, false, 5, STATUS_BAD_CONTEXT},
    {"multirate inputs count*D past int32", &Records::multirate, {}, false, false, 0x2AAAAAAB, STATUS_BAD_SIZE},
    {"multirate outputs count*U past int32", &Records::multirate, [](FirState& s) { s.down_factor = 1; }, false, false,
     0x20000000, STATUS_BAD_SIZE},
    {"multirate inputs and the delay line past int32", &Records::multirate,
     [](FirState& s) {
         // With D and U both 1, the count 0x7FFFFFFE passes both products and leaves room for one
         // more sample, so it is the delay line's length that takes the inputs over.
         s.down_factor = 1;
         s.up_factor = 1;
     },
     false, false, 0x7FFFFFFF - 1, STATUS_BAD_SIZE},
    {"history inputs count + T - 1 past int32", &Records::history, {}, false, false, 0x7FFFFFFF - 62, STATUS_BAD_SIZE},
    {"polyphase outputs count*U past int32", &Records::polyphase,
     [](FirState& s) {
         // D 1 keeps count*D at 0x40000000, within range, so the outputs alone are over. The
         // record's down phase of 3 would then be outside 0 to D - 1 and give STATUS_BAD_CONTEXT
         // first, hence the phase 0.
         s.down_factor = 1;
         s.down_phase = 0;
     },
     false, false, 0x40000000, STATUS_BAD_SIZE},
    {"polyphase inputs count*D past int32", &Records::polyphase, {}, false, false, 0x0CCCCCCD, STATUS_BAD_SIZE},
};

TEST(FirFilterBlock, StatusesInCheckOrderWithNothingWritten) {
    for_each_path([&](int path) {
        Records records(path);
        // 64 floats are enough even for the huge counts, since those calls must be refused before
        // any sample is touched.
        std::vector<float> src(64, 1.0f), dst(64, -5.0f);
        for (const Case& c : kCases) {
            SCOPED_TRACE(c.what);
            FirState* state = c.record != nullptr ? records.*(c.record) : nullptr;
            // Holds the record's fields, the delay pointer included, but not the delay area
            // itself. Putting it back after the call undoes the spoil, so the next case and the
            // final free see the record as created.
            FirState saved{};
            std::vector<unsigned char> delay_bytes;
            if (state != nullptr) {
                saved = *state;
                if (c.spoil) c.spoil(*state);
                // Taken after the spoil, which changes fields of the record and leaves the delay
                // area alone.
                if (state->delay != nullptr) {
                    const unsigned char* d = reinterpret_cast<const unsigned char*>(state->delay);
                    delay_bytes.assign(d, d + 64 * 4);
                }
            }
            EXPECT_EQ(table().fir_filter_block[path](c.null_src ? nullptr : src.data(),
                                                     c.null_dst ? nullptr : dst.data(), c.count, state),
                      c.expected);
            // The whole vector is compared, also when the call was given a null destination.
            EXPECT_EQ(dst, std::vector<float>(64, -5.0f));
            if (state != nullptr) {
                if (state->delay != nullptr) {
                    EXPECT_EQ(std::memcmp(delay_bytes.data(), state->delay, delay_bytes.size()), 0);
                }
                *state = saved;
            }
        }
    });
}

}  // namespace
}  // namespace zel32
