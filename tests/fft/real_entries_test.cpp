// The real FFT record entries i041 to i043 on every path, through the
// dispatch table: statuses in order, memory handling, freeing and the
// buffer sizes.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <vector>

#include "real_support.h"
#include "support/alloc_log.h"

namespace zel32 {
namespace {

using test::for_each_path;
using test::kAllFlags;
using test::RealRecord;
using test::table;

// Everything a status case may hand to the entries: a live record, a dead
// one, one of the complex kind.
struct Fixture : test::RefusedRecords<RealFftSpec> {
    // FFT_SPEC_ID is the id that other_spec() carries, so that record fails the real entries' id
    // check by its kind and not for being dead. The live record is a valid one of order 3, for the
    // cases where another argument is the one refused.
    explicit Fixture(int path) : RefusedRecords(FFT_SPEC_ID), live(path, 3, SCALE_FORWARD_BY_N) {}
    RealRecord live;
};

using StatusCase = test::StatusCase<Status(int path, Fixture& f)>;

// The table is built once and serves every path, so each case takes the path and its own Fixture
// as arguments. A case with two faults at once pins the order of the checks: with the bad flag 3,
// order 31 still answers STATUS_BAD_ORDER but order 29 answers STATUS_BAD_SCALING. The order is
// therefore tested in two steps, one before the flag and one after it.
std::vector<StatusCase> status_cases() {
    const test::CreateLeavingOutAlone<RealFftSpec> create;
    // For refused queries only: it expects bytes to keep its -7 whatever the status, so a case
    // that succeeds and writes a size would fail here. The cases capture this lambda and create by
    // copy, because both locals are gone by the time the cases run.
    auto size_of = [](int path, const RealFftSpec* spec, bool null_bytes) {
        int bytes = -7;
        const Status s = table().real_fft_get_buffer_size[path](spec, null_bytes ? nullptr : &bytes);
        EXPECT_EQ(bytes, -7);
        return s;
    };
    return {
        {"create: null out", STATUS_NULL_POINTER, [=](int p, Fixture&) { return create(p, 3, 1, true); }},
        {"create: null out before a bad order and flag", STATUS_NULL_POINTER,
         [=](int p, Fixture&) { return create(p, -1, 3, true); }},
        {"create: order -1", STATUS_BAD_ORDER, [=](int p, Fixture&) { return create(p, -1, 1); }},
        {"create: order 28", STATUS_BAD_ORDER, [=](int p, Fixture&) { return create(p, 28, 1); }},
        {"create: order 30", STATUS_BAD_ORDER, [=](int p, Fixture&) { return create(p, 30, 8); }},
        {"create: order 31, flag 3", STATUS_BAD_ORDER, [=](int p, Fixture&) { return create(p, 31, 3); }},
        {"create: order INT_MIN", STATUS_BAD_ORDER, [=](int p, Fixture&) { return create(p, INT_MIN, 1); }},
        {"create: flag 0", STATUS_BAD_SCALING, [=](int p, Fixture&) { return create(p, 3, 0); }},
        {"create: flag 3", STATUS_BAD_SCALING, [=](int p, Fixture&) { return create(p, 3, 3); }},
        {"create: flag 16", STATUS_BAD_SCALING, [=](int p, Fixture&) { return create(p, 0, 16); }},
        {"create: order 29, flag 3", STATUS_BAD_SCALING, [=](int p, Fixture&) { return create(p, 29, 3); }},
        {"free: null", STATUS_NULL_POINTER, [](int p, Fixture&) { return table().real_fft_free_spec[p](nullptr); }},
        {"free: id 0", STATUS_BAD_CONTEXT,
         [](int p, Fixture& f) { return table().real_fft_free_spec[p](f.dead_spec()); }},
        {"free: a complex record", STATUS_BAD_CONTEXT,
         [](int p, Fixture& f) { return table().real_fft_free_spec[p](f.other_spec()); }},
        {"buffer size: null bytes", STATUS_NULL_POINTER,
         [=](int p, Fixture& f) { return size_of(p, f.live.get(), true); }},
        {"buffer size: null spec", STATUS_NULL_POINTER, [=](int p, Fixture&) { return size_of(p, nullptr, false); }},
        {"buffer size: null bytes before the id", STATUS_NULL_POINTER,
         [=](int p, Fixture& f) { return size_of(p, f.dead_spec(), true); }},
        {"buffer size: id 0", STATUS_BAD_CONTEXT, [=](int p, Fixture& f) { return size_of(p, f.dead_spec(), false); }},
        {"buffer size: a complex record", STATUS_BAD_CONTEXT,
         [=](int p, Fixture& f) { return size_of(p, f.other_spec(), false); }},
    };
}

TEST(RealFftEntries, RecordStatusesInOrder) {
    const std::vector<StatusCase> cases = status_cases();
    for_each_path([&](int path) {
        for (const StatusCase& c : cases) {
            SCOPED_TRACE(c.what);
            // A new Fixture for each case keeps the cases independent, since a free that was
            // wrongly accepted would otherwise spoil the records of the cases after it.
            Fixture f(path);
            // A failed ASSERT returns from the lambda only, so it ends this path's remaining cases
            // and not the whole test.
            ASSERT_EQ(f.live.status(), STATUS_OK);
            EXPECT_EQ(c.call(path, f), c.want);
            // A refused call must leave all three records as they were, including the ones the
            // case did not use.
            EXPECT_EQ(f.dead_spec()->id, 0);
            EXPECT_EQ(f.other_spec()->id, FFT_SPEC_ID);
            EXPECT_EQ(f.live.get()->id, REAL_FFT_SPEC_ID);
        }
    });
}

// The complex entries refuse a real record, and the real ones a complex
// record.
TEST(RealFftEntries, RecordKindsAreNotMixed) {
    for_each_path([](int path) {
        RealRecord real(path, 4, SCALE_NONE);
        ASSERT_EQ(real.status(), STATUS_OK);
        int bytes = -1;
        EXPECT_EQ(table().fft_get_buffer_size[path](real.get(), &bytes), STATUS_BAD_CONTEXT);
        // The wrapper hands out a const pointer while the free entry takes a mutable one, hence
        // the cast. The call must be refused on the id alone, because the pointer converts to the
        // complex type without complaint.
        EXPECT_EQ(table().fft_free_spec[path](const_cast<RealFftSpec*>(real.get())), STATUS_BAD_CONTEXT);
        FftSpec* complex = nullptr;
        ASSERT_EQ(table().fft_create_spec[path](&complex, 4, SCALE_NONE, HINT_NONE), STATUS_OK);
        EXPECT_EQ(table().real_fft_get_buffer_size[path](static_cast<RealFftSpec*>(complex), &bytes),
                  STATUS_BAD_CONTEXT);
        EXPECT_EQ(table().real_fft_free_spec[path](static_cast<RealFftSpec*>(complex)), STATUS_BAD_CONTEXT);
        // One check covers both refused queries above, as neither may write the size.
        EXPECT_EQ(bytes, -1);
        // The matching free still succeeds, which shows that the refused one left the id in place,
        // and it releases the record.
        EXPECT_EQ(table().fft_free_spec[path](complex), STATUS_OK);
    });
}

class RealFftEntriesMemory : public testing::Test {
protected:
    // gtest builds a new fixture object for each test, so this member lives through one test body
    // and is gone before the next begins.
    test::LoggedAllocations hooks_;
};

// A reference to the shared log, so assigning a fresh AllocLog to it resets the counters in place.
test::AllocLog& g_log = test::alloc_log();

// Orders whose creation the memory tests walk: every order up to 16, then
// the first large order when the default run reaches it.
std::vector<int> create_orders(int path) {
    std::vector<int> orders;
    for (int order = 0; order <= 16; ++order) orders.push_back(order);
    // The lower limit avoids a duplicate: if the medium orders end at 15, the first large order is
    // 16, which the loop has already added.
    const int above_medium = test::fft_tuning(path).FFT_MEDIUM_MAX_ORDER + 1;
    if (above_medium > 16 && above_medium <= test::kRealDefaultMaxOrder) orders.push_back(above_medium);
    return orders;
}

// Each allocation of a create in turn fails: STATUS_NO_MEMORY, *out
// unwritten, and everything allocated so far released.
TEST_F(RealFftEntriesMemory, CreateUnderAllocationFailureLeaksNothing) {
    for_each_path([](int path) {
        for (int order : create_orders(path)) {
            SCOPED_TRACE(order);
            g_log = test::AllocLog{};
            RealFftSpec* spec = nullptr;
            // This first create runs without a failure and only counts the allocations, which
            // gives the range for the failing runs below.
            ASSERT_EQ(table().real_fft_create_spec[path](&spec, order, SCALE_BY_SQRT_N, HINT_NONE), STATUS_OK);
            const int allocations = g_log.malloc_calls;
            EXPECT_EQ(allocations, order > 10 ? 2 : 1);  // the record, and the sine table's scratch
            // Only the record's own block may outlive the create. At order 11 that means two
            // allocations and one free by now, and the second free comes with the record.
            EXPECT_EQ(g_log.free_calls, allocations - 1);
            EXPECT_EQ(spec->owns_memory, 1);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(spec) % 32, 0u);
            EXPECT_EQ(table().real_fft_free_spec[path](spec), STATUS_OK);
            EXPECT_EQ(g_log.free_calls, allocations);
            for (int fail = 1; fail <= allocations; ++fail) {
                g_log = test::AllocLog{};
                // Set after the reset, which would clear it. Calls count from 1, so the loop
                // reaches the last allocation too.
                g_log.fail_call = fail;
                // A non-null marker that is never dereferenced: with a null start, an entry that
                // stored null on failure would go unnoticed.
                RealFftSpec* const sentinel = reinterpret_cast<RealFftSpec*>(uintptr_t(0x40));
                RealFftSpec* out = sentinel;
                EXPECT_EQ(table().real_fft_create_spec[path](&out, order, SCALE_BY_SQRT_N, HINT_NONE),
                          STATUS_NO_MEMORY);
                EXPECT_EQ(out, sentinel);
                // The failed call is counted as well: if the second of two fails, two calls and
                // one free are expected.
                EXPECT_EQ(g_log.free_calls, g_log.malloc_calls - 1);  // all but the failed one
            }
        }
    });
}

// A created record's block goes back to the heap; one filled in caller
// memory has its id cleared and stays, and answers STATUS_BAD_CONTEXT
// afterwards.
TEST_F(RealFftEntriesMemory, FreeReleasesOnlyWhatCreateAllocated) {
    for_each_path([](int path) {
        RealFftSpec* spec = nullptr;
        ASSERT_EQ(table().real_fft_create_spec[path](&spec, 7, SCALE_NONE, HINT_NONE), STATUS_OK);
        // Reset after the create, so that the count below holds the frees of real_fft_free_spec
        // alone.
        g_log = test::AllocLog{};
        EXPECT_EQ(table().real_fft_free_spec[path](spec), STATUS_OK);
        EXPECT_EQ(g_log.free_calls, 1);
        // The heap allocation just below the record's block.
        EXPECT_LE(reinterpret_cast<uintptr_t>(spec) - reinterpret_cast<uintptr_t>(g_log.last_freed), kAlignedSlack);

        test::HeldRealRecord held(path, 7, SCALE_NONE);
        ASSERT_EQ(held.status, STATUS_OK);
        // Only the value 1 marks a block as owned. The 2 and -1 catch a test for any nonzero
        // value, which would hand caller memory to the heap.
        for (int32_t owner : {0, 2, -1}) {
            // The previous round's free cleared the id, and without restoring it the next free
            // would answer STATUS_BAD_CONTEXT before looking at the owner.
            held.spec->id = REAL_FFT_SPEC_ID;
            held.spec->owns_memory = owner;
            g_log = test::AllocLog{};
            EXPECT_EQ(table().real_fft_free_spec[path](held.spec), STATUS_OK);
            EXPECT_EQ(g_log.free_calls, 0);
            EXPECT_EQ(held.spec->id, 0);
        }
        // The loop leaves the id at 0, so this is a second free of the same record.
        EXPECT_EQ(table().real_fft_free_spec[path](held.spec), STATUS_BAD_CONTEXT);
        int bytes = -1;
        EXPECT_EQ(table().real_fft_get_buffer_size[path](held.spec, &bytes), STATUS_BAD_CONTEXT);
        EXPECT_EQ(bytes, -1);
    });
}

// 0 where the transforms need no buffer, else the work size plus 32: the
// size query's figure, and 1056 at order 8 on the SIMD paths.
TEST(RealFftEntries, BufferSizes) {
    for_each_path([](int path) {
        for (int order = 0; order <= test::kRealDefaultMaxOrder; ++order) {
            SCOPED_TRACE(order);
            // The flag changes with the order while the held record below uses SCALE_NONE, so
            // comparing their sizes also shows that the scaling does not affect the buffer.
            RealRecord r(path, order, kAllFlags[order % 4]);
            ASSERT_EQ(r.status(), STATUS_OK);
            test::HeldRealRecord held(path, order, SCALE_NONE);
            ASSERT_EQ(held.status, STATUS_OK);
            int bytes = -1;
            EXPECT_EQ(table().real_fft_get_buffer_size[path](r.get(), &bytes), STATUS_OK);
            EXPECT_EQ(bytes, held.work_bytes);
            EXPECT_EQ(bytes, r.get()->work_bytes > 0 ? r.get()->work_bytes + 32 : 0);
            // These orders must need no buffer at all. Order 7 on the SIMD paths and order 12 on
            // the generic one are only held to the two equalities above.
            if (order <= 6 || (path == PATH_GENERIC && order <= 11)) {
                EXPECT_EQ(bytes, 0);
            }
            if (order == 8) {
                // The record keeps the bare work size and the query adds the 32 bytes, but a work
                // size of 0 stays 0 and does not become 32.
                EXPECT_EQ(r.get()->work_bytes, path == PATH_GENERIC ? 0 : 1024);
                EXPECT_EQ(bytes, path == PATH_GENERIC ? 0 : 1056);
            }
        }
    });
}

}  // namespace
}  // namespace zel32
