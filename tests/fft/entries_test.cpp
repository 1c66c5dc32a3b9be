// The complex FFT entries i036 to i040 on every path, through the dispatch
// table: their statuses and memory handling, and the transforms of every
// order the path runs against a double-precision DFT and identities.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "fft/dft_check.h"
#include "fft/small/small_fft.h"
#include "fft_support.h"
#include "frame/memory.h"
#include "support/alloc_log.h"

namespace zel32 {
namespace {

using test::bits_of;
using test::ComplexVector;
using test::float_of;
using test::for_each_path;
using test::kAllFlags;
using test::PlacedComplex;
using test::random_complex;
using test::table;

// The tests here cover orders 0 to 10 (larger ones: the large route's tests).
constexpr int kTopOrder = 10;

// The memory tests run every order up to three above the medium limit:
// there the large route has begun (its first orders take each branch of
// its bit reversal), and larger records only grow, with the same
// allocations.
int top_memory_order(int path) { return test::fft_tuning(path).FFT_MEDIUM_MAX_ORDER + 3; }

using Record = test::CreatedRecord;

// Runs the out-of-place entry on separate arrays, with a null buffer, so a record that needs work
// memory has the entry allocate it. dst starts as 0xA5 bytes, so an element the transform misses
// keeps that pattern. The source must come back unchanged, which is why an in-place call can't go
// through this helper.
ComplexVector forward(int path, const FftSpec* spec, const ComplexVector& x, size_t src_offset = 0,
                      size_t dst_offset = 0) {
    PlacedComplex src(x, src_offset), dst(x.size(), dst_offset);
    EXPECT_EQ(table().fft_forward[path](src.get(), dst.get(), spec, nullptr), STATUS_OK);
    ZEL32_EXPECT_SAME_BITS(src.values(), x);
    EXPECT_TRUE(src.margins_intact());
    EXPECT_TRUE(dst.margins_intact());
    return dst.values();
}

// The entry overwrites its data, so it works on a placed copy and the caller's x stays usable for
// the next check.
ComplexVector inverse(int path, const FftSpec* spec, const ComplexVector& x, size_t offset = 0) {
    PlacedComplex data(x, offset);
    EXPECT_EQ(table().fft_inverse_inplace[path](data.get(), spec, nullptr), STATUS_OK);
    EXPECT_TRUE(data.margins_intact());
    return data.values();
}

// One call shape for both directions, so a test can loop over inv; the forward runs out of place
// and the inverse in place, both from a 64-byte boundary.
ComplexVector transform(int path, const FftSpec* spec, const ComplexVector& x, bool inv) {
    return inv ? inverse(path, spec, x) : forward(path, spec, x);
}

// ||got - want|| / ||want|| in double.
double relative_error(const ComplexVector& got, const std::vector<ComplexDouble>& want) {
    // Both sums are of squares, so the ratio goes under one root at the end. want must have at
    // least as many elements as got. A NaN in got, or a want that is all zeros, gives a NaN or an
    // infinity, and either fails the EXPECT_LE of the callers.
    double err = 0, norm = 0;
    for (size_t i = 0; i < got.size(); ++i) {
        err += std::pow(double(got[i].re) - want[i].re, 2) + std::pow(double(got[i].im) - want[i].im, 2);
        norm += want[i].re * want[i].re + want[i].im * want[i].im;
    }
    return std::sqrt(err / norm);
}

// The factor is applied in double, so a power of two such as N = 1024 adds no rounding to the
// expected values.
std::vector<ComplexDouble> widened(const ComplexVector& x, double factor = 1.0) {
    std::vector<ComplexDouble> out(x.size());
    for (size_t i = 0; i < x.size(); ++i) out[i] = {x[i].re * factor, x[i].im * factor};
    return out;
}

// A few single-precision roundings per stage.
double error_bound(int order) { return 4.0 * std::max(order, 1) * std::ldexp(1.0, -24); }

// --- Statuses --------------------------------------------------------------

constexpr unsigned char kDstCanary = 0x5C;

// Everything a status case may hand to the entries; the other kind's
// record has id 6, the real FFT's.
struct Fixture : test::RefusedRecords<FftSpec> {
    // The live record is of order 3, so src and dst hold the 8 elements that one transform reads
    // and writes.
    explicit Fixture(int path)
        : RefusedRecords(6), live(path, 3, SCALE_FORWARD_BY_N), src(random_complex(8, 1), 0), dst(8, 0) {
        // Replaces the 0xA5 fill of the count constructor, so the contents differ from the
        // margins. As a float 0x5C5C5C5C is finite, so the comparison with the earlier contents is
        // exact and the rule that any NaN matches any NaN doesn't come into play.
        std::memset(dst.get(), kDstCanary, 8 * sizeof(ComplexFloat));
    }
    // A record the entries accept, so the cases with a null src, dst or data get past the record
    // checks and reach the pointer check they are about.
    Record live;
    PlacedComplex src, dst;
};

using StatusCase = test::StatusCase<Status(int path, Fixture& f)>;

const FftTuning& tuning(int path) { return test::fft_tuning(path); }

// Cases with two faults pin the order of the checks: the expected status belongs to the check that
// must come first. A null out wins over order -1 with flag 3. Order 40 with flag 3 is a bad order,
// yet order 28 with flag 3 is bad scaling, so the order is judged in two steps, one before the
// flag and one after it.
std::vector<StatusCase> status_cases() {
    // The create cases capture this by value, since they are returned and called after this local
    // is gone.
    const test::CreateLeavingOutAlone<FftSpec> create;
    return {
        {"create: null out", STATUS_NULL_POINTER, [=](int p, Fixture&) { return create(p, 3, 1, true); }},
        {"create: null out before a bad order", STATUS_NULL_POINTER,
         [=](int p, Fixture&) { return create(p, -1, 3, true); }},
        {"create: order -1", STATUS_BAD_ORDER, [=](int p, Fixture&) { return create(p, -1, 1); }},
        {"create: order 28", STATUS_BAD_ORDER, [=](int p, Fixture&) { return create(p, 28, 1); }},
        {"create: order 31", STATUS_BAD_ORDER, [=](int p, Fixture&) { return create(p, 31, 1); }},
        {"create: order 40, flag 3", STATUS_BAD_ORDER, [=](int p, Fixture&) { return create(p, 40, 3); }},
        {"create: flag 0", STATUS_BAD_SCALING, [=](int p, Fixture&) { return create(p, 3, 0); }},
        {"create: flag 3", STATUS_BAD_SCALING, [=](int p, Fixture&) { return create(p, 3, 3); }},
        {"create: flag 16", STATUS_BAD_SCALING, [=](int p, Fixture&) { return create(p, 0, 16); }},
        {"create: flag 3 before order 28", STATUS_BAD_SCALING, [=](int p, Fixture&) { return create(p, 28, 3); }},
        {"free: null", STATUS_NULL_POINTER, [](int p, Fixture&) { return table().fft_free_spec[p](nullptr); }},
        {"free: id 0", STATUS_BAD_CONTEXT, [](int p, Fixture& f) { return table().fft_free_spec[p](f.dead_spec()); }},
        {"free: id 6", STATUS_BAD_CONTEXT,
         [](int p, Fixture& f) { return table().fft_free_spec[p](f.other_spec()); }},
        {"buffer size: null bytes", STATUS_NULL_POINTER,
         [](int p, Fixture& f) { return table().fft_get_buffer_size[p](f.live.get(), nullptr); }},
        {"buffer size: null spec", STATUS_NULL_POINTER,
         [](int p, Fixture&) {
             // No valid size is negative, so -7 still being there shows that the refused call left
             // the output alone. The check sits in the lambda because the variable lives only
             // there.
             int bytes = -7;
             const Status s = table().fft_get_buffer_size[p](nullptr, &bytes);
             EXPECT_EQ(bytes, -7);
             return s;
         }},
        {"buffer size: null bytes before the id", STATUS_NULL_POINTER,
         [](int p, Fixture& f) { return table().fft_get_buffer_size[p](f.dead_spec(), nullptr); }},
        {"buffer size: id 0", STATUS_BAD_CONTEXT,
         [](int p, Fixture& f) {
             // The same sentinel for a record refused by its id: the status is returned and no
             // size is reported.
             int bytes = -7;
             const Status s = table().fft_get_buffer_size[p](f.dead_spec(), &bytes);
             EXPECT_EQ(bytes, -7);
             return s;
         }},
        {"forward: null spec first", STATUS_NULL_POINTER,
         [](int p, Fixture&) { return table().fft_forward[p](nullptr, nullptr, nullptr, nullptr); }},
        {"forward: id 0 before the data", STATUS_BAD_CONTEXT,
         [](int p, Fixture& f) { return table().fft_forward[p](nullptr, f.dst.get(), f.dead_spec(), nullptr); }},
        {"forward: id 6", STATUS_BAD_CONTEXT,
         [](int p, Fixture& f) { return table().fft_forward[p](f.src.get(), f.dst.get(), f.other_spec(), nullptr); }},
        {"forward: null src", STATUS_NULL_POINTER,
         [](int p, Fixture& f) { return table().fft_forward[p](nullptr, f.dst.get(), f.live.get(), nullptr); }},
        {"forward: null dst", STATUS_NULL_POINTER,
         [](int p, Fixture& f) { return table().fft_forward[p](f.src.get(), nullptr, f.live.get(), nullptr); }},
        {"inverse: null spec first", STATUS_NULL_POINTER,
         [](int p, Fixture&) { return table().fft_inverse_inplace[p](nullptr, nullptr, nullptr); }},
        {"inverse: null spec with data", STATUS_NULL_POINTER,
         [](int p, Fixture& f) { return table().fft_inverse_inplace[p](f.dst.get(), nullptr, nullptr); }},
        {"inverse: id 0", STATUS_BAD_CONTEXT,
         [](int p, Fixture& f) { return table().fft_inverse_inplace[p](f.dst.get(), f.dead_spec(), nullptr); }},
        {"inverse: null data", STATUS_NULL_POINTER,
         [](int p, Fixture& f) { return table().fft_inverse_inplace[p](nullptr, f.live.get(), nullptr); }},
    };
}

// Runs the whole table on each path and compares dst before and after every call, including calls
// that never receive dst.
TEST(FftEntries, StatusesInOrderWithDstUntouched) {
    const std::vector<StatusCase> cases = status_cases();
    for_each_path([&](int path) {
        for (const StatusCase& c : cases) {
            SCOPED_TRACE(c.what);
            // A new fixture for each case, so a call that wrote to dst or changed a record can't
            // influence the case after it.
            Fixture f(path);
            // An ASSERT inside the lambda returns from the lambda only, so a failure here drops
            // the remaining cases of this path. Going on would hand the entries a record that was
            // not created.
            ASSERT_EQ(f.live.status(), STATUS_OK);
            const ComplexVector dst_before = f.dst.values();
            EXPECT_EQ(c.call(path, f), c.want);
            ZEL32_EXPECT_SAME_BITS(f.dst.values(), dst_before);
            EXPECT_TRUE(f.dst.margins_intact());
            // The caller-held blocks keep their ids.
            EXPECT_EQ(f.dead_spec()->id, 0);
            EXPECT_EQ(f.other_spec()->id, 6);
        }
    });
}

// --- Memory ----------------------------------------------------------------

// Every test sees the library's heap calls.
class FftEntriesMemory : public testing::Test {
protected:
    // gtest builds a new fixture object for each test, so this member is constructed before the
    // test body starts and destroyed after it ends.
    test::LoggedAllocations hooks_;
};

// A reference, so assigning a new AllocLog to it resets the counters and the planned failure in
// the shared log itself.
test::AllocLog& g_log = test::alloc_log();

// Each allocation of a create in turn fails: STATUS_NO_MEMORY, *out
// unwritten, and everything allocated so far released.
TEST_F(FftEntriesMemory, CreateUnderAllocationFailureLeaksNothing) {
    // For each order a first run without failures counts the allocations, then one run per
    // allocation makes that one fail.
    for_each_path([](int path) {
        for (int order = 0; order <= top_memory_order(path); ++order) {
            SCOPED_TRACE(order);
            g_log = test::AllocLog{};
            FftSpec* spec = nullptr;
            ASSERT_EQ(table().fft_create_spec[path](&spec, order, SCALE_BY_SQRT_N, HINT_NONE), STATUS_OK);
            // Read before the record is freed and the log reset, as it bounds the loop below: with
            // 3 allocations, the failing call is 1, then 2, then 3.
            const int allocations = g_log.malloc_calls;
            EXPECT_EQ(g_log.free_calls, allocations - 1);  // the scratch goes, the record stays
            EXPECT_EQ(table().fft_free_spec[path](spec), STATUS_OK);
            EXPECT_EQ(g_log.free_calls, allocations);
            for (int fail = 1; fail <= allocations; ++fail) {
                g_log = test::AllocLog{};
                g_log.fail_call = fail;
                // Neither null nor a real record, so an out that was set to null on failure is
                // told apart from one never written. It is only compared, never dereferenced.
                FftSpec* const sentinel = reinterpret_cast<FftSpec*>(uintptr_t(0x40));
                FftSpec* out = sentinel;
                EXPECT_EQ(table().fft_create_spec[path](&out, order, SCALE_BY_SQRT_N, HINT_NONE), STATUS_NO_MEMORY);
                EXPECT_EQ(out, sentinel);
                // The failed call is counted too, and create must stop there: failing the first
                // gives 1 call and 0 frees, failing the third gives 3 calls and 2 frees.
                EXPECT_EQ(g_log.free_calls, g_log.malloc_calls - 1);  // all but the failed one
            }
        }
    });
}

// A transform that needs a work buffer and gets none allocates one per
// call; when that fails, dst is untouched.
TEST_F(FftEntriesMemory, TransformWithoutBufferUnderAllocationFailure) {
    // Counts the records that reach the checks. Those without a work buffer are passed over, so
    // without this count the test could pass having checked nothing.
    int covered = 0;
    for_each_path([&](int path) {
        for (int order = 0; order <= top_memory_order(path); ++order) {
            // The record and the arrays are made before the log is reset, so the counts and the
            // planned failure apply to the transform call alone.
            Record r(path, order, SCALE_NONE);
            ASSERT_EQ(r.status(), STATUS_OK);
            if (r.get()->work_bytes <= 0) continue;
            SCOPED_TRACE(order);
            ++covered;
            PlacedComplex src(random_complex(1 << order, 5), 0), dst(size_t(1) << order, 0);
            const ComplexVector before = dst.values();
            g_log = test::AllocLog{};
            g_log.fail_call = 1;
            EXPECT_EQ(table().fft_forward[path](src.get(), dst.get(), r.get(), nullptr), STATUS_NO_MEMORY);
            ZEL32_EXPECT_SAME_BITS(dst.values(), before);
            // The planned failure is set again with a new log for the second entry. dst still
            // holds its first contents, because the forward before it failed, so the same snapshot
            // serves both.
            g_log = test::AllocLog{};
            g_log.fail_call = 1;
            EXPECT_EQ(table().fft_inverse_inplace[path](dst.get(), r.get(), nullptr), STATUS_NO_MEMORY);
            ZEL32_EXPECT_SAME_BITS(dst.values(), before);
            // A new log also clears the planned failure. The same record and arrays must now
            // succeed, with the one buffer released before the entry returns.
            g_log = test::AllocLog{};
            EXPECT_EQ(table().fft_forward[path](src.get(), dst.get(), r.get(), nullptr), STATUS_OK);
            EXPECT_EQ(g_log.malloc_calls, 1);
            EXPECT_EQ(g_log.free_calls, 1);
        }
    });
    if (covered == 0) GTEST_SKIP() << "no route with a work buffer is built yet";
}

TEST_F(FftEntriesMemory, FreeReleasesOnlyWhatCreateAllocated) {
    for_each_path([](int path) {
        // A record of the path's create: its block goes back to the heap.
        FftSpec* spec = nullptr;
        ASSERT_EQ(table().fft_create_spec[path](&spec, 2, SCALE_NONE, HINT_NONE), STATUS_OK);
        EXPECT_EQ(spec->owns_memory, 1);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(spec) % 32, 0u);
        // Reset after the create, so that only the frees made by the free entry are counted.
        g_log = test::AllocLog{};
        EXPECT_EQ(table().fft_free_spec[path](spec), STATUS_OK);
        EXPECT_EQ(g_log.free_calls, 1);
        // A record initialised in caller memory is only marked dead.
        std::vector<unsigned char> memory(FFT_SMALL_SPEC_BYTES);
        FftSpec* held = nullptr;
        // The record lives in the vector's memory, so the vector has to outlive every use of held
        // below.
        ASSERT_EQ(test::kFftRecord[path].init(&held, 4, SCALE_NONE, HINT_NONE, memory.data(), nullptr), STATUS_OK);
        g_log = test::AllocLog{};
        EXPECT_EQ(table().fft_free_spec[path](held), STATUS_OK);
        EXPECT_EQ(g_log.free_calls, 0);
        // Reading the record after its free is valid here because the block still belongs to the
        // vector. The zero id is what has the second free and the size query refused.
        EXPECT_EQ(held->id, 0);
        EXPECT_EQ(table().fft_free_spec[path](held), STATUS_BAD_CONTEXT);
        int bytes = -1;
        EXPECT_EQ(table().fft_get_buffer_size[path](held, &bytes), STATUS_BAD_CONTEXT);
    });
}

// 0 where the transforms need no buffer, else the work size plus 32 for
// aligning the caller's block; records of every medium order on each path.
TEST(FftEntries, BufferSizes) {
    for_each_path([](int path) {
        const FftTuning& t = tuning(path);
        for (int order = 0; order <= t.FFT_MEDIUM_MAX_ORDER; ++order) {
            SCOPED_TRACE(order);
            const test::HeldRecord held(path, order, SCALE_NONE);
            ASSERT_EQ(held.status, STATUS_OK);
            const FftSpec* spec = held.spec;
            int bytes = -1;
            EXPECT_EQ(table().fft_get_buffer_size[path](spec, &bytes), STATUS_OK);
            // A complex element is two floats, 8 bytes, so the work size is 8 * 2^order. At order
            // 6 that is 512, and the 32 for alignment makes 544. Orders up to 5 run a kernel that
            // needs no work memory, and the generic path reports 0 at every order tested here.
            const int want = (order <= 5 || path == PATH_GENERIC) ? 0 : (8 << order) + 32;
            EXPECT_EQ(bytes, want);
            EXPECT_EQ(bytes, held.work_bytes);
            // The number written out, so that the expectation doesn't rest on the formula above
            // alone.
            if (order == 6 && path != PATH_GENERIC) {
                EXPECT_EQ(bytes, 544);
            }
        }
    });
}

// --- Transforms ------------------------------------------------------------

// Orders 0 to 5: the entries call the record's kernel, plain or scaled by
// the record's factor, for the direction.
TEST(FftEntries, SmallOrdersRunTheRecordsKernel) {
    // Calls the kernel from the group table directly and expects the entry to give the same bits,
    // which ties the choice of direction, order and scaling to the table's layout.
    for_each_path([](int path) {
        for (int order = 0; order <= 5; ++order) {
            for (int32_t flag : kAllFlags) {
                SCOPED_TRACE(testing::Message() << "order " << order << " flag " << flag);
                Record r(path, order, flag);
                ASSERT_EQ(r.status(), STATUS_OK);
                const ComplexVector x = random_complex(1 << order, 7 + order);
                for (bool inv : {false, true}) {
                    const SmallFftKernel* group =
                        small_fft_group(inv ? SMALL_FFT_INVERSE_TABLE : SMALL_FFT_FORWARD_TABLE, path);
                    ComplexVector want(x.size());
                    // The record keeps one flag per direction but a single factor, so the same
                    // record can be scaled one way and plain the other.
                    const bool scaled = inv ? r.get()->scale_inverse : r.get()->scale_forward;
                    // The group holds the plain kernels at 0 to 5 and the scaled ones at 6 to 11:
                    // order 3 is entry 3 plain and entry 9 scaled.
                    if (scaled) group[6 + order].scaled(x.data(), want.data(), r.get()->scale_factor);
                    else group[order].plain(x.data(), want.data());
                    // The inverse entry runs in place while the kernel above ran from x into want,
                    // so equal bits also show that the overlap changes nothing.
                    const ComplexVector got = transform(path, r.get(), x, inv);
                    ZEL32_EXPECT_SAME_BITS(got, want);
                }
            }
        }
    });
}

// The direct DFT has no scaling, so the record is made with SCALE_NONE.
TEST(FftEntries, MatchDoubleDft) {
    for_each_path([](int path) {
        for (int order = 0; order <= kTopOrder; ++order) {
            SCOPED_TRACE(order);
            Record r(path, order, SCALE_NONE);
            ASSERT_EQ(r.status(), STATUS_OK);
            const ComplexVector x = random_complex(1 << order, 11 + order);
            // The bound grows with the number of stages: at order 10 it is 40 * 2^-24, about
            // 2.4e-6. Order 0 counts as one stage, about 2.4e-7, so that the bound isn't zero.
            EXPECT_LE(relative_error(forward(path, r.get(), x), test::dft_double(x, false)), error_bound(order));
            EXPECT_LE(relative_error(inverse(path, r.get(), x), test::dft_double(x, true)), error_bound(order));
        }
    });
}

// Forward then inverse returns the input (N times the input unscaled).
TEST(FftEntries, RoundTripWithEveryFlag) {
    for_each_path([](int path) {
        for (int order = 0; order <= kTopOrder; ++order) {
            for (int32_t flag : kAllFlags) {
                SCOPED_TRACE(testing::Message() << "order " << order << " flag " << flag);
                Record r(path, order, flag);
                ASSERT_EQ(r.status(), STATUS_OK);
                const ComplexVector x = random_complex(1 << order, 13 + order);
                const ComplexVector back = inverse(path, r.get(), forward(path, r.get(), x));
                // Every flag but SCALE_NONE must divide by N in total over the two directions,
                // whether at once or as two factors of 1/sqrt(N). Unscaled, order 10 returns 1024
                // times the input. Two transforms are in the chain, hence twice the bound.
                EXPECT_LE(relative_error(back, widened(x, flag == SCALE_NONE ? double(1 << order) : 1.0)),
                          2 * error_bound(order));
            }
        }
    });
}

// Where the scaling is a last step (every order on the SIMD paths, the
// medium route on every path), a scaled output is the rounded product of
// the unscaled one and the factor.
TEST(FftEntries, ScaledIsTheRoundedProductWhereScalingComesLast) {
    for_each_path([](int path) {
        // The generic path starts at 6, its first order on the medium route.
        for (int order = path == PATH_GENERIC ? 6 : 0; order <= kTopOrder; ++order) {
            SCOPED_TRACE(order);
            // This flag scales both directions. At odd orders the factor is no power of two (order
            // 3: about 0.35355), so the product really rounds and scaling at an earlier stage
            // would tend to show in the last bits.
            Record plain(path, order, SCALE_NONE), scaled(path, order, SCALE_BY_SQRT_N);
            ASSERT_EQ(plain.status(), STATUS_OK);
            ASSERT_EQ(scaled.status(), STATUS_OK);
            const float factor = scaled.get()->scale_factor;
            const ComplexVector x = random_complex(1 << order, 17 + order);
            for (bool inv : {false, true}) {
                ComplexVector want = transform(path, plain.get(), x, inv);
                // A float times a float, rounded once to single precision. Computing it in double
                // would not be the operation under test.
                for (ComplexFloat& v : want) v = {v.re * factor, v.im * factor};
                const ComplexVector got = transform(path, scaled.get(), x, inv);
                ZEL32_EXPECT_SAME_BITS(got, want);
            }
        }
    });
}

// Any placement of src and dst, or in place, gives the same bits; a
// caller's buffer is not touched by a record that needs none.
TEST(FftEntries, PlacementsAndInPlaceGiveTheSameBits) {
    for_each_path([](int path) {
        for (int order = 0; order <= kTopOrder; ++order) {
            SCOPED_TRACE(order);
            // This flag leaves the forward unscaled and scales the inverse, so one record covers
            // both kinds of output.
            Record r(path, order, SCALE_INVERSE_BY_N);
            ASSERT_EQ(r.status(), STATUS_OK);
            const ComplexVector x = random_complex(1 << order, 19 + order);
            const ComplexVector want = forward(path, r.get(), x);
            const ComplexVector want_inverse = inverse(path, r.get(), x);
            // Multiples of 4 bytes keep the floats aligned. At 4 and 12 an element is not on a
            // multiple of its own 8 bytes, and 8 is off a 16-byte boundary, so a kernel that
            // relied on wider alignment would be caught.
            for (size_t src_offset : {0u, 4u, 8u, 12u}) {
                for (size_t dst_offset : {0u, 4u, 8u}) {
                    ZEL32_EXPECT_SAME_BITS(forward(path, r.get(), x, src_offset, dst_offset), want);
                }
                ZEL32_EXPECT_SAME_BITS(inverse(path, r.get(), x, src_offset), want_inverse);
                // In place the source is overwritten, so this calls the entry itself instead of
                // the forward helper, which expects src to survive.
                PlacedComplex data(x, src_offset);
                EXPECT_EQ(table().fft_forward[path](data.get(), data.get(), r.get(), nullptr), STATUS_OK);
                ZEL32_EXPECT_SAME_BITS(data.values(), want);
            }
            // The buffer is passed 4 bytes into the block, at an address with no wide alignment,
            // and all 4096 bytes must still be 0x3C after both calls.
            if (r.get()->work_bytes == 0) {
                std::vector<unsigned char> buffer(4096, 0x3C);
                PlacedComplex src(x, 0), dst(x.size(), 0);
                EXPECT_EQ(table().fft_forward[path](src.get(), dst.get(), r.get(), buffer.data() + 4), STATUS_OK);
                EXPECT_EQ(table().fft_inverse_inplace[path](dst.get(), r.get(), buffer.data() + 4), STATUS_OK);
                EXPECT_EQ(buffer, std::vector<unsigned char>(4096, 0x3C));
                ZEL32_EXPECT_SAME_BITS(src.values(), x);
            }
        }
    });
}

// Parseval, an impulse and a circular shift, against exact expectations
// with single-precision tolerances.
TEST(FftEntries, ParsevalImpulseAndShift) {
    // Starts at order 1, since a single point has nothing to shift.
    for_each_path([](int path) {
        for (int order = 1; order <= kTopOrder; ++order) {
            SCOPED_TRACE(order);
            const int n = 1 << order;
            Record r(path, order, SCALE_NONE);
            ASSERT_EQ(r.status(), STATUS_OK);
            const ComplexVector x = random_complex(n, 23 + order);
            const ComplexVector big_x = forward(path, r.get(), x);
            double energy = 0, spectrum = 0;
            for (int i = 0; i < n; ++i) {
                energy += double(x[i].re) * x[i].re + double(x[i].im) * x[i].im;
                spectrum += double(big_x[i].re) * big_x[i].re + double(big_x[i].im) * big_x[i].im;
            }
            // Unscaled, the energy of the spectrum is N times that of the input. Energies are
            // squares, so a relative error in the values counts about twice here.
            EXPECT_NEAR(spectrum / (n * energy), 1.0, 2 * error_bound(order));

            // x shifted by s: X[k] exp(-j 2 pi s k / N).
            const int s = n / 2 + 1 < n ? n / 2 + 1 : 1;
            ComplexVector shifted(size_t(n), ComplexFloat{0, 0});
            for (int i = 0; i < n; ++i) shifted[size_t((i + s) % n)] = x[size_t(i)];
            std::vector<ComplexDouble> want(static_cast<size_t>(n));
            for (int k = 0; k < n; ++k) {
                // The product is reduced modulo n as an integer, which keeps the angle under one
                // turn without rounding: for n = 8, s = 5 and k = 3, 15 becomes 7.
                const double a = -6.283185307179586 * double((int64_t(s) * k) % n) / n;
                want[size_t(k)] = {big_x[k].re * std::cos(a) - big_x[k].im * std::sin(a),
                                   big_x[k].re * std::sin(a) + big_x[k].im * std::cos(a)};
            }
            // The expectation is built from the path's own spectrum, not from a direct DFT, so the
            // errors of two transforms add up.
            EXPECT_LE(relative_error(forward(path, r.get(), shifted), want), 2 * error_bound(order));

            // A unit impulse at p: X[k] = exp(-j 2 pi p k / N), inverse conjugated.
            const int p = 3 % n;
            ComplexVector impulse(size_t(n), ComplexFloat{0, 0});
            impulse[size_t(p)] = {1, 0};
            for (bool inv : {false, true}) {
                const ComplexVector got = transform(path, r.get(), impulse, inv);
                for (int k = 0; k < n; ++k) {
                    const double a = (inv ? 6.283185307179586 : -6.283185307179586) * double((p * k) % n) / n;
                    // Each expected value has magnitude 1, so an absolute tolerance serves. It is
                    // for one element instead of the whole norm and therefore wider, about 9.5e-6
                    // at order 10. The ASSERT stops at the first bad k.
                    ASSERT_NEAR(got[size_t(k)].re, std::cos(a), 4 * error_bound(order)) << k;
                    ASSERT_NEAR(got[size_t(k)].im, std::sin(a), 4 * error_bound(order)) << k;
                }
            }
        }
    });
}

// The inverse is the conjugated forward of the conjugate, bit for bit, on
// the SIMD paths.
TEST(FftEntries, SimdInverseIsTheConjugatedForward) {
    test::for_each_simd_path([](int path) {
        for (int order = 0; order <= kTopOrder; ++order) {
            SCOPED_TRACE(order);
            // The flag must scale both directions by the same factor. One that scaled a single
            // direction would make the two sides differ by N.
            Record r(path, order, SCALE_BY_SQRT_N);
            ASSERT_EQ(r.status(), STATUS_OK);
            const ComplexVector x = random_complex(1 << order, 29 + order);
            // Conjugation flips only the sign bit, with no arithmetic, and the comparison tells -0
            // from +0, so the signs of zeros have to agree as well.
            ZEL32_EXPECT_SAME_BITS(inverse(path, r.get(), x),
                                   test::conjugated(forward(path, r.get(), test::conjugated(x))));
        }
    });
}

// One point is copied bit for bit (a signalling NaN included) unless the
// record scales that direction, by 1.0.
TEST(FftEntries, SinglePoint) {
    for_each_path([](int path) {
        // Both are signalling NaNs: exponent bits all set, the top fraction bit clear and the rest
        // not zero. Arithmetic on them would set that top bit.
        const ComplexVector x = {{float_of(0x7F800123u), float_of(0xFFA00001u)}};
        Record plain(path, 0, SCALE_NONE);
        ASSERT_EQ(plain.status(), STATUS_OK);
        ZEL32_EXPECT_SAME_BITS(forward(path, plain.get(), x), x);
        const ComplexVector got = inverse(path, plain.get(), x);
        // Compared as integers, because the macro takes any NaN for any other. A value that went
        // through arithmetic would typically read 0x7FC00123 here.
        EXPECT_EQ(bits_of(got[0].re), 0x7F800123u);
        EXPECT_EQ(bits_of(got[0].im), 0xFFA00001u);
        Record scaled(path, 0, SCALE_FORWARD_BY_N);
        ASSERT_EQ(scaled.status(), STATUS_OK);
        // With N = 1 the factor 1/N is exactly 1.0, so finite values such as those in y come
        // through the scaled kernel with the same bits.
        EXPECT_EQ(scaled.get()->scale_factor, 1.0f);
        const ComplexVector y = {{-2.5f, 0.125f}};
        ZEL32_EXPECT_SAME_BITS(forward(path, scaled.get(), y), y);
        ZEL32_EXPECT_SAME_BITS(inverse(path, scaled.get(), y), y);
    });
}

}  // namespace
}  // namespace zel32
