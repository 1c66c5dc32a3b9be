// Single-rate states through i049 (U = D = 1) on every path: the FFT
// length, the areas of the block, the tap arrangements each path's kernels
// read, the delay line, the taps' spectrum, allocation failures and the
// limits of the 64-bit size arithmetic.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "fft/real/real_fft.h"
#include "fft/tuning.h"
#include "fir_support.h"

namespace zel32 {
namespace {

using test::for_each_path;
using test::table;

constexpr double kPi = 3.14159265358979323846;

FirState* const kUntouched = reinterpret_cast<FirState*>(uintptr_t(0x5A5A5A50));

// A single-rate state made through the dispatch table, released with it.
struct Single {
    Single(int path, const std::vector<float>& taps, const float* delay = nullptr)
        : status(table().fir_create_state[path](&state, taps.data(), int(taps.size()), 1, 0, 1, 0, delay)) {}
    ~Single() {
        if (status == STATUS_OK) generic::fir_free_state(state);
    }
    Single(const Single&) = delete;
    Single& operator=(const Single&) = delete;
    FirState* state = kUntouched;
    Status status;
};

int64_t round_up_16(int64_t n) { return (n + 15) / 16 * 16; }

// The FFT length by its definition: c from 2 up until 2^c > T, F = 2^(c+1).
int64_t fft_length_by_search(int64_t taps) {
    int64_t c = 2;
    while ((int64_t(1) << c) <= taps) ++c;
    return int64_t(1) << (c + 1);
}

TEST(SingleRate, FftLengthByTapCount) {
    struct Case {
        int32_t taps, length;
    };
    const Case cases[] = {{1, -1}, {63, -1}, {64, 256}, {100, 256}, {127, 256}, {128, 512}, {255, 512}, {256, 1024}};
    for_each_path([&](int path) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "taps " << c.taps);
            Single s(path, test::counting_taps(c.taps));
            ASSERT_EQ(s.status, STATUS_OK);
            EXPECT_EQ(s.state->id, FIR_ID_SINGLE);
            EXPECT_EQ(s.state->fft_length, c.length);
            if (c.length < 0) {
                EXPECT_EQ(s.state->fft_spec, nullptr);
                EXPECT_EQ(s.state->taps_spectrum, nullptr);
                EXPECT_EQ(s.state->fft_block, nullptr);
                EXPECT_EQ(s.state->fft_buffer, nullptr);
                continue;
            }
            const FftSpec* spec = s.state->fft_spec;
            ASSERT_NE(spec, nullptr);
            EXPECT_EQ(spec->id, REAL_FFT_SPEC_ID);
            EXPECT_EQ(int64_t(1) << spec->order, c.length);
            EXPECT_EQ(spec->scale_forward, 0);
            EXPECT_EQ(spec->scale_inverse, 1);
            EXPECT_EQ(spec->scale_factor, 1.0f / float(c.length));
        }
    });
}

TEST(SingleRate, FftOrderCountsBitsAsTheSearchFinds) {
    std::vector<int32_t> taps;
    for (int b = 6; b <= 30; ++b) {
        for (int64_t d : {-1, 0, 1}) {
            const int64_t t = (int64_t(1) << b) + d;
            if (t >= FIR_FFT_MIN_TAPS && t <= INT32_MAX) taps.push_back(int32_t(t));
        }
    }
    for (int32_t t = 64; t < 5000; t += 37) taps.push_back(t);
    for (int32_t t : taps) {
        EXPECT_EQ(int64_t(1) << fir_fft_order(t), fft_length_by_search(t)) << "taps " << t;
    }
    // 2^30 taps and above: the 32-bit search would never end; c is 31.
    EXPECT_EQ(fir_fft_order(1 << 30), 32);
    EXPECT_EQ(fir_fft_order(INT32_MAX), 32);
}

// Header fields and where each area starts, from the sizes each path's
// arrangement needs; staged_inputs is T rounded up to a multiple of 4,
// plus 1.
TEST(SingleRate, HeaderAndAreasPerPath) {
    for_each_path([](int path) {
        const FirTuning& tuning = test::fir_tuning(path);
        for (int32_t t : {1, 5, 8, 9, 63, 64, 100, 128, 600}) {
            SCOPED_TRACE(testing::Message() << "taps " << t);
            Single s(path, test::counting_taps(t));
            ASSERT_EQ(s.status, STATUS_OK);
            const FirState& st = *s.state;
            EXPECT_EQ(st.tap_count, t);
            EXPECT_EQ(st.delay_length, t);
            EXPECT_EQ(st.staged_inputs, (t + 3) / 4 * 4 + 1);
            EXPECT_EQ(st.delay_offset, 0);
            EXPECT_EQ(st.owns_memory, 1);
            EXPECT_EQ(st.phase_table, nullptr);
            const char* base = reinterpret_cast<const char*>(&st);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(base) % 32, 0u);
            const int64_t taps_area = tuning.FIR_SHIFTED_TAP_COPIES ? 16 * ((t + 6) / 4 * 4) : round_up_16(4 * t);
            const int64_t delay_area = round_up_16(12 * int64_t(t) + 16);
            int64_t at = int64_t(sizeof(FirState));
            EXPECT_EQ(reinterpret_cast<const char*>(st.taps) - base, at);
            at += taps_area;
            EXPECT_EQ(reinterpret_cast<const char*>(st.delay) - base, at);
            at += delay_area + 16;
            if (path == PATH_GENERIC) {
                EXPECT_EQ(st.tap_bank, nullptr);
            } else {
                EXPECT_EQ(reinterpret_cast<const char*>(st.tap_bank) - base, at);
                at += 4 * round_up_16(4 * t);
            }
            if (st.fft_spec == nullptr) continue;
            int buffer = -1;
            ASSERT_EQ(table().real_fft_get_buffer_size[path](st.fft_spec, &buffer), STATUS_OK);
            EXPECT_EQ(reinterpret_cast<const char*>(st.taps_spectrum) - base, at);
            at += round_up_16(4 * int64_t(st.fft_length));
            if (buffer == 0) {
                EXPECT_EQ(st.fft_buffer, nullptr);
            } else {
                EXPECT_EQ(reinterpret_cast<const char*>(st.fft_buffer) - base, at);
            }
            at += buffer;
            EXPECT_EQ(reinterpret_cast<const char*>(st.fft_block) - base, at);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(st.fft_block) % 16, 0u);
        }
        // The generic path's smallest state: 16 bytes of taps, 32 of delay.
        if (path == PATH_GENERIC) {
            Single one(path, {2.0f});
            EXPECT_EQ(reinterpret_cast<char*>(one.state->delay) - reinterpret_cast<char*>(one.state->taps), 16);
            EXPECT_EQ(one.state->staged_inputs, 5);
        }
    });
}

// The reversed copy (one, or four shifted by 0 to 3 in a cleared area) and
// the broadcast table, bit for bit.
TEST(SingleRate, TapArrangementsExact) {
    for_each_path([](int path) {
        const FirTuning& tuning = test::fir_tuning(path);
        for (int32_t t : {1, 2, 3, 4, 5, 7, 31, 32, 64, 100}) {
            SCOPED_TRACE(testing::Message() << "taps " << t);
            std::vector<float> h = test::counting_taps(t);
            h[0] = test::float_of(0x7F800001u);  // a signalling NaN keeps its bits
            Single s(path, h);
            ASSERT_EQ(s.status, STATUS_OK);
            const float* area = s.state->taps;
            if (tuning.FIR_SHIFTED_TAP_COPIES) {
                const int32_t tp = (t + 6) / 4 * 4;
                for (int32_t j = 0; j < 4; ++j) {
                    for (int32_t i = 0; i < tp; ++i) {
                        const int32_t k = i - j;
                        const uint32_t want = (k >= 0 && k < t) ? test::bits_of(h[size_t(t - 1 - k)]) : 0u;
                        ASSERT_EQ(test::bits_of(area[j * tp + i]), want) << "copy " << j << " element " << i;
                    }
                }
            } else {
                for (int32_t k = 0; k < t; ++k) ASSERT_EQ(test::bits_of(area[k]), test::bits_of(h[size_t(t - 1 - k)]));
            }
            if (tuning.FIR_BROADCAST_TAPS) {
                for (int32_t i = 0; i < t; ++i) {
                    for (int j = 0; j < 4; ++j) {
                        ASSERT_EQ(test::bits_of(s.state->tap_bank[4 * i + j]), test::bits_of(h[size_t(i)]));
                    }
                }
            }
        }
        // One tap on the paths with four copies: [h0 0 0 0] [0 h0 0 0] ...
        if (tuning.FIR_SHIFTED_TAP_COPIES) {
            Single one(path, {7.0f});
            const std::vector<float> want = {7, 0, 0, 0, 0, 7, 0, 0, 0, 0, 7, 0, 0, 0, 0, 7};
            EXPECT_EQ(std::vector<float>(one.state->taps, one.state->taps + 16), want);
        }
    });
}

TEST(SingleRate, DelayLineReversedOrZeros) {
    for_each_path([](int path) {
        for (int32_t t : {1, 6, 100}) {
            std::vector<float> line(static_cast<size_t>(t));
            for (int32_t i = 0; i < t; ++i) line[size_t(i)] = float(-1 - i);
            Single given(path, test::counting_taps(t), line.data());
            ASSERT_EQ(given.status, STATUS_OK);
            for (int32_t k = 0; k < t; ++k) EXPECT_EQ(given.state->delay[k], line[size_t(t - 1 - k)]);
            Single zeros(path, test::counting_taps(t));
            ASSERT_EQ(zeros.status, STATUS_OK);
            for (int32_t k = 0; k < t; ++k) EXPECT_EQ(test::bits_of(zeros.state->delay[k]), 0u);
        }
    });
}

// The spectrum is the path's forward real transform (i044) of the taps
// zero-padded to F, and within rounding of a double DFT of them.
TEST(SingleRate, TapsSpectrumOfTheZeroPaddedTaps) {
    for_each_path([](int path) {
        for (int32_t t : {64, 100, 127, 128, 300, 600}) {
            SCOPED_TRACE(testing::Message() << "taps " << t);
            std::vector<float> h(static_cast<size_t>(t));
            for (int32_t k = 0; k < t; ++k) h[size_t(k)] = float(std::sin(0.37 * k) / (1 + 0.05 * k));
            Single s(path, h);
            ASSERT_EQ(s.status, STATUS_OK);
            const int32_t f = s.state->fft_length;
            std::vector<float> padded(static_cast<size_t>(f), 0.0f), want(static_cast<size_t>(f));
            std::copy(h.begin(), h.end(), padded.begin());
            RealFftSpec* spec = nullptr;
            ASSERT_EQ(table().real_fft_create_spec[path](&spec, s.state->fft_spec->order, SCALE_INVERSE_BY_N, HINT_NONE),
                      STATUS_OK);
            ASSERT_EQ(table().real_fft_forward[path](padded.data(), want.data(), spec, nullptr), STATUS_OK);
            table().real_fft_free_spec[path](spec);
            EXPECT_TRUE(test::same_bits(s.state->taps_spectrum, want.data(), size_t(f)));

            double scale = 0;
            for (float v : h) scale += std::fabs(v);
            const double tolerance = scale * 8 * std::log2(double(f)) * std::ldexp(1.0, -24);
            for (int32_t bin = 0; bin <= f / 2; ++bin) {
                double re = 0, im = 0;
                for (int32_t k = 0; k < t; ++k) {
                    const double angle = -2 * kPi * double((int64_t(k) * bin) % f) / f;
                    re += h[size_t(k)] * std::cos(angle);
                    im += h[size_t(k)] * std::sin(angle);
                }
                const float* x = s.state->taps_spectrum;
                if (bin == 0) {
                    ASSERT_NEAR(x[0], re, tolerance);
                } else if (bin == f / 2) {
                    ASSERT_NEAR(x[1], re, tolerance);
                } else {
                    ASSERT_NEAR(x[2 * bin], re, tolerance) << "bin " << bin;
                    ASSERT_NEAR(x[2 * bin + 1], im, tolerance) << "bin " << bin;
                }
            }
        }
    });
}

// A unit impulse of 64 taps: 1 at R0 and R(N/2), 1 + 0j in every bin.
TEST(SingleRate, ImpulseTapsHaveAFlatSpectrum) {
    for_each_path([](int path) {
        std::vector<float> h(64, 0.0f);
        h[0] = 1.0f;
        Single s(path, h);
        ASSERT_EQ(s.status, STATUS_OK);
        ASSERT_EQ(s.state->fft_length, 256);
        for (int i = 0; i < 256; ++i) {
            EXPECT_EQ(s.state->taps_spectrum[i], (i < 2 || i % 2 == 0) ? 1.0f : 0.0f) << "element " << i;
        }
    });
}

// Every allocation of a creation failing in turn: STATUS_NO_MEMORY, *out
// as it was, nothing left allocated.
TEST(SingleRate, EachAllocationFailingReleasesEverything) {
    for_each_path([](int path) {
        for (int32_t t : {5, 64, 600}) {
            int calls = 0;
            {
                test::LoggedAllocations hooks;
                Single s(path, test::counting_taps(t));
                ASSERT_EQ(s.status, STATUS_OK);
                calls = test::alloc_log().malloc_calls;
            }
            EXPECT_EQ(calls, t < FIR_FFT_MIN_TAPS ? 1 : (t < 512 ? 2 : 3)) << "taps " << t;
            for (int fail = 1; fail <= calls; ++fail) {
                SCOPED_TRACE(testing::Message() << "taps " << t << " failing allocation " << fail);
                test::LoggedAllocations hooks;
                test::alloc_log().fail_call = fail;
                Single s(path, test::counting_taps(t));
                EXPECT_EQ(s.status, STATUS_NO_MEMORY);
                EXPECT_EQ(s.state, kUntouched);
                EXPECT_EQ(test::live_blocks(), 0);
            }
        }
    });
}

// Tap counts whose FFT order would pass the real FFT's largest give
// STATUS_BAD_ORDER, also from 2^30 on; blocks beyond the allocator's int32
// are STATUS_NO_MEMORY. Neither allocates anything.
TEST(SingleRate, HugeTapCountsRefusedWithoutAllocating) {
    const std::vector<float> few(8, 1.0f);  // never read: every case fails first
    struct Case {
        int32_t taps;
        Status want;
    };
    const Case cases[] = {{(1 << 26) - 1, STATUS_NO_MEMORY}, {1 << 26, STATUS_BAD_ORDER}, {1 << 27, STATUS_BAD_ORDER},
                          {(1 << 29) + 5, STATUS_BAD_ORDER}, {1 << 30, STATUS_BAD_ORDER}, {INT32_MAX, STATUS_BAD_ORDER}};
    for_each_path([&](int path) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "taps " << c.taps);
            test::LoggedAllocations hooks;
            FirState* out = kUntouched;
            EXPECT_EQ(table().fir_create_state[path](&out, few.data(), c.taps, 1, 0, 1, 0, nullptr), c.want);
            EXPECT_EQ(out, kUntouched);
            EXPECT_EQ(test::alloc_log().malloc_calls, 0);
        }
        // 2^25 taps on the SIMD paths: the broadcast table and the two
        // FFT-length areas alone pass 2^31 bytes.
        if (path != PATH_GENERIC) {
            test::LoggedAllocations hooks;
            FirState* out = kUntouched;
            EXPECT_EQ(table().fir_create_state[path](&out, few.data(), 1 << 25, 1, 0, 1, 0, nullptr), STATUS_NO_MEMORY);
            EXPECT_EQ(test::alloc_log().malloc_calls, 0);
        }
    });
}

// The sums that wrapped in 32 bits, exact in 64: an order-27 state with
// the work buffer of a large transform passes 2^32 bytes.
TEST(SingleRate, BlockSizesAreExactPast32Bits) {
    for_each_path([](int path) {
        const FirTuning& tuning = test::fir_tuning(path);
        const int64_t t = (1 << 26) - 1, f = int64_t(1) << 27, buffer = (int64_t(1) << 31) + 32;
        const FirSingleRateLayout z = fir_single_rate_layout(tuning, int32_t(t), f, buffer);
        const int64_t taps = tuning.FIR_SHIFTED_TAP_COPIES ? 16 * ((t + 6) / 4 * 4) : round_up_16(4 * t);
        const int64_t want = int64_t(sizeof(FirState)) + taps + round_up_16(12 * t + 16) + 16 +
                             (tuning.FIR_BROADCAST_TAPS ? 4 * round_up_16(4 * t) : 0) + 2 * 4 * f + buffer +
                             FIR_SCRATCH_BYTES;
        EXPECT_EQ(z.block, want);
        EXPECT_GT(z.block, int64_t(1) << 32);
    });
}

}  // namespace
}  // namespace zel32
