/*
 * Compares the widening kernels with scalar conversions, byte for byte. Each call of
 * check_widening gets a kernel as run and the scalar formula as expect; it computes the wanted
 * bytes once per count, then fills a source area at several offsets and lets expect_written run
 * the kernel at several destinations. Source and expectation are both derived from
 * test::pattern_word(i), so the two loops have to stay in step. kWideners supplies the kernels by
 * path number.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "convert_test_support.h"
#include "support/paths.h"
#include "vector/convert/widen.h"
#include "vector/copy_convert_tuning.h"

namespace zel32 {
namespace {

using test::Area;

// The widening kernels that no export calls, through each path's namespace.
struct Wideners {
    void (*float_to_double)(const float*, double*, int);
    // The scaled kernels take the factor by address; the lambdas in the test bind it, so
    // check_widening sees the same three arguments for each kernel.
    void (*int16_to_double_scaled)(const int16_t*, double*, int, const double*);
    void (*int16_to_double)(const int16_t*, double*, int);
    void (*int16_to_float_scaled)(const int16_t*, float*, int, const float*);
    void (*int16_to_float)(const int16_t*, float*, int);
};
// The order must match the fields of Wideners; the five signatures differ, so a mix-up fails to
// compile.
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
    const size_t short_counts = counts.size();
    for (int path = PATH_SSE2; path < kPathCount; ++path) {
        const WidenTuning& t = kCopyConvertTuning[path].WIDEN;
        for (int above : {t.FLOAT_TO_DOUBLE_STREAM_ABOVE, t.INT16_TO_DOUBLE_STREAM_ABOVE})
            for (size_t extra : {8u, 9u, 12u}) counts.push_back(size_t(above) + extra);
    }
    // Just the added counts are sorted and made unique; the short ones before them are already
    // ascending and distinct.
    std::sort(counts.begin() + short_counts, counts.end());
    counts.erase(std::unique(counts.begin() + short_counts, counts.end()), counts.end());
    for (size_t n : counts) {
        const bool large = n > 1000;
        std::vector<unsigned char> want(sizeof(Dst) * n);
        for (size_t i = 0; i < n; ++i) {
            Src v;
            const uint32_t w = test::pattern_word(i);
            // An int16_t takes the first two bytes of the word, a float all four; the source area
            // below is filled by the same rule.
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

TEST(Widen, EveryKernelOnEverySimdPath) {
    test::for_each_simd_path([](int path) {
        const Wideners& w = kWideners[path];
        const double dscale = -0.1;  // inexact products: one double rounding each
        // A 16-bit integer times a 24-bit factor can need 40 bits, so float products get rounded
        // here too and a kernel that rounds differently can show up.
        const float fscale = 3.3f;
        // Unscaled widening is exact for numbers: each int16_t and each finite float fits in a
        // double.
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
