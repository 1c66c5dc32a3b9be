// The one-sample FIR kernel of the SIMD paths (no export reaches it), each
// path's copy called directly: streams that alternate one-sample calls with
// block calls through i050 (direct form and overlap-save) against one
// double-precision causal convolution; the doubled line and the position at
// T = 1 and at the wrap from T - 1; the single-sum and lane-sum orders at 11
// and 12 taps; and the same history at the four window alignments, read
// from a test-built record whose area outside the window holds NaN.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "fir/filter/filter.h"
#include "fir/filter/one_sample.h"
#include "fir/fir_filter_support.h"
#include "fir/fir_support.h"
#include "support/paths.h"

namespace zel32 {
namespace {

using test::for_each_simd_path;
using test::table;

using OneSample = void (*)(FirState*, float, float*);
const OneSample kOneSample[kPathCount] = {nullptr,
                                          sse2::fir_one_sample,
                                          sse3::fir_one_sample,
                                          ssse3::fir_one_sample,
                                          sse41::fir_one_sample,
                                          avx::fir_one_sample};

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

using State = test::SingleRateState;
using Stream = test::SingleRateStream;

// Output j against the double convolution and the bound of its route.
void expect_convolution(const std::vector<float>& h, const Stream& s, int64_t j, float got, bool fft) {
    const test::ConvolvedOutput want = test::convolved(h, s, j);
    EXPECT_NEAR(got, want.value, fft ? want.fft_bound : want.direct_bound)
        << "output " << j << (fft ? " (overlap-save block)" : "");
}

// One step of a stream: a run of one-sample calls or one block call.
struct Step {
    enum Kind { ones, block } kind;
    int32_t n;
};

std::vector<Step> schedule(int32_t T) {
    return {{Step::ones, 3},         {Step::block, 7},   {Step::ones, T + 2}, {Step::block, 13},
            {Step::ones, 2 * T + 1}, {Step::block, 600}, {Step::ones, 5},     {Step::block, 1},
            {Step::ones, T - 1},     {Step::block, 5},   {Step::ones, 2}};
}

TEST(FirOneSample, InterleavedWithBlockCallsIsOneConvolution) {
    for (int32_t T : {1, 11, 12, 13, 37, 100}) {
        SCOPED_TRACE("T = " + std::to_string(T));
        const std::vector<Step> steps = schedule(T);
        size_t total = 0;
        for (const Step& st : steps) total += size_t(st.n);
        const std::vector<float> h = test::random_floats(size_t(T), 17 + uint32_t(T));
        Stream s{test::random_floats(size_t(T), 29 + uint32_t(T)), test::random_floats(total, 41 + uint32_t(T))};
        for_each_simd_path([&](int path) {
            State state(path, h, &s.history);
            ASSERT_NE(state.s, nullptr);
            int64_t at = 0;
            bool saw_fft = false;
            for (const Step& st : steps) {
                if (st.kind == Step::ones) {
                    for (int32_t i = 0; i < st.n; ++i, ++at) {
                        const int32_t before = state.s->delay_offset;
                        float y = kNaN;
                        kOneSample[path](state.s, s.x[size_t(at)], &y);
                        EXPECT_EQ(state.s->delay_offset, before + 1 == T ? 0 : before + 1);
                        expect_convolution(h, s, at, y, false);
                    }
                } else {
                    const bool fft = st.n >= FIR_FFT_MIN_COUNT && state.s->fft_length > 0;
                    saw_fft = saw_fft || fft;
                    std::vector<float> y(size_t(st.n), kNaN);
                    EXPECT_EQ(table().fir_filter_block[path](s.x.data() + at, y.data(), st.n, state.s), STATUS_OK);
                    EXPECT_EQ(state.s->delay_offset, 0);
                    for (int32_t j = 0; j < st.n; ++j) expect_convolution(h, s, at + j, y[size_t(j)], fft);
                    at += st.n;
                }
            }
            // Ending on one-sample calls: the line at the position holds the
            // last T inputs, oldest first.
            const float* line = state.s->delay + state.s->delay_offset;
            for (int32_t k = 0; k < T; ++k) EXPECT_EQ(line[k], float(s.at(at - T + k))) << "line " << k;
            EXPECT_EQ(saw_fft, T >= FIR_FFT_MIN_TAPS);
        });
    }
}

TEST(FirOneSample, OneTapKeepsPositionZeroAndStoresTwice) {
    const std::vector<float> h = {0.7f};
    const std::vector<float> x = test::random_floats(6, 3);
    for_each_simd_path([&](int path) {
        const std::vector<float> delay = {0.25f};
        State state(path, h, &delay);
        ASSERT_NE(state.s, nullptr);
        for (float v : x) {
            float y = kNaN;
            kOneSample[path](state.s, v, &y);
            EXPECT_EQ(state.s->delay_offset, 0);
            EXPECT_EQ(state.s->delay[0], v);
            EXPECT_EQ(state.s->delay[1], v);
            EXPECT_EQ(y, float(double(h[0]) * double(v)));
        }
    });
}

TEST(FirOneSample, WrapsFromTheLastPosition) {
    for (int32_t T : {11, 12}) {
        SCOPED_TRACE("T = " + std::to_string(T));
        const std::vector<float> h = test::random_floats(size_t(T), 5);
        Stream s{test::random_floats(size_t(T), 6), test::random_floats(size_t(T) + 1, 7)};
        for_each_simd_path([&](int path) {
            State state(path, h, &s.history);
            ASSERT_NE(state.s, nullptr);
            float y = kNaN;
            for (int32_t i = 0; i < T - 1; ++i) kOneSample[path](state.s, s.x[size_t(i)], &y);
            ASSERT_EQ(state.s->delay_offset, T - 1);
            const float v = s.x[size_t(T - 1)];
            kOneSample[path](state.s, v, &y);
            EXPECT_EQ(state.s->delay_offset, 0);
            EXPECT_EQ(state.s->delay[T - 1], v);
            EXPECT_EQ(state.s->delay[2 * T - 1], v);
            for (int32_t k = 0; k < T; ++k) EXPECT_EQ(state.s->delay[k], s.x[size_t(k)]) << "window " << k;
            expect_convolution(h, s, T - 1, y, false);
            kOneSample[path](state.s, s.x[size_t(T)], &y);
            EXPECT_EQ(state.s->delay_offset, 1);
            expect_convolution(h, s, T, y, false);
        });
    }
}

// A record built here: taps and delay area 16-byte aligned, every float of
// both areas NaN except the T taps and the window, whose history (all but
// the newest sample) is placed so that the window starts `alignment` floats
// past a 16-byte boundary once the call has stored x.
struct BuiltState {
    test::AlignedFloats taps, area;
    FirState state{};
    BuiltState(const std::vector<float>& h, const std::vector<float>& history, int32_t alignment)
        : taps(h.size() + 4), area(3 * h.size() + 4) {
        const int32_t T = int32_t(h.size());
        for (size_t i = 0; i < h.size() + 4; ++i) taps[i] = kNaN;
        for (size_t i = 0; i < 3 * h.size() + 4; ++i) area[i] = kNaN;
        for (int32_t k = 0; k < T; ++k) taps[size_t(k)] = h[size_t(T - 1 - k)];
        for (int32_t k = 0; k + 1 < T; ++k) area[size_t(alignment + k)] = history[size_t(k)];
        state.id = FIR_ID_SINGLE;
        state.taps = taps.data();
        state.delay = area.data();
        state.tap_count = T;
        state.delay_offset = (alignment + T - 1) % T;
    }
};

TEST(FirOneSample, SameBitsAtEveryWindowAlignment) {
    for (int32_t T : {4, 8, 11, 12, 13, 15, 16, 24, 31, 64, 100}) {
        SCOPED_TRACE("T = " + std::to_string(T));
        const std::vector<float> h = test::random_floats(size_t(T), 11 + uint32_t(T));
        const std::vector<float> window = test::random_floats(size_t(T), 13 + uint32_t(T));
        // The window oldest first is the stream's x[0..T-1], x[T-1] the new sample.
        Stream s{std::vector<float>(size_t(T), 0.0f), window};
        for_each_simd_path([&](int path) {
            float first = kNaN;
            for (int32_t a = 0; a < 4; ++a) {
                SCOPED_TRACE("window " + std::to_string(4 * a) + " bytes past a 16-byte boundary");
                BuiltState built(h, window, a);
                float y = kNaN;
                kOneSample[path](&built.state, window[size_t(T - 1)], &y);
                EXPECT_EQ(built.state.delay_offset, a);
                EXPECT_EQ(reinterpret_cast<uintptr_t>(built.state.delay + a) % 16, uintptr_t(4 * a));
                expect_convolution(h, s, T - 1, y, false);
                // The lanes do not follow the alignment: every T, not only
                // multiples of 8, gives one result.
                if (a == 0) first = y;
                EXPECT_TRUE(test::same_bits(&y, &first, 1)) << y << " against " << first;
            }
        });
    }
}

// Unit taps and a window of 2^24 followed by ones: each addition of a one
// to 2^24 is lost, so the grouping shows. One running sum keeps 2^24;
// twelve taps in lanes give (2^24 + 3 -> 2^24 + 4) + 6.
TEST(FirOneSample, SumOrderAtElevenAndTwelveTaps) {
    struct Case {
        int32_t taps;
        float expected;
    };
    for (const Case c : {Case{11, 16777216.0f}, Case{12, 16777226.0f}}) {
        SCOPED_TRACE("T = " + std::to_string(c.taps));
        const std::vector<float> h(size_t(c.taps), 1.0f);
        std::vector<float> window(size_t(c.taps), 1.0f);
        window[0] = 16777216.0f;
        for_each_simd_path([&](int path) {
            for (int32_t a = 0; a < 4; ++a) {
                BuiltState built(h, window, a);
                float y = kNaN;
                kOneSample[path](&built.state, 1.0f, &y);
                EXPECT_EQ(y, c.expected) << "alignment " << a;
            }
        });
    }
}

}  // namespace
}  // namespace zel32
