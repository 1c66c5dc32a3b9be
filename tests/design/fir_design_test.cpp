// Window-method FIR design through the dispatch table on every path,
// against a windowed ideal response computed in long double: argument
// checks, allocation failures, symmetry, unit gain, and the inputs that
// once broke the design.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "design/design_support.h"
#include "frame/memory.h"
#include "support/fpu.h"

namespace zel32 {
namespace {

using test::kDoubleNaN;
using test::Canaried;
using test::for_each_path;
using test::kPiLong;
using test::table;

constexpr WindowType kWindows[] = {WINDOW_BARTLETT, WINDOW_BLACKMAN, WINDOW_HAMMING, WINDOW_HANN, 4, -1};

struct Design {
    bool band;
    double low;  // the band-pass's lower edge; unused by the low-pass
    double high;  // the band-pass's upper edge, the low-pass's cutoff
};

Status run(int path, const Design& d, double* taps, int len, WindowType window, int normalize) {
    if (d.band) return table().design_fir_bandpass[path](d.low, d.high, taps, len, window, normalize);
    return table().design_fir_lowpass[path](d.high, taps, len, window, normalize);
}

// The windowed ideal response: tap i stands t = i − (len − 1)/2 from the
// centre; low-pass sin(2π·fc·t)/(π·t), band-pass the difference of two, the
// centre 2·fc or 2·(high − low); normalised by |H| at 0 or at the band centre.
std::vector<long double> reference(const Design& d, int len, WindowType window, bool normalize) {
    std::vector<long double> h(static_cast<size_t>(len));
    for (int i = 0; i < len; ++i) {
        const long double t = i - (len - 1) / 2.0L;
        long double v;
        if (t == 0) v = 2.0L * (d.high - (d.band ? d.low : 0.0L));
        else v = (std::sin(2 * kPiLong * d.high * t) - (d.band ? std::sin(2 * kPiLong * d.low * t) : 0.0L)) / (kPiLong * t);
        long double w = 1;
        switch (window) {
        case WINDOW_BARTLETT: w = test::closed_form_weight(test::Family::bartlett, len, i); break;
        case WINDOW_BLACKMAN: w = test::closed_form_weight(test::Family::optimal, len, i); break;
        case WINDOW_HAMMING: w = test::closed_form_weight(test::Family::hamming, len, i); break;
        case WINDOW_HANN: w = test::closed_form_weight(test::Family::hann, len, i); break;
        default: break;
        }
        h[i] = v * w;
    }
    if (normalize) {
        const long double f0 = d.band ? (d.low + static_cast<long double>(d.high)) / 2 : 0.0L;
        long double gain = 0;
        for (int i = 0; i < len; ++i) gain += h[i] * std::cos(2 * kPiLong * f0 * (i - (len - 1) / 2.0L));
        for (long double& x : h) x /= std::fabs(gain);
    }
    return h;
}

// The response at f of the taps as the design left them.
long double response(const std::vector<double>& taps, long double f) {
    long double r = 0;
    const int len = static_cast<int>(taps.size());
    for (int i = 0; i < len; ++i) r += taps[i] * std::cos(2 * kPiLong * f * (i - (len - 1) / 2.0L));
    return r;
}

std::vector<double> design(int path, const Design& d, int len, WindowType window, int normalize,
                           Status expected = STATUS_OK) {
    Canaried<double> taps(static_cast<size_t>(len), 8);
    EXPECT_EQ(run(path, d, taps.get(), len, window, normalize), expected);
    EXPECT_TRUE(taps.outside_intact());
    return taps.read();
}

bool symmetric(const std::vector<double>& taps) {
    for (size_t i = 0; i < taps.size(); ++i)
        if (test::bits_of(taps[i]) != test::bits_of(taps[taps.size() - 1 - i])) return false;
    return true;
}

const Design kDesigns[] = {
    {false, 0, 0.05}, {false, 0, 0.1}, {false, 0, 0.2}, {false, 0, 0.25}, {false, 0, 0.3}, {false, 0, 0.45},
    {false, 0, 0.49}, {true, 0.05, 0.15}, {true, 0.1, 0.4}, {true, 0.2, 0.3}, {true, 0.24, 0.26}, {true, 0.01, 0.49},
    {true, 0.3, 0.45},
};
constexpr int kLengths[] = {5, 6, 7, 8, 9, 16, 31, 32, 63, 64, 101, 128, 255, 256};

TEST(FirDesign, TapsFollowTheWindowedIdealResponse) {
    for_each_path([&](int path) {
        for (const Design& d : kDesigns) {
            for (int len : kLengths) {
                for (WindowType window : kWindows) {
                    for (int normalize : {0, 1}) {
                        SCOPED_TRACE(testing::Message() << (d.band ? "band-pass " : "low-pass ") << d.low << " " << d.high
                                                        << " len " << len << " window " << window << " normalize "
                                                        << normalize);
                        const std::vector<double> taps = design(path, d, len, window, normalize);
                        const std::vector<long double> ref = reference(d, len, window, normalize != 0);
                        double worst = 0;
                        for (int i = 0; i < len; ++i) worst = std::fmax(worst, double(std::fabs(taps[i] - ref[i])));
                        EXPECT_LT(worst, 1e-13 * len);
                        EXPECT_TRUE(symmetric(taps));
                    }
                }
            }
        }
    });
}

// Normalised taps have gain +1 at the reference frequency (0, or the band
// centre), the sign the design had before.
TEST(FirDesign, NormalisedGainIsOne) {
    for_each_path([&](int path) {
        for (const Design& d : kDesigns) {
            for (int len : kLengths) {
                for (WindowType window : kWindows) {
                    SCOPED_TRACE(testing::Message() << d.low << " " << d.high << " len " << len << " window " << window);
                    const long double f0 = d.band ? (d.low + static_cast<long double>(d.high)) / 2 : 0.0L;
                    const std::vector<double> taps = design(path, d, len, window, 1);
                    const long double gain = response(taps, f0);
                    EXPECT_NEAR(double(gain), 1.0, 1e-14 * len);
                    EXPECT_GT(gain * response(design(path, d, len, window, 0), f0), 0);
                    if (!d.band && len % 2 == 1) {
                        long double sum = taps[len / 2];
                        for (int i = 0; i < len / 2; ++i) sum += 2.0L * taps[i];
                        EXPECT_NEAR(double(sum), 1.0, 1e-14 * len);
                    }
                }
            }
        }
    });
}

TEST(FirDesign, UnwindowedOddCentreIsTwiceTheCutoff) {
    for_each_path([&](int path) {
        for (double fc : {0.05, 0.125, 0.25, 0.3, 0.4999}) {
            const std::vector<double> taps = design(path, {false, 0, fc}, 21, -1, 0);
            EXPECT_EQ(taps[10], 2 * fc);
        }
        const std::vector<double> band = design(path, {true, 0.125, 0.375}, 21, 4, 0);
        EXPECT_EQ(band[10], 0.5);
    });
}

struct ArgCase {
    bool taps;
    int len;
    Design d;
    Status status;
};

TEST(FirDesign, ChecksComeInOrderAndAFailureWritesNothing) {
    const ArgCase cases[] = {
        {false, 4, {false, 0, 0.7}, STATUS_NULL_POINTER},
        {false, 4, {true, 0.3, 0.1}, STATUS_NULL_POINTER},
        {true, 4, {false, 0, 0.7}, STATUS_BAD_SIZE},
        {true, -3, {true, 0.1, 0.2}, STATUS_BAD_SIZE},
        {true, 5, {false, 0, 0.0}, STATUS_BAD_SIZE},
        {true, 5, {false, 0, -0.1}, STATUS_BAD_SIZE},
        {true, 5, {false, 0, 0.5}, STATUS_BAD_SIZE},
        // A NaN frequency fails the range checks instead of designing NaN taps.
        {true, 5, {false, 0, kDoubleNaN}, STATUS_BAD_SIZE},
        {true, 5, {true, 0.0, 0.2}, STATUS_BAD_SIZE},
        {true, 5, {true, 0.5, 0.2}, STATUS_BAD_SIZE},
        {true, 5, {true, 0.1, 0.0}, STATUS_BAD_SIZE},
        {true, 5, {true, 0.1, 0.5}, STATUS_BAD_SIZE},
        {true, 5, {true, 0.2, 0.2}, STATUS_BAD_SIZE},
        {true, 5, {true, 0.3, 0.2}, STATUS_BAD_SIZE},
        {true, 5, {true, kDoubleNaN, 0.2}, STATUS_BAD_SIZE},
        {true, 5, {true, 0.1, kDoubleNaN}, STATUS_BAD_SIZE},
        {true, 5, {true, kDoubleNaN, kDoubleNaN}, STATUS_BAD_SIZE},
        {true, 5, {false, 0, 0.4999999999999999}, STATUS_OK},
        {true, 5, {true, 1e-300, 0.4999999999999999}, STATUS_OK},
    };
    for_each_path([&](int path) {
        for (const ArgCase& c : cases) {
            SCOPED_TRACE(testing::Message() << "len " << c.len << " " << c.d.low << " " << c.d.high);
            Canaried<double> taps(8, 0);
            taps.fill(std::vector<double>(8, 9.0));
            EXPECT_EQ(run(path, c.d, c.taps ? taps.get() : nullptr, c.len, WINDOW_HANN, 1), c.status);
            EXPECT_TRUE(taps.outside_intact());
            if (c.status != STATUS_OK) {
                EXPECT_TRUE(test::same_bits(taps.read(), std::vector<double>(8, 9.0)));
            }
        }
    });
}

// ---- Inputs that once broke the design --------------------------------------------

// A frequency one rounding step below 0.25 (odd length) or 0.5 (even
// length) makes a start phase round up to exactly 2π, which the tone
// generator rejects; the design starts that tone at 0 instead and gives the
// same taps as its neighbours.
TEST(FirDesign, StartPhaseRoundingUpToTwoPi) {
    const double below_quarter = std::nextafter(0.25, 0.0), below_half = std::nextafter(0.5, 0.0);
    const long double two_pi = 6.283185307179586, pi = 3.141592653589793;
    // The phases as the design forms them round to the double 2π.
    EXPECT_EQ(static_cast<double>((below_quarter + 0.75L) * two_pi), 6.283185307179586);
    EXPECT_EQ(static_cast<double>((below_half + 1.5L) * pi), 6.283185307179586);
    struct Case {
        Design d;
        int len;
    };
    const Case cases[] = {
        {{false, 0, below_quarter}, 31}, {{false, 0, below_half}, 32},
        {{true, 0.1, below_quarter}, 31}, {{true, 0.1, below_half}, 32},
    };
    for_each_path([&](int path) {
        for (const Case& c : cases) {
            for (WindowType window : {WindowType{WINDOW_HAMMING}, WindowType{-1}}) {
                for (int normalize : {0, 1}) {
                    SCOPED_TRACE(testing::Message() << (c.d.band ? "band-pass" : "low-pass") << " len " << c.len);
                    const std::vector<double> taps = design(path, c.d, c.len, window, normalize);
                    const std::vector<long double> ref = reference(c.d, c.len, window, normalize != 0);
                    for (int i = 0; i < c.len; ++i) EXPECT_NEAR(taps[i], double(ref[i]), 1e-12) << i;
                    EXPECT_TRUE(symmetric(taps));
                }
            }
        }
    });
}

// A gain of exactly zero: a Hann low-pass of length 5 keeps only taps 1
// and 3 beside the centre, and below about 7e-17 the tone generator's
// arguments all round to the same double, so those taps do not change with
// the cutoff. With the cutoff equal to minus tap 1, centre + 2·tap 1 = 0:
// the design reports STATUS_BAD_SIZE and leaves the finite unnormalised
// taps, mirrored, instead of dividing by zero.
TEST(FirDesign, ZeroGainIsRefusedAndLeavesTheUnnormalisedTaps) {
    test::X87ControlScope double_precision;
    for_each_path([&](int path) {
        const std::vector<double> probe = design(path, {false, 0, 1e-20}, 5, WINDOW_HANN, 0);
        const double cutoff = -(probe[0] + probe[1]);
        ASSERT_GT(cutoff, 0.0);
        const std::vector<double> plain = design(path, {false, 0, cutoff}, 5, WINDOW_HANN, 0);
        ASSERT_EQ(plain[0] + plain[1], probe[0] + probe[1]);
        ASSERT_EQ((plain[2] + (plain[0] + plain[1])) + (plain[0] + plain[1]), 0.0);
        const std::vector<double> taps = design(path, {false, 0, cutoff}, 5, WINDOW_HANN, 1, STATUS_BAD_SIZE);
        EXPECT_TRUE(test::same_bits(taps, plain));
        for (double t : taps) EXPECT_TRUE(std::isfinite(t));
        EXPECT_TRUE(symmetric(taps));
    });
}

// Below about 1e-16 cycles per sample the rounding of the sines' start
// phases outweighs sin(2π·f·t) itself and the unnormalised gain can come
// out negative: such a design is refused like a zero gain, the taps left
// unnormalised and mirrored, rather than normalised to a gain of -1.
// Ordinary small cutoffs still design and normalise.
TEST(FirDesign, NonPositiveGainIsRefusedLikeAZeroGain) {
    struct Case {
        Design d;
        int len;
        WindowType window;
    };
    const Case refused[] = {
        {{false, 0, 1e-17}, 7, WINDOW_HANN},
        {{false, 0, 1e-16}, 6, WINDOW_BARTLETT},
        {{false, 0, 1e-18}, 9, -1},
        {{true, 1e-17, 2e-17}, 7, WINDOW_BLACKMAN},
        {{true, 1e-17, 1.5e-17}, 32, WINDOW_HANN},
    };
    const Case designed[] = {
        {{false, 0, 1e-6}, 7, WINDOW_HANN},     {{false, 0, 1e-6}, 64, WINDOW_HAMMING},
        {{false, 0, 1e-9}, 6, WINDOW_BARTLETT}, {{false, 0, 1e-9}, 31, -1},
        {{true, 1e-6, 2e-6}, 7, WINDOW_BLACKMAN}, {{true, 1e-9, 3e-9}, 32, WINDOW_HANN},
    };
    for (uint16_t cw : {uint16_t(0x027F), uint16_t(0x037F)}) {
        test::X87ControlScope precision(cw);
        for_each_path([&](int path) {
            for (const Case& c : refused) {
                SCOPED_TRACE(testing::Message() << "cw " << std::hex << cw << std::dec << " " << c.d.low << " "
                                                << c.d.high << " len " << c.len << " window " << c.window);
                const std::vector<double> plain = design(path, c.d, c.len, c.window, 0);
                ASSERT_LT(response(plain, c.d.band ? (c.d.low + c.d.high) / 2 : 0.0), 0);
                const std::vector<double> taps = design(path, c.d, c.len, c.window, 1, STATUS_BAD_SIZE);
                EXPECT_TRUE(test::same_bits(taps, plain));
            }
            for (const Case& c : designed) {
                SCOPED_TRACE(testing::Message() << c.d.low << " " << c.d.high << " len " << c.len);
                const long double f0 = c.d.band ? (c.d.low + static_cast<long double>(c.d.high)) / 2 : 0.0L;
                const std::vector<double> taps = design(path, c.d, c.len, c.window, 1);
                EXPECT_NEAR(double(response(taps, f0)), 1.0, 1e-14 * c.len);
                EXPECT_TRUE(symmetric(taps));
            }
        });
    }
}

// ---- Allocation ------------------------------------------------------------------

struct AllocLog {
    int mallocs = 0;
    int frees = 0;
    int fail_from = 1 << 30;  // the first malloc call (counted from 1) that fails
    size_t largest = 0;
};
AllocLog g_log;

void* logged_malloc(size_t n) {
    ++g_log.mallocs;
    if (n > g_log.largest) g_log.largest = n;
    return g_log.mallocs >= g_log.fail_from ? nullptr : std::malloc(n);
}
void logged_free(void* p) {
    ++g_log.frees;
    std::free(p);
}
const AllocHooks kLoggedHooks = {&logged_malloc, &std::calloc, &std::realloc, &logged_free};

class FirDesignAllocation : public testing::Test {
protected:
    void SetUp() override {
        g_log = AllocLog{};
        saved_ = g_alloc_hooks;
        g_alloc_hooks = &kLoggedHooks;
    }
    void TearDown() override { g_alloc_hooks = saved_; }
    const AllocHooks* saved_ = nullptr;
};

TEST_F(FirDesignAllocation, ScratchIsReleasedAndFailureIsANullPointer) {
    for_each_path([&](int path) {
        for (bool band : {false, true}) {
            const Design d{band, 0.1, 0.3};
            g_log = AllocLog{};
            design(path, d, 33, WINDOW_HAMMING, 1);
            EXPECT_EQ(g_log.mallocs, band ? 2 : 1);
            EXPECT_EQ(g_log.frees, g_log.mallocs);
            // The first block fails, or (band-pass) the second: the first is
            // released, nothing is written.
            for (int fail_from = 1; fail_from <= (band ? 2 : 1); ++fail_from) {
                g_log = AllocLog{};
                g_log.fail_from = fail_from;
                Canaried<double> taps(33, 0);
                taps.fill(std::vector<double>(33, 9.0));
                EXPECT_EQ(run(path, d, taps.get(), 33, WINDOW_HAMMING, 1), STATUS_NULL_POINTER);
                EXPECT_TRUE(test::same_bits(taps.read(), std::vector<double>(33, 9.0)));
                EXPECT_EQ(g_log.frees, fail_from - 1);
            }
        }
    });
}

// 8·(M + 1) bytes in 64-bit arithmetic: a count whose size does not fit
// the allocator's 32-bit size is refused without asking the heap, instead
// of wrapping to a few bytes that the tone generator would overrun.
TEST_F(FirDesignAllocation, SizesAreComputedIn64Bits) {
    EXPECT_EQ(generic::allocate_doubles(0), nullptr);
    EXPECT_EQ(generic::allocate_doubles(-8), nullptr);
    g_log.fail_from = 1;  // the heap is never really asked for the large sizes
    for (int64_t n : {int64_t{INT32_MAX / 8 + 1}, int64_t{1} << 29, (int64_t{1} << 29) + 2, int64_t{1} << 31,
                      int64_t{INT32_MAX}}) {
        EXPECT_EQ(generic::allocate_doubles(n), nullptr) << n;
    }
    EXPECT_EQ(g_log.mallocs, 0);
    EXPECT_EQ(generic::allocate_doubles(INT32_MAX / 8), nullptr);
    EXPECT_EQ(g_log.mallocs, 1);
    EXPECT_EQ(g_log.largest, size_t{INT32_MAX / 8} * 8 + kAlignedSlack);
    g_log = AllocLog{};
    double* block = generic::allocate_doubles(5);
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 32, 0u);
    EXPECT_EQ(g_log.largest, 40 + kAlignedSlack);
    free_aligned_block(block);

    // len 2^30 + 2: M + 1 = 2^29 + 2 doubles, 2^32 + 16 bytes, which a 32-bit
    // product would wrap to 16; INT32_MAX: 2^30 doubles.
    for_each_path([&](int path) {
        for (int len : {(1 << 30) + 2, (1 << 30) + 3, INT32_MAX, INT32_MAX - 1}) {
            for (bool band : {false, true}) {
                g_log = AllocLog{};
                Canaried<double> taps(8, 0);
                taps.fill(std::vector<double>(8, 9.0));
                EXPECT_EQ(run(path, {band, 0.1, 0.2}, taps.get(), len, WINDOW_HANN, 0), STATUS_NULL_POINTER) << len;
                EXPECT_EQ(g_log.mallocs, 0);
                EXPECT_TRUE(test::same_bits(taps.read(), std::vector<double>(8, 9.0)));
                EXPECT_TRUE(taps.outside_intact());
            }
        }
    });
}

}  // namespace
}  // namespace zel32
