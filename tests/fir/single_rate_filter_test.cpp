// Single-rate filtering through i050 on every path, states from i049:
// streams cut into calls of random sizes (direct-form and overlap-save
// blocks mixed) against a double-precision causal convolution continued
// from the initial delay line; the delay line exact after every call; the
// generic direct form bit for bit the same for every split; the short/long
// boundary of the direct form; the layout each path's direct form reads;
// the 511/512 routing and the overlap-save frame counts around one frame;
// every source and destination alignment; exact-size arrays at guard pages;
// no allocation in a call.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

#include "fir/filter/direct_kernel.h"
#include "fir/filter/filter.h"
#include "fir/fir_filter_support.h"
#include "fir/fir_support.h"
#include "support/alloc_log.h"
#include "support/guarded.h"
#include "support/paths.h"

namespace zel32 {
namespace {

using test::for_each_path;
using test::for_each_simd_path;
using test::table;

using State = test::SingleRateState;
using Stream = test::SingleRateStream;

using Expected = test::ConvolvedOutput;
using test::convolved;

// Where each call's arrays sit.
struct Placement {
    enum Kind { offsets, guard } kind = offsets;
    size_t src_offset = 0, dst_offset = 0;
};

struct Calls {
    std::vector<float> out;
    std::vector<std::vector<float>> lines;
};

Calls filter_stream(int path, FirState* state, const std::vector<float>& x, const std::vector<int32_t>& counts,
                    Placement where = {}) {
    Calls calls;
    size_t at = 0;
    for (int32_t count : counts) {
        const std::vector<float> chunk(x.begin() + long(at), x.begin() + long(at) + count);
        std::vector<float> out(static_cast<size_t>(count));
        if (where.kind == Placement::guard) {
            test::AtGuard<float> src(chunk);
            test::GuardedBuffer dst(size_t(count) * 4);
            EXPECT_EQ(
                table().fir_filter_block[path](src.get(), reinterpret_cast<float*>(dst.end_aligned()), count, state),
                STATUS_OK);
            std::memcpy(out.data(), dst.end_aligned(), size_t(count) * 4);
        } else {
            test::Placed<float> src(chunk, where.src_offset);
            test::FloatSlot dst(size_t(count), where.dst_offset);
            EXPECT_EQ(table().fir_filter_block[path](src.get(), dst.data(), count, state), STATUS_OK);
            EXPECT_TRUE(dst.frame_intact());
            out = dst.values();
        }
        calls.out.insert(calls.out.end(), out.begin(), out.end());
        EXPECT_EQ(state->delay_offset, 0);
        calls.lines.emplace_back(state->delay, state->delay + state->tap_count);
        at += size_t(count);
    }
    return calls;
}

bool uses_fft(const FirState& s, int32_t count) { return count >= FIR_FFT_MIN_COUNT && s.fft_length > 0; }

void check_calls(const std::vector<float>& h, const Stream& s, const FirState& state,
                 const std::vector<int32_t>& counts, const Calls& calls) {
    int shown = 0;
    int64_t j = 0, consumed = 0;
    for (size_t c = 0; c < counts.size(); ++c) {
        const bool fft = uses_fft(state, counts[c]);
        for (int32_t i = 0; i < counts[c]; ++i, ++j) {
            const Expected e = convolved(h, s, j);
            const double bound = fft ? e.fft_bound : e.direct_bound;
            if (!(std::fabs(calls.out[size_t(j)] - e.value) <= bound) && shown++ < 5) {
                ADD_FAILURE() << "call " << c << (fft ? " (overlap-save)" : " (direct)") << ": output " << j << " is "
                              << calls.out[size_t(j)] << ", expected " << e.value;
            }
        }
        consumed += counts[c];
        const std::vector<float>& line = calls.lines[c];
        for (size_t i = 0; i < line.size(); ++i) {
            const float want = float(s.at(consumed - int64_t(line.size()) + int64_t(i)));
            if (test::bits_of(want) != test::bits_of(line[i])) {
                ADD_FAILURE() << "after call " << c << " delay line element " << i << " is " << line[i]
                              << ", expected " << want;
                break;
            }
        }
    }
}

int32_t total(const std::vector<int32_t>& counts) {
    int32_t n = 0;
    for (int32_t c : counts) n += c;
    return n;
}

// Call sizes on both sides of the direct form's short case and, for states
// with an FFT, of FIR_FFT_MIN_COUNT and of one overlap-save frame.
std::vector<int32_t> random_counts(std::mt19937& gen, const FirState& s, int calls) {
    std::vector<int32_t> counts;
    const int32_t staged = s.staged_inputs;
    for (int i = 0; i < calls; ++i) {
        switch (gen() % 4) {
        case 0: counts.push_back(1 + int32_t(gen() % uint32_t(staged))); break;
        case 1: counts.push_back(staged + 1 + int32_t(gen() % 40)); break;
        case 2: counts.push_back(1 + int32_t(gen() % 600)); break;
        default:
            counts.push_back(s.fft_length > 0 ? FIR_FFT_MIN_COUNT + int32_t(gen() % 1600) : 1 + int32_t(gen() % 300));
        }
    }
    return counts;
}

TEST(SingleRateFilter, StreamsInRandomCallsMatchTheConvolution) {
    for_each_path([&](int path) {
        for (int T : {1, 2, 3, 4, 5, 7, 8, 9, 10, 16, 31, 32, 33, 63, 64, 65, 100, 127, 128, 200, 300}) {
            SCOPED_TRACE(::testing::Message() << "T " << T);
            std::mt19937 gen(uint32_t(T * 101));
            const std::vector<float> h = test::random_floats(size_t(T), gen());
            Stream s;
            s.history = test::random_floats(size_t(T), gen());
            State st(path, h, &s.history);
            ASSERT_NE(st.s, nullptr);
            const std::vector<int32_t> counts = random_counts(gen, *st.s, 10);
            s.x = test::random_floats(size_t(total(counts)), gen());
            check_calls(h, s, *st.s, counts, filter_stream(path, st.s, s.x, counts));
        }
    });
}

// The generic direct form sums each output on the x87 unit over the same
// products in the same order whichever call computes it.
TEST(SingleRateFilter, GenericDirectFormGivesTheSameBitsForEverySplit) {
    for (int T : {1, 3, 10, 33, 63, 100}) {
        std::mt19937 gen(static_cast<uint32_t>(T));
        const std::vector<float> h = test::random_floats(size_t(T), gen());
        const std::vector<float> history = test::random_floats(size_t(T), gen());
        std::vector<int32_t> counts;
        for (int i = 0; i < 12; ++i) counts.push_back(1 + int32_t(gen() % 300));
        const std::vector<float> x = test::random_floats(size_t(total(counts)), gen());
        State whole(PATH_GENERIC, h, &history), split(PATH_GENERIC, h, &history);
        // One call of the whole stream would take the FFT from 64 taps; 511
        // samples a call keep the direct form.
        std::vector<int32_t> one;
        for (int32_t left = total(counts); left > 0; left -= 511) one.push_back(left < 511 ? left : 511);
        const Calls a = filter_stream(PATH_GENERIC, whole.s, x, one);
        const Calls b = filter_stream(PATH_GENERIC, split.s, x, counts);
        EXPECT_TRUE(test::same_bits(a.out.data(), b.out.data(), a.out.size())) << "T " << T;
        EXPECT_EQ(a.lines.back(), b.lines.back());
    }
}

// T = 1: counts up to 5 are short, 6 long, every output h0 x[j]; T = 10:
// 13 short, 14 long. Then the other side: the oldest delay-line sample
// never matters, the next oldest reaches y[0] through h[T-1], and a null
// line filters as zeros.
TEST(SingleRateFilter, ShortAndLongCasesAndTheDelayLine) {
    for_each_path([&](int path) {
        for (int T : {1, 10}) {
            const std::vector<float> h = test::random_floats(size_t(T), 11);
            for (int32_t count : {T == 1 ? 5 : 13, T == 1 ? 6 : 14}) {
                SCOPED_TRACE(::testing::Message() << "T " << T << " count " << count);
                Stream s;
                s.history = test::random_floats(size_t(T), 12);
                s.x = test::random_floats(size_t(count), 13);
                State st(path, h, &s.history);
                ASSERT_EQ(st.s->staged_inputs, T == 1 ? 5 : 13);
                check_calls(h, s, *st.s, {count}, filter_stream(path, st.s, s.x, {count}));
            }
        }
        const std::vector<float> h = test::random_floats(7, 5);
        const std::vector<float> x = test::random_floats(20, 6);
        std::vector<float> line = test::random_floats(7, 7);
        State a(path, h, &line);
        const Calls first = filter_stream(path, a.s, x, {20});
        line.back() = 1000.0f;  // the oldest sample
        State b(path, h, &line);
        EXPECT_EQ(filter_stream(path, b.s, x, {20}).out, first.out);
        line[5] += 1.0f;  // the next oldest
        State c(path, h, &line);
        const Calls changed = filter_stream(path, c.s, x, {20});
        EXPECT_NE(changed.out[0], first.out[0]);
        EXPECT_EQ(std::vector<float>(changed.out.begin() + 1, changed.out.end()),
                  std::vector<float>(first.out.begin() + 1, first.out.end()));
        const std::vector<float> zeros(7, 0.0f);
        State d(path, h, nullptr), e(path, h, &zeros);
        EXPECT_EQ(filter_stream(path, d.s, x, {20}).out, filter_stream(path, e.s, x, {20}).out);
    });
}

// The direct form hands its windows to the vector kernel: the first B
// outputs of a long call from the staged delay area, the rest straight from
// the source, with the shifted copies from 32 taps on (SSSE3 on) and the
// broadcast table below. The call's outputs are those kernel calls' bits.
TEST(SingleRateFilter, DirectFormReadsEachPathsLayout) {
    using Kernel = void (*)(const float*, const float*, float*, int32_t, int32_t, int32_t);
    const Kernel kernels[kPathCount] = {nullptr, sse2::fir_direct_kernel, sse3::fir_direct_kernel,
                                        ssse3::fir_direct_kernel, sse41::fir_direct_kernel, avx::fir_direct_kernel};
    for_each_simd_path([&](int path) {
        for (int T : {5, 31, 32, 33, 63}) {
            SCOPED_TRACE(::testing::Message() << "T " << T);
            const std::vector<float> h = test::random_floats(size_t(T), uint32_t(T));
            const std::vector<float> history = test::random_floats(size_t(T), 2);
            const int32_t count = 3 * T + 17;
            const std::vector<float> x = test::random_floats(size_t(count), 3);
            State st(path, h, &history);
            const Calls calls = filter_stream(path, st.s, x, {count});
            const bool copies = test::fir_tuning(path).FIR_COPIES_MIN_TAPS > 0 &&
                                T >= test::fir_tuning(path).FIR_COPIES_MIN_TAPS;
            EXPECT_EQ(copies, path >= PATH_SSSE3 && T >= 32);
            const float* layout = copies ? st.s->taps : st.s->tap_bank;
            // The staged delay area and the source, aligned as the call had them
            // (the copies form's head follows the source's alignment).
            std::vector<float> line(history.rbegin(), history.rend());
            line.insert(line.end(), x.begin(), x.end());
            test::AlignedFloats w(line.size()), source(x.size());
            std::copy(line.begin(), line.end(), w.data());
            std::copy(x.begin(), x.end(), source.data());
            const int32_t B = (T + 3) & ~3;
            // Aligned as the call's destination, so the kernel takes the same head.
            test::AlignedFloats want(static_cast<size_t>(count));
            kernels[path](layout, w.data() + 1, want.data(), B, T, copies ? FIR_TAPS_COPIES : FIR_TAPS_TABLE);
            kernels[path](layout, source.data() + (B - T + 1), want.data() + B, count - B, T,
                          copies ? FIR_TAPS_COPIES : FIR_TAPS_TABLE);
            for (int32_t j = 0; j < count; ++j)
                if (test::bits_of(want[size_t(j)]) != test::bits_of(calls.out[size_t(j)])) {
                    ADD_FAILURE() << "output " << j << ": " << calls.out[size_t(j)] << ", kernel " << want[size_t(j)];
                    break;
                }
        }
    });
}

// Every source and destination offset within a 16-byte block, and sources
// not even 4-byte aligned, give outputs within the bound.
TEST(SingleRateFilter, EverySourceAndDestinationAlignment) {
    for_each_path([&](int path) {
        for (int T : {3, 9, 32, 64}) {
            const std::vector<float> h = test::random_floats(size_t(T), uint32_t(T + 1));
            for (size_t so : {0u, 4u, 8u, 12u, 1u})
                for (size_t dof : {0u, 4u, 8u, 12u, 2u}) {
                    SCOPED_TRACE(::testing::Message() << "T " << T << " src +" << so << " dst +" << dof);
                    Stream s;
                    s.history = test::random_floats(size_t(T), 21);
                    const std::vector<int32_t> counts = {3, 40, 1, 7, 600};
                    s.x = test::random_floats(size_t(total(counts)), 22);
                    State st(path, h, &s.history);
                    Placement where;
                    where.src_offset = so;
                    where.dst_offset = dof;
                    check_calls(h, s, *st.s, counts, filter_stream(path, st.s, s.x, counts, where));
                }
        }
    });
}

// Exact-size sources and destinations against guard pages, on both routes.
TEST(SingleRateFilter, ReadsOnlyTheBlockAndWritesOnlyItsOutputs) {
    for_each_path([&](int path) {
        for (int T : {1, 6, 32, 64, 100, 129}) {
            SCOPED_TRACE(::testing::Message() << "T " << T);
            const std::vector<float> h = test::random_floats(size_t(T), uint32_t(T + 2));
            Stream s;
            s.history.assign(size_t(T), 0.0f);
            const std::vector<int32_t> counts = {1, 2, 3, 5, 9, 17, 64, 130, 511, 512, 513, 777, 1031};
            s.x = test::random_floats(size_t(total(counts)), 31);
            State st(path, h, nullptr);
            Placement where;
            where.kind = Placement::guard;
            check_calls(h, s, *st.s, counts, filter_stream(path, st.s, s.x, counts, where));
        }
    });
}

// A state with an FFT takes the direct form at 511 samples and overlap-save
// at 512 (which transforms in the state's FFT block); one without an FFT
// takes the direct form at every count.
TEST(SingleRateFilter, RoutesAtFiveHundredTwelveSamples) {
    for_each_path([&](int path) {
        for (int T : {63, 64, 100}) {
            const std::vector<float> h = test::random_floats(size_t(T), 41);
            const std::vector<float> x = test::random_floats(1024, 42);
            std::vector<float> y(1024);
            State st(path, h, nullptr);
            for (int32_t count : {511, 512, 1024}) {
                if (st.s->fft_length > 0) std::fill(st.s->fft_block, st.s->fft_block + st.s->fft_length, 12345.0f);
                ASSERT_EQ(table().fir_filter_block[path](x.data(), y.data(), count, st.s), STATUS_OK);
                if (st.s->fft_length > 0) {
                    EXPECT_EQ(st.s->fft_block[0] != 12345.0f, count >= FIR_FFT_MIN_COUNT)
                        << "T " << T << " count " << count;
                } else {
                    EXPECT_EQ(T, 63);
                }
            }
        }
    });
}

// Overlap-save around one frame of e = F - T + 1 new samples: count e (one
// frame, nothing cleared) and e + 1 (a second frame of one output, copied
// with T samples), from 512 samples on; two frame schedules: 1024 samples
// through T = 100 (F 256, frames of 157: four straight from the source, one
// copied in full, a last one of 82 outputs), 512 through T = 64 (F 256,
// frames of 193, 193 and 126); and a stream of 512, 700 and 1000 samples
// against one block of 2212.
TEST(SingleRateFilter, OverlapSaveFrames) {
    for_each_path([&](int path) {
        struct Case {
            int T;
            std::vector<int32_t> counts;
        };
        std::vector<Case> cases = {{100, {1024}}, {64, {512}}, {64, {512, 700, 1000}}, {100, {300, 600}}};
        for (int T : {100, 127, 128, 200, 256, 300}) {
            const int F = T < 128 ? 256 : (T < 256 ? 512 : 1024);
            const int e = F - T + 1;
            for (int32_t count : {e, e + 1, 2 * e, 2 * e + 1, F, F + 1})
                if (count >= FIR_FFT_MIN_COUNT) cases.push_back({T, {count, count}});
        }
        for (const Case& c : cases) {
            SCOPED_TRACE(::testing::Message() << "T " << c.T << " first count " << c.counts[0]);
            const std::vector<float> h = test::random_floats(size_t(c.T), uint32_t(c.T * 3));
            Stream s;
            s.history = test::random_floats(size_t(c.T), 51);
            s.x = test::random_floats(size_t(total(c.counts)), 52);
            State st(path, h, &s.history);
            check_calls(h, s, *st.s, c.counts, filter_stream(path, st.s, s.x, c.counts));
        }
        // The same stream in one block and in three.
        const std::vector<float> h = test::random_floats(64, 61);
        const std::vector<float> x = test::random_floats(2212, 62);
        State one(path, h, nullptr), three(path, h, nullptr);
        const Calls a = filter_stream(path, one.s, x, {2212});
        const Calls b = filter_stream(path, three.s, x, {512, 700, 1000});
        for (size_t j = 0; j < a.out.size(); ++j) ASSERT_NEAR(a.out[j], b.out[j], 2e-5) << j;
        EXPECT_EQ(a.lines.back(), b.lines.back());
    });
}

// The sizes the library is tuned for: blocks of 4096 and more through long
// filters on both routes.
TEST(SingleRateFilter, LongBlocksThroughLongFilters) {
    for_each_path([&](int path) {
        for (int T : {63, 256, 1024}) {
            SCOPED_TRACE(::testing::Message() << "T " << T);
            const std::vector<float> h = test::random_floats(size_t(T), uint32_t(T + 9));
            Stream s;
            s.history = test::random_floats(size_t(T), 81);
            FirState* state = nullptr;
            ASSERT_EQ(table().fir_create_state[path](&state, h.data(), T, 1, 0, 1, 0, s.history.data()), STATUS_OK);
            const std::vector<int32_t> counts = {4096, 10000, 4096};
            s.x = test::random_floats(size_t(total(counts)), 82);
            check_calls(h, s, *state, counts, filter_stream(path, state, s.x, counts));
            EXPECT_EQ(table().fir_free_state[PATH_GENERIC](state), STATUS_OK);
        }
    });
}

// A filter call allocates nothing, on either route.
TEST(SingleRateFilter, CallsAllocateNothing) {
    for_each_path([&](int path) {
        for (int T : {20, 64, 300}) {
            const std::vector<float> h = test::random_floats(size_t(T), 71);
            State st(path, h, nullptr);
            const std::vector<float> x = test::random_floats(4096, 72);
            std::vector<float> y(4096);
            test::LoggedAllocations logged;
            test::alloc_log() = test::AllocLog{};
            for (int32_t count : {1, 17, 511, 512, 4096})
                EXPECT_EQ(table().fir_filter_block[path](x.data(), y.data(), count, st.s), STATUS_OK);
            EXPECT_EQ(test::alloc_log().malloc_calls, 0) << "T " << T;
        }
    });
}

}  // namespace
}  // namespace zel32
