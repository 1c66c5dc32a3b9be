/*
 * Checks the saturating double-to-float conversion, plus the widening kernels, on the CPU paths
 * against references computed here. The conversion tests go through convert(), which picks a
 * path's entry from the table; their wanted bits come from expected(), which applies the path's
 * own clamp and leaves in-range values to one SSE conversion in rounded(). SIMD and generic paths
 * have different contracts for NaN and for values near the float limit, so expected() needs to
 * know which kind it models. The widening kernels are reached through a separate table, kWideners,
 * and compared byte for byte with plain C++ casts and products in check_widening().
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cstring>
#include <limits>
#include <vector>

#include "convert_test_support.h"
#include "support/paths.h"
#include "vector/double_to_float.h"

namespace zel32 {
namespace {

using test::Area;
using test::bits_of;
using test::double_of;

constexpr uint64_t kFloatMax = 0x47EFFFFFE0000000ull;  // FLT_MAX as a double
// B lies 0xF8FCA double steps below FLT_MAX, less than one float step (0x20000000), so the
// rounding mode decides which of two floats it becomes.
constexpr uint64_t kBound = 0x47EFFFFFDFF07036ull;     // the SIMD clamp, just below

// Values sit on and beside both limits, since an off-by-one comparison shows only there; the rest
// are zeros, results too small for a normal float, infinities, and quiet and signaling NaNs of
// both signs.
const uint64_t kInputs[] = {
    0x0000000000000000ull, 0x8000000000000000ull, 0x3FD5555555555555ull, 0xBFD5555555555555ull,
    0x37B16C262777579Cull /* 1e-40 */, 0xB7B16C262777579Cull, 0x358DEE7A4AD4B81Full /* 1e-50 */,
    0x0000000000000001ull, 0x46293E5939A08CEAull /* 1e30 */, 0x7FEFFFFFFFFFFFFFull, 0xFFEFFFFFFFFFFFFFull,
    0x7FF0000000000000ull, 0xFFF0000000000000ull, 0x7E37E43C8800759Cull /* 1e300 */, 0xFE37E43C8800759Cull,
    kFloatMax, kFloatMax | (1ull << 63), kBound, kBound | (1ull << 63), 0x47EFFFFFDFFFFFFFull,
    0x47EFFFFFE0000001ull, 0x47EFFFFFEFFFFFFFull, 0xC7EFFFFFEFFFFFFFull, 0x47F0000000000000ull,
    kBound - 1, 0x47EFFFFFC0000001ull, 0xC7EFFFFFC0000001ull, 0x7FF8000000000000ull, 0xFFF0000000000001ull,
    0x7FF123456789ABCDull, 0xFFF8000000000123ull,
};
constexpr size_t kInputCount = sizeof kInputs / sizeof kInputs[0];

// An integer test, so no floating-point mode can affect it. Masking the sign leaves infinity equal
// to the limit and a NaN above it: 0xFFF0000000000001 becomes 0x7FF0000000000001, which is
// greater.
bool is_nan(uint64_t b) { return (b & 0x7FFFFFFFFFFFFFFFull) > 0x7FF0000000000000ull; }

// The test's own SSE conversion under the mode's MXCSR (flush-to-zero as
// given).
uint32_t rounded(uint64_t b, uint32_t mxcsr) {
    test::MxcsrScope mode(mxcsr);
    // The volatile pair pins the conversion at run time inside the scope; folded by the compiler,
    // it would ignore the MXCSR rounding mode.
    volatile double in = double_of(b);
    volatile float out = static_cast<float>(in);
    return bits_of(out);
}

// The clamped results of the SIMD paths per rounding mode: {above B, below -B}.
struct Clamped {
    uint32_t high, low;
};
// These are B and -B rounded in each mode. B's low 29 bits are 0x1FF07036, almost a full step
// above 0x7f7ffffe, so nearest and up give 0x7f7fffff while down and toward zero give 0x7f7ffffe.
const Clamped kClamped[4] = {{0x7f7fffffu, 0xff7fffffu},   // nearest
                             {0x7f7ffffeu, 0xff7fffffu},   // down
                             {0x7f7fffffu, 0xff7ffffeu},   // up
                             {0x7f7ffffeu, 0xff7ffffeu}};  // toward zero

uint32_t expected(uint64_t b, int rounding, bool simd, bool flush) {
    const double x = double_of(b);
    // Flush-to-zero is modelled for SIMD only: with it set, 1e-40 is expected to become zero there
    // but to stay a denormal on the generic path.
    const uint32_t mxcsr = test::kRoundings[rounding].mxcsr | (flush && simd ? test::kMxcsrFtz : 0);
    if (simd) {
        // NaN needs its own test because it fails both comparisons. It takes the high clamp
        // whatever its sign, so 0xFFF8000000000123 gives 0x7f7fffff in nearest mode.
        if (is_nan(b) || x > double_of(kBound)) return kClamped[rounding].high;
        if (x < -double_of(kBound)) return kClamped[rounding].low;
        return rounded(b, mxcsr);
    }
    // The generic limits are fixed results, independent of rounding. A NaN fails both comparisons
    // and reaches the next test, where 0x7FF123456789ABCD becomes 0x7fc91a2b.
    if (x <= -double_of(kFloatMax)) return 0xff7fffffu;
    if (x >= double_of(kFloatMax)) return 0x7f7fffffu;
    // A NaN stays one, quiet, with its sign and leading payload bits.
    if (is_nan(b)) return uint32_t(b >> 32 & 0x80000000u) | 0x7fc00000u | uint32_t(b >> 29 & 0x3fffffu);
    return rounded(b, mxcsr);
}

Status convert(int path, const double* src, float* dst, int count) {
    return test::table().double_to_float_saturate[path](src, dst, count);
}

TEST(DoubleToFloat, ArgumentChecksInOrderWriteNothing) {
    test::for_each_path([](int path) {
        Area a(128);
        const double* src = a.at<double>(0);
        float* dst = a.at<float>(64);
        // A null pointer must win over a bad count, hence the null calls with counts 0 and -2.
        EXPECT_EQ(convert(path, nullptr, dst, 4), STATUS_NULL_POINTER);
        EXPECT_EQ(convert(path, nullptr, dst, 0), STATUS_NULL_POINTER);
        EXPECT_EQ(convert(path, src, nullptr, -2), STATUS_NULL_POINTER);
        EXPECT_EQ(convert(path, src, dst, 0), STATUS_BAD_SIZE);
        EXPECT_EQ(convert(path, src, dst, -1), STATUS_BAD_SIZE);
        // The empty range allows no written byte anywhere in the area.
        EXPECT_TRUE(a.untouched_outside(0, 0));
    });
}

TEST(DoubleToFloat, SaturatesToTheFloatRangeUnderTheDefaultRounding) {
    const double inf = std::numeric_limits<double>::infinity();
    // The last value is one double step below FLT_MAX, and rounds up to it in nearest mode.
    const double big[] = {DBL_MAX, inf, 1e300, double(FLT_MAX), double_of(0x47EFFFFFDFFFFFFFull)};
    test::X87ControlScope x87;
    test::for_each_path([&](int path) {
        for (double x : big) {
            float out[2];
            const double in[2] = {x, -x};
            ASSERT_EQ(convert(path, in, out, 2), STATUS_OK);
            EXPECT_EQ(bits_of(out[0]), 0x7f7fffffu) << x;
            EXPECT_EQ(bits_of(out[1]), 0xff7fffffu) << -x;
        }
        for (uint64_t nan : {0x7FF8000000000000ull, 0xFFF8000000000000ull, 0x7FF0000000000001ull}) {
            float out;
            const double in = double_of(nan);
            ASSERT_EQ(convert(path, &in, &out, 1), STATUS_OK);
            if (path == PATH_GENERIC) {
                // Only a NaN differs from itself; its payload is left to the every-input test.
                EXPECT_TRUE(out != out);
            } else {
                EXPECT_EQ(bits_of(out), 0x7f7fffffu);
            }
        }
        float z;
        const double negative_zero = -0.0;
        ASSERT_EQ(convert(path, &negative_zero, &z, 1), STATUS_OK);
        // Comparing bits is what shows a lost sign, since -0.0 == 0.0.
        EXPECT_EQ(bits_of(z), 0x80000000u);
    });
}

// Every input in every rounding mode (x87 on the generic path, MXCSR
// elsewhere), with and without flush-to-zero, at every count and alignment.
TEST(DoubleToFloat, EveryInputInEveryModeAtEveryAlignment) {
    const size_t counts[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 15, 16, 17, kInputCount, 100};
    const size_t src_offsets[] = {0, 8, 4, 1};
    const size_t dst_offsets[] = {0, 4, 8, 12, 2};
    test::for_each_path([&](int path) {
        for (int rounding = 0; rounding < 4; ++rounding) {
            for (bool flush : {false, true}) {
                for (size_t n : counts) {
                    std::vector<unsigned char> want(4 * n);
                    for (size_t i = 0; i < n; ++i) {
                        // Starting at index n moves the inputs to different vector positions as
                        // the count changes: n = 1 converts input 1, n = 2 inputs 2 and 3. A count
                        // of kInputCount covers the whole list, and 100 wraps around it. The
                        // source fill below must use the same index.
                        const uint32_t b = expected(kInputs[(i + n) % kInputCount], rounding, path != PATH_GENERIC, flush);
                        std::memcpy(&want[4 * i], &b, 4);
                    }
                    for (size_t so : src_offsets) {
                        Area src(8 * n + 64);
                        for (size_t i = 0; i < n; ++i) std::memcpy(src.at(so + 8 * i), &kInputs[(i + n) % kInputCount], 8);
                        for (size_t d : dst_offsets) {
                            SCOPED_TRACE(testing::Message() << test::kRoundings[rounding].name << (flush ? " ftz" : "")
                                                            << " count " << n << " src+" << so << " dst+" << d);
                            test::expect_written(d, want, [&](unsigned char* p) {
                                // The modes are set inside the callback so that they surround the
                                // conversion, not the building of the wanted bytes.
                                test::X87ControlScope x87(test::kRoundings[rounding].x87);
                                test::MxcsrScope csr(test::kRoundings[rounding].mxcsr | (flush ? test::kMxcsrFtz : 0));
                                EXPECT_EQ(convert(path, src.at<double>(so), reinterpret_cast<float*>(p), int(n)),
                                          STATUS_OK);
                            });
                        }
                    }
                }
            }
        }
    });
}

// The widening kernels that no export calls, through each path's namespace.
struct Wideners {
    void (*float_to_double)(const float*, double*, int);
    void (*int16_to_double_scaled)(const int16_t*, double*, int, const double*);
    void (*int16_to_double)(const int16_t*, double*, int);
    void (*int16_to_float_scaled)(const int16_t*, float*, int, const float*);
    void (*int16_to_float)(const int16_t*, float*, int);
};
// The initializers are positional and must follow the field order of Wideners.
#define ZEL32_WIDENERS(ns)                                                                              \
    Wideners {                                                                                          \
        ns::float_to_double_kernel, ns::int16_to_double_scaled_kernel, ns::int16_to_double_plain_kernel, \
            ns::int16_to_float_scaled_kernel, ns::int16_to_float_plain_kernel                           \
    }
const Wideners kWideners[kPathCount] = ZEL32_SIMD_PATH_TABLE(ZEL32_WIDENERS);
#undef ZEL32_WIDENERS

// Short counts at every alignment, and counts around every path's streaming
// thresholds (plus a head of up to one vector) at two.
template <class Src, class Dst, class Run, class Expect>
void check_widening(const char* what, Run run, Expect expect) {
    std::vector<size_t> counts = {1, 2, 3, 5, 7, 8, 9, 15, 16, 17, 33, 100};
    for (size_t above : {0xaaaau, 0x2aaaau, 0x55555u, 0xccccu, 0x33333u, 0x66666u})
        for (size_t extra : {8u, 9u, 12u}) counts.push_back(above + extra);
    for (size_t n : counts) {
        // Long counts run at four placements instead of fifteen, to limit the run time.
        const bool large = n > 1000;
        std::vector<unsigned char> want(sizeof(Dst) * n);
        for (size_t i = 0; i < n; ++i) {
            Src v;
            const uint32_t w = test::pattern_word(i);
            // For int16_t this takes only the first two bytes of the word; the source fill below
            // copies the same bytes, so both sides see equal values.
            std::memcpy(&v, &w, sizeof v);
            const Dst d = expect(v);
            std::memcpy(&want[sizeof(Dst) * i], &d, sizeof d);
        }
        for (size_t so : {0, 2, 4}) {
            if (large && so == 2) continue;
            Area src(sizeof(Src) * n + 64);
            for (size_t i = 0; i < n; ++i) {
                const uint32_t w = test::pattern_word(i);
                std::memcpy(src.at(so + sizeof(Src) * i), &w, sizeof(Src));
            }
            for (size_t d : {0, 8, 4, 2, 1}) {
                if (large && d != 0 && d != 8) continue;
                SCOPED_TRACE(testing::Message() << what << " count " << n << " src+" << so << " dst+" << d);
                test::expect_written(d, want, [&](unsigned char* p) {
                    run(src.template at<Src>(so), reinterpret_cast<Dst*>(p), int(n));
                });
            }
        }
    }
}

TEST(DoubleToFloat, WideningKernelsOnEverySimdPath) {
    test::for_each_simd_path([](int path) {
        const Wideners& w = kWideners[path];
        const double dscale = -0.1;  // inexact products: one double rounding each
        // An int16_t converts to float exactly, so only the product by the scale rounds.
        const float fscale = 3.3f;
        check_widening<float, double>("float to double", w.float_to_double, [](float f) { return double(f); });
        check_widening<int16_t, double>("int16 to double", w.int16_to_double, [](int16_t v) { return double(v); });
        check_widening<int16_t, double>(
            "int16 to double scaled",
            [&](const int16_t* s, double* d, int n) { w.int16_to_double_scaled(s, d, n, &dscale); },
            [&](int16_t v) { return double(v) * dscale; });
        check_widening<int16_t, float>("int16 to float", w.int16_to_float, [](int16_t v) { return float(v); });
        check_widening<int16_t, float>(
            "int16 to float scaled",
            [&](const int16_t* s, float* d, int n) { w.int16_to_float_scaled(s, d, n, &fscale); },
            [&](int16_t v) { return float(v) * fscale; });
    });
}

}  // namespace
}  // namespace zel32
