// Multirate filtering through i050 on every path, all three modes and both
// bank layouts: streams cut into calls of random sizes against a
// double-precision resampler (zero-stuff by U, filter, keep every D-th
// sample, with the phases and the initial delay line), the generic path bit
// for bit the same for every split, the delay line exact after every call,
// sources and destinations of exactly the call's size against guard pages,
// and the mended short case: a NaN or an infinity staged once leaves later
// calls finite.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "fir/filter/filter.h"
#include "fir/fir_filter_support.h"
#include "fir/fir_support.h"
#include "support/alloc_log.h"
#include "support/bits.h"
#include "support/guarded.h"
#include "support/paths.h"

namespace zel32 {
namespace {

using test::for_each_path;
using test::table;

struct Rates {
    int32_t T, U, D, up, down;
};

::testing::Message describe(const Rates& r, FirBankLayout layout) {
    return ::testing::Message() << (layout == FirBankLayout::padded ? "padded" : "indexed") << " T " << r.T << " U "
                                << r.U << " D " << r.D << " up " << r.up << " down " << r.down;
}

// A state from the path's creator of the layout; released with the test.
struct State {
    FirState* s = nullptr;
    State(int path, FirBankLayout layout, const Rates& r, const std::vector<float>& h, const float* delay) {
        Status status = STATUS_BAD_CONTEXT;
        const test::FirBuilder build = layout == FirBankLayout::padded ? test::kFirRoutines[path].padded
                                                                       : test::kFirRoutines[path].indexed;
        s = build(h.data(), r.T, r.U, r.up, r.D, r.down, delay, &status, FIR_ID_MULTIRATE);
        EXPECT_EQ(status, STATUS_OK);
        if (s != nullptr) {
            EXPECT_EQ(s->mode, layout == FirBankLayout::padded ? FIR_MODE_PADDED_BANK
                               : r.U == 1                      ? FIR_MODE_INDEXED_DECIMATE
                                                               : FIR_MODE_INDEXED_RESAMPLE);
        }
    }
    ~State() {
        if (s != nullptr) test::release(s);
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
};

// The stream the resampler sees: input p for p >= 0, the initial delay line
// (newest first) for p = -1 .. -L, zeros before.
struct Stream {
    std::vector<float> history;
    std::vector<float> x;
    double at(int64_t p) const {
        if (p >= 0) return x[size_t(p)];
        return -p <= int64_t(history.size()) ? history[size_t(-p - 1)] : 0.0;
    }
};

struct Expected {
    double value;
    double bound;
    bool touches_special;  // a product with a NaN or an infinity
};

// y[m] = sum of h[k] x[p] over U p + up = down + D m - k.
Expected resampled(const Rates& r, const std::vector<float>& h, const Stream& s, int64_t m) {
    double y = 0, magnitude = 0;
    bool special = false;
    for (int64_t k = 0; k < r.T; ++k) {
        const int64_t fine = r.down + int64_t(r.D) * m - k - r.up;
        if (((fine % r.U) + r.U) % r.U != 0) continue;
        const int64_t p = (fine - ((fine % r.U) + r.U) % r.U) / r.U;
        const double v = s.at(p);
        if (!std::isfinite(v)) {
            special = true;
            continue;
        }
        y += double(h[size_t(k)]) * v;
        magnitude += std::fabs(double(h[size_t(k)]) * v);
    }
    return {y, test::sum_bound(r.T, magnitude), special};
}

// Where each call's source and destination sit.
enum class Placement {
    plain,       // vectors with room after them
    guard,       // exactly the call's floats, ending at a guard page
    nan_after,   // a NaN just past the source's last sample
};

struct StreamRun {
    std::vector<float> out;
    std::vector<std::vector<float>> lines;  // the delay line after each call
};

// Filters the stream in calls of the given counts (count*D inputs each).
StreamRun filter_stream(int path, FirState* state, const Rates& r, const std::vector<float>& x,
                  const std::vector<int32_t>& counts, Placement placement) {
    StreamRun run;
    size_t at = 0;
    const int32_t L = state->delay_length;
    for (int32_t count : counts) {
        const size_t n_in = size_t(count) * size_t(r.D), n_out = size_t(count) * size_t(r.U);
        const std::vector<float> chunk(x.begin() + long(at), x.begin() + long(at + n_in));
        std::vector<float> out(n_out);
        Status status;
        if (placement == Placement::guard) {
            test::AtGuard<float> src(chunk);
            test::GuardedBuffer dst(n_out * 4);
            status =
                table().fir_filter_block[path](src.get(), reinterpret_cast<float*>(dst.end_aligned()), count, state);
            std::memcpy(out.data(), dst.end_aligned(), n_out * 4);
        } else {
            std::vector<float> src(chunk);
            src.resize(n_in + 8, placement == Placement::nan_after ? std::numeric_limits<float>::quiet_NaN() : 0.0f);
            status = table().fir_filter_block[path](src.data(), out.data(), count, state);
        }
        EXPECT_EQ(status, STATUS_OK);
        run.out.insert(run.out.end(), out.begin(), out.end());
        run.lines.emplace_back(state->delay, state->delay + L);
        at += n_in;
    }
    return run;
}

// Checks a run against the resampler and the delay lines against the
// stream; outputs that meet a NaN or an infinity are not looked at.
void check_run(const Rates& r, const std::vector<float>& h, const Stream& s, const std::vector<int32_t>& counts,
               const StreamRun& run) {
    int shown = 0;
    for (size_t m = 0; m < run.out.size(); ++m) {
        const Expected e = resampled(r, h, s, int64_t(m));
        if (e.touches_special) continue;
        if (!(std::fabs(run.out[m] - e.value) <= e.bound) && shown++ < 5) {
            ADD_FAILURE() << "output " << m << " is " << run.out[m] << ", expected " << e.value;
        }
    }
    int64_t consumed = 0;
    for (size_t c = 0; c < counts.size(); ++c) {
        consumed += int64_t(counts[c]) * r.D;
        const std::vector<float>& line = run.lines[c];
        for (size_t i = 0; i < line.size(); ++i) {
            const double want = s.at(consumed - int64_t(line.size()) + int64_t(i));
            if (!test::same_result(float(want), line[i])) {
                ADD_FAILURE() << "after call " << c << " delay line element " << i << " is " << line[i] << ", expected "
                              << want;
                return;
            }
        }
    }
}

// Call sizes below and above the short-case limit of the state.
std::vector<int32_t> random_counts(std::mt19937& gen, const FirState& s, int32_t D, int calls) {
    const int32_t short_max = s.staged_inputs / D;
    std::uniform_int_distribution<int32_t> pick(1, 3 * short_max + 6);
    std::vector<int32_t> counts;
    for (int i = 0; i < calls; ++i)
        counts.push_back(i % 3 == 0 ? 1 + int32_t(gen() % uint32_t(short_max + 1)) : pick(gen));
    return counts;
}

int32_t total(const std::vector<int32_t>& counts) {
    int32_t n = 0;
    for (int32_t c : counts) n += c;
    return n;
}

const Rates kCases[] = {
    {5, 2, 3, 0, 0},   {5, 1, 3, 0, 0},   {5, 1, 3, 0, 2},     {5, 3, 2, 1, 1},     {2, 4, 1, 0, 0},
    {2, 4, 1, 3, 0},   {7, 1, 2, 0, 1},   {6, 1, 2, 1, 0},     {9, 2, 7, 1, 6},     {10, 2, 7, 0, 3},
    {1, 1, 2, 0, 1},   {1, 7, 1, 6, 0},   {3, 1, 5, 0, 4},     {4, 2, 1, 1, 0},     {64, 1, 4, 0, 3},
    {33, 3, 2, 2, 1},  {48, 4, 1, 0, 0},  {17, 1, 10, 0, 9},   {40, 2, 3, 1, 2},    {12, 5, 3, 4, 2},
    {96, 3, 2, 0, 0},  {30, 1, 2, 0, 0},  {294, 147, 160, 7, 100},
    // Indexed lanes padded with zero taps past a short call's inputs.
    {13, 9, 1, 0, 0},  {9, 6, 4, 0, 1},   {37, 9, 2, 0, 1},    {8, 7, 8, 4, 7},
};

TEST(MultirateFilter, StreamsInRandomCallsMatchTheResampler) {
    for_each_path([&](int path) {
        for (const Rates& r : kCases) {
            for (FirBankLayout layout : {FirBankLayout::padded, FirBankLayout::indexed}) {
                SCOPED_TRACE(describe(r, layout));
                std::mt19937 gen(uint32_t(r.T * 977 + r.U * 31 + r.D * 7 + r.up + r.down * 3));
                const std::vector<float> h = test::random_floats(size_t(r.T), gen());
                Stream s;
                s.history = test::random_floats(size_t((r.T + r.U - 1) / r.U), gen());
                State st(path, layout, r, h, s.history.data());
                ASSERT_NE(st.s, nullptr);
                const std::vector<int32_t> counts = random_counts(gen, *st.s, r.D, 9);
                s.x = test::random_floats(size_t(total(counts)) * size_t(r.D), gen());
                const StreamRun run = filter_stream(path, st.s, r, s.x, counts, Placement::plain);
                check_run(r, h, s, counts, run);
            }
        }
    });
}

// On the generic path every output is one x87 sum over the same products in
// the same order whichever call computes it, so any split of a stream gives
// the same bits; on the SIMD paths a split changes only roundings.
TEST(MultirateFilter, GenericPathGivesTheSameBitsForEverySplit) {
    for (const Rates& r : kCases) {
        for (FirBankLayout layout : {FirBankLayout::padded, FirBankLayout::indexed}) {
            SCOPED_TRACE(describe(r, layout));
            std::mt19937 gen(uint32_t(r.T + 5 * r.U + 11 * r.D));
            const std::vector<float> h = test::random_floats(size_t(r.T), gen());
            const std::vector<float> history = test::random_floats(size_t((r.T + r.U - 1) / r.U), gen());
            State probe(PATH_GENERIC, layout, r, h, history.data());
            ASSERT_NE(probe.s, nullptr);
            const std::vector<int32_t> counts = random_counts(gen, *probe.s, r.D, 8);
            const std::vector<float> x = test::random_floats(size_t(total(counts)) * size_t(r.D), gen());
            State whole(PATH_GENERIC, layout, r, h, history.data());
            const StreamRun one = filter_stream(PATH_GENERIC, whole.s, r, x, {total(counts)}, Placement::plain);
            const StreamRun split = filter_stream(PATH_GENERIC, probe.s, r, x, counts, Placement::plain);
            ASSERT_EQ(one.out.size(), split.out.size());
            EXPECT_TRUE(test::same_bits(one.out.data(), split.out.data(), one.out.size()));
            EXPECT_EQ(one.lines.back(), split.lines.back());
        }
    }
}

// Every call's source is exactly count*D floats ending at a guard page and
// its destination exactly count*U floats ending at another; then the same
// with a NaN just past the source's last sample, which no output may see.
TEST(MultirateFilter, ReadsOnlyTheCallsInputsAndWritesOnlyItsOutputs) {
    for_each_path([&](int path) {
        for (const Rates& r : kCases) {
            for (FirBankLayout layout : {FirBankLayout::padded, FirBankLayout::indexed}) {
                SCOPED_TRACE(describe(r, layout));
                std::mt19937 gen(uint32_t(r.T * 3 + r.U * 5 + r.D * 7));
                const std::vector<float> h = test::random_floats(size_t(r.T), gen());
                for (Placement placement : {Placement::guard, Placement::nan_after}) {
                    Stream s;
                    s.history.assign(size_t((r.T + r.U - 1) / r.U), 0.0f);
                    State st(path, layout, r, h, nullptr);
                    ASSERT_NE(st.s, nullptr);
                    const std::vector<int32_t> counts = random_counts(gen, *st.s, r.D, 6);
                    s.x = test::random_floats(size_t(total(counts)) * size_t(r.D), gen());
                    const StreamRun run = filter_stream(path, st.s, r, s.x, counts, placement);
                    check_run(r, h, s, counts, run);
                }
            }
        }
    });
}

// The mended short case. A first short call fills the staged room and ends
// in NaNs (or infinities) from where later, shorter calls' inputs end; the
// later calls' groups read staged positions past their own inputs, where
// those values would remain. Once the values have left the delay line, the
// later calls are finite and right. Before that a product of a zero tap with
// one may reach outputs that do not depend on it (the padded bank pads with
// zeros), so those calls are not looked at.
TEST(MultirateFilter, SpecialValuesStagedOnceLeaveLaterShortCallsFinite) {
    for_each_path([&](int path) {
        for (const Rates& r : kCases) {
            for (FirBankLayout layout : {FirBankLayout::padded, FirBankLayout::indexed}) {
                for (float special :
                     {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
                    std::mt19937 gen(uint32_t(r.T * 13 + r.U + r.D));
                    const std::vector<float> h = test::random_floats(size_t(r.T), gen());
                    State probe(path, layout, r, h, nullptr);
                    ASSERT_NE(probe.s, nullptr);
                    const int32_t short_max = probe.s->staged_inputs / r.D;
                    for (int32_t later : {1, 2, 4, 5, short_max / 2, short_max - 1}) {
                        if (later < 1 || later >= short_max) continue;
                        SCOPED_TRACE(describe(r, layout) << " special " << special << " later calls " << later);
                        State st(path, layout, r, h, nullptr);
                        std::vector<int32_t> counts = {short_max};
                        const int32_t L = st.s->delay_length;
                        const int32_t calls = 2 + (L + r.D * later - 1) / (r.D * later) + 3;
                        counts.insert(counts.end(), size_t(calls), later);
                        Stream s;
                        s.history.assign(size_t(L), 0.0f);
                        s.x = test::random_floats(size_t(total(counts)) * size_t(r.D), gen());
                        const size_t n_first = size_t(short_max) * size_t(r.D);
                        for (size_t i = size_t(later) * size_t(r.D); i < n_first; ++i) s.x[i] = special;
                        const StreamRun run = filter_stream(path, st.s, r, s.x, counts, Placement::plain);
                        // The first call that starts with every special value out of the line.
                        const int64_t gone = int64_t(n_first) + L;
                        int64_t consumed = 0;
                        size_t first = 0;
                        for (size_t c = 0; c < counts.size() && consumed < gone; ++c) {
                            consumed += int64_t(counts[c]) * r.D;
                            first += size_t(counts[c]) * size_t(r.U);
                        }
                        ASSERT_LT(first, run.out.size());
                        int shown = 0;
                        for (size_t m = first; m < run.out.size(); ++m) {
                            const Expected e = resampled(r, h, s, int64_t(m));
                            EXPECT_FALSE(e.touches_special);
                            if (!(std::fabs(run.out[m] - e.value) <= e.bound) && shown++ < 3) {
                                ADD_FAILURE() << "output " << m << " is " << run.out[m] << ", expected " << e.value;
                            }
                        }
                    }
                }
            }
        }
    });
}

// Worked examples, T = 5: U 2, D 3 (22 staged inputs, 8 staged
// outputs): count 8 is long (outputs 8 to 15 from the tail, the line
// x21 x22 x23), count 3 short (the line x6 x7 x8); U 1, D 3 with the
// indexed layout: count 6 short, 7 long; T = 2, U 4, D 1: count 8 short, 9
// long, and outputs 2 and 3 of every group are 0.
TEST(MultirateFilter, WorkedExamples) {
    const std::vector<float> h = {1, 2, 3, 4, 5};
    for_each_path([&](int path) {
        for (FirBankLayout layout : {FirBankLayout::padded, FirBankLayout::indexed}) {
            const Rates r = {5, 2, 3, 0, 0};
            for (int32_t count : {8, 3}) {
                State st(path, layout, r, h, nullptr);
                ASSERT_EQ(st.s->staged_inputs, 22);
                ASSERT_EQ(st.s->staged_outputs, 8);
                std::vector<float> x(size_t(3 * count));
                for (size_t i = 0; i < x.size(); ++i) x[i] = float(i + 1);
                std::vector<float> y(size_t(2 * count));
                ASSERT_EQ(table().fir_filter_block[path](x.data(), y.data(), count, st.s), STATUS_OK);
                // y0 = h0 x0, y1 = h1 x1 + h3 x0, y2 = h0 x3 + h2 x2 + h4 x1, y3 = h1 x4 + h3 x3.
                EXPECT_EQ(y[0], 1.0f);
                EXPECT_EQ(y[1], 2 * 2.0f + 4 * 1.0f);
                EXPECT_EQ(y[2], 1 * 4.0f + 3 * 3.0f + 5 * 2.0f);
                EXPECT_EQ(y[3], 2 * 5.0f + 4 * 4.0f);
                for (size_t m = 2; m + 2 < y.size(); ++m) EXPECT_EQ(y[m + 2], y[m] + (m % 2 == 0 ? 27.0f : 18.0f));
                EXPECT_EQ(std::vector<float>(st.s->delay, st.s->delay + 3),
                          (std::vector<float>{float(3 * count - 2), float(3 * count - 1), float(3 * count)}));
            }
        }
        const Rates two = {2, 4, 1, 0, 0};
        for (FirBankLayout layout : {FirBankLayout::padded, FirBankLayout::indexed}) {
            for (int32_t count : {8, 9}) {
                State st(path, layout, two, {1, 2}, nullptr);
                ASSERT_EQ(st.s->staged_inputs, 8);
                ASSERT_EQ(st.s->staged_outputs, 16);
                std::vector<float> x(size_t(count), 1.0f), y(size_t(4 * count), -1.0f);
                ASSERT_EQ(table().fir_filter_block[path](x.data(), y.data(), count, st.s), STATUS_OK);
                for (size_t m = 0; m < y.size(); ++m) EXPECT_EQ(y[m], m % 4 == 0 ? 1.0f : (m % 4 == 1 ? 2.0f : 0.0f));
            }
        }
    });
}

// Long calls at the rates of the benchmark, through the layout i049 picks.
TEST(MultirateFilter, LongCallsAtBenchmarkRates) {
    const Rates rates[] = {{48, 1, 2, 0, 0}, {96, 1, 4, 0, 0}, {48, 2, 1, 0, 0}, {96, 4, 1, 0, 0},
                           {48, 2, 3, 0, 0}, {72, 3, 2, 0, 0}, {3528, 147, 160, 0, 0}};
    for_each_path([&](int path) {
        for (const Rates& r : rates) {
            SCOPED_TRACE(::testing::Message() << "T " << r.T << " U " << r.U << " D " << r.D);
            const std::vector<float> h = test::random_floats(size_t(r.T), uint32_t(r.T));
            FirState* state = nullptr;
            ASSERT_EQ(table().fir_create_state[path](&state, h.data(), r.T, r.U, r.up, r.D, r.down, nullptr),
                      STATUS_OK);
            Stream s;
            s.history.assign(size_t(state->delay_length), 0.0f);
            const std::vector<int32_t> counts = {4096 / r.U + 1, 3000 / r.U + 7};
            s.x = test::random_floats(size_t(total(counts)) * size_t(r.D), 5);
            check_run(r, h, s, counts, filter_stream(path, state, r, s.x, counts, Placement::plain));
            EXPECT_EQ(table().fir_free_state[PATH_GENERIC](state), STATUS_OK);
        }
    });
}

// No allocation in a filter call.
TEST(MultirateFilter, CallsAllocateNothing) {
    for_each_path([&](int path) {
        for (FirBankLayout layout : {FirBankLayout::padded, FirBankLayout::indexed}) {
            const Rates r = {40, 2, 3, 1, 2};
            const std::vector<float> h = test::random_floats(40, 3);
            State st(path, layout, r, h, nullptr);
            const std::vector<float> x = test::random_floats(3000, 4);
            std::vector<float> y(2000);
            test::LoggedAllocations logged;
            test::alloc_log() = test::AllocLog{};
            for (int32_t count : {1, 5, 100, 1000})
                EXPECT_EQ(table().fir_filter_block[path](x.data(), y.data(), count, st.s), STATUS_OK);
            EXPECT_EQ(test::alloc_log().malloc_calls, 0);
        }
    });
}

}  // namespace
}  // namespace zel32
