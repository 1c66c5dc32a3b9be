// The two filters whose source carries its own history, through i050 on
// every path with records from the internal creator: the generic loops and
// the 64-tap kernels against double-precision sums; the kernels against the
// generic path at every source alignment and counts 1 to 7; sources of
// exactly the samples the outputs need against a guard page, and with a NaN
// just past them; the creator's checks and the entry's refusal of records
// and counts it cannot serve.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "fir/filter/filter.h"
#include "fir/filter/history_state.h"
#include "fir/filter/kernel64.h"
#include "fir/fir_filter_support.h"
#include "fir/fir_support.h"
#include "support/guarded.h"
#include "support/paths.h"

namespace zel32 {
namespace {

using test::for_each_path;
using test::table;

struct Record {
    FirState* s = nullptr;
    Status status;
    Record(int path, uint32_t id, const std::vector<float>& h, int32_t U = 1, int32_t up = 0, int32_t D = 1,
           int32_t down = 0) {
        status = fir_create_history_state(path, &s, id, h.data(), int32_t(h.size()), U, up, D, down);
    }
    ~Record() {
        if (s != nullptr) {
            EXPECT_EQ(table().fir_free_state[PATH_GENERIC](s), STATUS_OK);
        }
    }
    Record(const Record&) = delete;
    Record& operator=(const Record&) = delete;
};

struct Polyphase {
    int32_t T, U, D, up, down;
};

// The inputs a call reads: count + T - 1 (history), or up to the last
// sample of the last output (polyphase).
size_t history_inputs(int32_t T, int32_t count) { return size_t(count + T - 1); }

// Output m of the polyphase filter: the samples from the first at or past
// its fine position down + mD against taps o, o + U, ... below T, with the
// taps applied in stored order, h reversed.
struct Output {
    double value, bound;
    int64_t last_input;
};

std::vector<Output> polyphase_reference(const Polyphase& q, const std::vector<float>& h, const std::vector<float>& x,
                                        int32_t count) {
    std::vector<Output> out;
    for (int64_t f = q.down; f < int64_t(count) * q.U * q.D; f += q.D) {
        int64_t p = 0;
        while (q.up + p * q.U < f) ++p;
        const int64_t o = q.up + p * q.U - f;
        double y = 0, magnitude = 0;
        int64_t last = -1;
        for (int64_t j = 0; o + j * q.U < q.T; ++j) {
            const double t = h[size_t(q.T - 1 - (o + j * q.U))];
            const double v = size_t(p + j) < x.size() ? x[size_t(p + j)] : std::nan("");
            y += t * v;
            magnitude += std::fabs(t * v);
            last = p + j;
        }
        out.push_back({y, test::sum_bound(q.T, magnitude), last});
    }
    return out;
}

size_t polyphase_inputs(const Polyphase& q, const std::vector<float>& h, int32_t count) {
    int64_t last = -1;
    const std::vector<float> none(size_t(int64_t(count) * q.D + q.T), 0.0f);
    for (const Output& o : polyphase_reference(q, h, none, count)) last = std::max(last, o.last_input);
    return size_t(last + 1);
}

// Runs one call with the source as exactly `inputs` floats ending at a guard
// page (guard), or followed by a NaN, or at a byte offset from a 64-byte
// boundary (offset), and returns the outputs.
enum class Source { guard, nan_after, offset };

// The outputs of one call on a source placed as `where` says; with `again`,
// the outputs of a second call on the same source (the same address: the
// kernels pick their loads by the source's alignment).
std::vector<float> run(int path, FirState* s, const std::vector<float>& x, size_t inputs, int32_t count,
                       size_t outputs, Source where, size_t offset = 0, std::vector<float>* again = nullptr) {
    const std::vector<float> head(x.begin(), x.begin() + long(inputs));
    auto filter = [&](const float* src) {
        std::vector<float> y(outputs + 1, -777.0f);
        EXPECT_EQ(table().fir_filter_block[path](src, y.data(), count, s), STATUS_OK);
        EXPECT_EQ(y[outputs], -777.0f) << "written past the outputs";
        y.resize(outputs);
        return y;
    };
    auto both = [&](const float* src) {
        std::vector<float> y = filter(src);
        if (again != nullptr) *again = filter(src);
        return y;
    };
    if (where == Source::guard) {
        test::AtGuard<float> src(head);
        return both(src.get());
    }
    if (where == Source::nan_after) {
        std::vector<float> src = head;
        src.resize(inputs + 4, std::numeric_limits<float>::quiet_NaN());
        return both(src.data());
    }
    test::Placed<float> src(head, offset);
    return both(src.get());
}

TEST(HistoryFilter, DotProductsOfTheWindows) {
    for_each_path([&](int path) {
        for (int32_t T : {1, 2, 3, 4, 5, 17, 63, 64, 65, 100}) {
            const std::vector<float> h = test::random_floats(size_t(T), uint32_t(T));
            Record r(path, FIR_ID_DIRECT_HISTORY, h);
            ASSERT_EQ(r.status, STATUS_OK);
            for (int32_t count : {1, 2, 3, 4, 5, 6, 7, 8, 9, 37, 100}) {
                const size_t inputs = history_inputs(T, count);
                const std::vector<float> x = test::random_floats(inputs, uint32_t(count * 5 + T));
                std::vector<double> expected(static_cast<size_t>(count)), bound(static_cast<size_t>(count));
                for (int32_t j = 0; j < count; ++j) {
                    double y = 0, magnitude = 0;
                    for (int32_t k = 0; k < T; ++k) {
                        const double p = double(h[size_t(T - 1 - k)]) * x[size_t(j + k)];
                        y += p;
                        magnitude += std::fabs(p);
                    }
                    expected[size_t(j)] = y;
                    bound[size_t(j)] = test::sum_bound(T, magnitude);
                }
                for (Source where : {Source::guard, Source::nan_after}) {
                    SCOPED_TRACE(::testing::Message() << "T " << T << " count " << count
                                                      << (where == Source::guard ? " at a guard" : " NaN after"));
                    const std::vector<float> y = run(path, r.s, x, inputs, count, size_t(count), where);
                    test::expect_near_all(expected, bound, y.data(), size_t(count), "history");
                }
            }
        }
    });
}

// The 64-tap kernel (SSSE3 on) and the generic loop (every other path) give
// the same outputs up to rounding, at every source alignment and for counts
// 1 to 7 (the groups, the one-output form and the mix of both).
TEST(HistoryFilter, SixtyFourTapKernelsAgreeWithTheGenericLoop) {
    const std::vector<float> h = test::random_floats(FIR_KERNEL64_TAPS, 64);
    Record reference(PATH_GENERIC, FIR_ID_DIRECT_HISTORY, h);
    for (size_t offset : {0u, 4u, 8u, 12u, 2u}) {
        for (int32_t count = 1; count <= 12; ++count) {
            SCOPED_TRACE(::testing::Message() << "offset " << offset << " count " << count);
            const size_t inputs = history_inputs(64, count);
            const std::vector<float> x = test::random_floats(inputs, uint32_t(count + 100 * offset));
            const std::vector<float> want =
                run(PATH_GENERIC, reference.s, x, inputs, count, size_t(count), Source::offset, offset);
            std::vector<double> expected(want.begin(), want.end()), bound(static_cast<size_t>(count));
            for (int32_t j = 0; j < count; ++j) {
                double magnitude = 0;
                for (int k = 0; k < 64; ++k) magnitude += std::fabs(double(h[size_t(63 - k)]) * x[size_t(j + k)]);
                bound[size_t(j)] = 2 * test::sum_bound(64, magnitude);
            }
            for_each_path([&](int path) {
                Record r(path, FIR_ID_DIRECT_HISTORY, h);
                const std::vector<float> y = run(path, r.s, x, inputs, count, size_t(count), Source::offset, offset);
                test::expect_near_all(expected, bound, y.data(), size_t(count), "64 taps");
            });
        }
    }
}

const Polyphase kPolyphase[] = {
    {64, 1, 10, 0, 0},  // the straight-line kernel from SSSE3 on
    {64, 1, 10, 0, 1},  // a down phase: the generic loop on every path
    {64, 1, 10, 0, 9},  {64, 2, 10, 0, 0}, {63, 1, 10, 0, 0}, {5, 2, 3, 1, 2}, {3, 4, 1, 0, 0},
    {10, 3, 7, 2, 5},   {1, 1, 1, 0, 0},   {7, 5, 2, 4, 1},   {100, 3, 4, 0, 0},
};

TEST(PolyphaseDirectFilter, OutputsOfTheFineGrid) {
    for_each_path([&](int path) {
        for (const Polyphase& q : kPolyphase) {
            const std::vector<float> h = test::random_floats(size_t(q.T), uint32_t(q.T * 7 + q.U + q.D));
            Record r(path, FIR_ID_POLYPHASE_DIRECT, h, q.U, q.up, q.D, q.down);
            ASSERT_EQ(r.status, STATUS_OK);
            for (int32_t count : {1, 2, 3, 4, 5, 6, 7, 20, 37}) {
                const size_t inputs = polyphase_inputs(q, h, count);
                const std::vector<float> x = test::random_floats(inputs, uint32_t(count * 3 + q.T));
                const std::vector<Output> ref = polyphase_reference(q, h, x, count);
                ASSERT_EQ(ref.size(), size_t(count) * size_t(q.U));
                std::vector<double> expected, bound;
                for (const Output& o : ref) {
                    expected.push_back(o.value);
                    bound.push_back(o.bound);
                }
                for (Source where : {Source::guard, Source::nan_after}) {
                    SCOPED_TRACE(::testing::Message() << "T " << q.T << " U " << q.U << " D " << q.D << " up " << q.up
                                                      << " down " << q.down << " count " << count);
                    std::vector<float> again;
                    const std::vector<float> y = run(path, r.s, x, inputs, count, ref.size(), where, 0, &again);
                    test::expect_near_all(expected, bound, y.data(), ref.size(), "polyphase");
                    // The phases are read, never advanced: the same call again gives the same bits.
                    EXPECT_TRUE(test::same_bits(y.data(), again.data(), y.size()));
                }
            }
        }
    });
}

// Fewer taps than the up factor: outputs whose offset is at least T are 0.
TEST(PolyphaseDirectFilter, OffsetsBeyondTheTapsGiveZero) {
    for_each_path([&](int path) {
        const std::vector<float> h = {1.0f, 2.0f};
        Record r(path, FIR_ID_POLYPHASE_DIRECT, h, 5, 0, 1, 0);
        const std::vector<float> x(8, 1.0f);
        std::vector<float> y(20, -1.0f);
        ASSERT_EQ(table().fir_filter_block[path](x.data(), y.data(), 4, r.s), STATUS_OK);
        for (size_t m = 0; m < y.size(); ++m) EXPECT_EQ(y[m], m % 5 == 0 ? 2.0f : (m % 5 == 4 ? 1.0f : 0.0f)) << m;
    });
}

TEST(HistoryStateCreator, StatusesInCheckOrder) {
    const std::vector<float> h(8, 1.0f);
    FirState* out = reinterpret_cast<FirState*>(uintptr_t(0x40));
    struct Case {
        FirState** out;
        uint32_t id;
        const float* taps;
        int32_t T, U, up, D, down;
        Status expected;
    };
    const Case cases[] = {
        {nullptr, FIR_ID_POLYPHASE_DIRECT, h.data(), 8, 1, 0, 1, 0, STATUS_NULL_POINTER},
        {&out, FIR_ID_POLYPHASE_DIRECT, nullptr, 8, 1, 0, 1, 0, STATUS_NULL_POINTER},
        {&out, FIR_ID_SINGLE, h.data(), 8, 1, 0, 1, 0, STATUS_BAD_CONTEXT},
        {&out, FIR_ID_POLYPHASE_DIRECT, h.data(), 0, 0, 0, 1, 0, STATUS_BAD_TAP_COUNT},
        {&out, FIR_ID_POLYPHASE_DIRECT, h.data(), 8, 0, 5, 1, 0, STATUS_BAD_RATE},
        {&out, FIR_ID_POLYPHASE_DIRECT, h.data(), 8, 1, 0, 0, 0, STATUS_BAD_RATE},
        {&out, FIR_ID_POLYPHASE_DIRECT, h.data(), 8, 2, 2, 1, 0, STATUS_BAD_PHASE},
        {&out, FIR_ID_POLYPHASE_DIRECT, h.data(), 8, 2, -1, 1, 0, STATUS_BAD_PHASE},
        {&out, FIR_ID_POLYPHASE_DIRECT, h.data(), 8, 2, 1, 3, 3, STATUS_BAD_PHASE},
        {&out, FIR_ID_POLYPHASE_DIRECT, h.data(), 8, 2, 1, 3, -1, STATUS_BAD_PHASE},
        // The factors and phases mean nothing to the plain history filter.
        {&out, FIR_ID_DIRECT_HISTORY, h.data(), 8, 0, 7, 0, -3, STATUS_OK},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "expected " << c.expected);
        out = reinterpret_cast<FirState*>(uintptr_t(0x40));
        EXPECT_EQ(fir_create_history_state(PATH_SSE2, c.out, c.id, c.taps, c.T, c.U, c.up, c.D, c.down), c.expected);
        if (c.expected == STATUS_OK) {
            EXPECT_EQ(out->id, c.id);
            EXPECT_EQ(table().fir_free_state[PATH_GENERIC](out), STATUS_OK);
        } else if (c.out != nullptr) {
            EXPECT_EQ(out, reinterpret_cast<FirState*>(uintptr_t(0x40)));
        }
    }
}

// The taps area: the reversed taps, as four shifted copies of (T+6)&~3
// floats on the paths whose filters read them.
TEST(HistoryStateCreator, TapsReversedInThePathsLayout) {
    for_each_path([&](int path) {
        const std::vector<float> h = test::random_floats(64, 9);
        Record r(path, FIR_ID_DIRECT_HISTORY, h);
        ASSERT_TRUE(test::aligned_to(r.s->taps, 16));
        const int copies = test::fir_tuning(path).FIR_SHIFTED_TAP_COPIES ? 4 : 1;
        const int length = copies == 4 ? FIR_KERNEL64_COPY : 64;
        for (int c = 0; c < copies; ++c)
            for (int i = 0; i < length; ++i) {
                const int k = i - c;
                EXPECT_EQ(r.s->taps[c * length + i], k >= 0 && k < 64 ? h[size_t(63 - k)] : 0.0f);
            }
        EXPECT_EQ(r.s->fft_spec, nullptr);
        EXPECT_EQ(r.s->fft_length, -1);
        EXPECT_EQ(r.s->owns_memory, 1);
    });
}

}  // namespace
}  // namespace zel32
