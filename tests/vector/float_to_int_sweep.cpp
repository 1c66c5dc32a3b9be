// Every float bit pattern through float_to_int32_scaled in each rounding
// mode, on the generic path and on each distinct SIMD kernel, against the
// integer reference on the float's bits; then a strided sweep over scales
// across and beyond the float factor's range.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <thread>
#include <vector>

#include "convert_test_support.h"
#include "support/paths.h"
#include "support/sweep.h"
#include "vector/float_to_int.h"

namespace zel32 {
namespace {

constexpr size_t kChunk = 8192;
constexpr int kModes[] = {ROUND_TOWARD_ZERO, ROUND_NEAREST_EVEN, ROUND_HALF_AWAY};

// The generic path and the SIMD paths whose kernels differ (SSE3 and later
// share one float_to_int32_kernel).
std::vector<int> swept_paths() {
    std::vector<int> out;
    for (int p : test::available_paths())
        if (p <= PATH_SSE3) out.push_back(p);
    return out;
}

using test::Mismatches;
using test::report;

void add_mismatch(Mismatches& bad, int path, int mode, int scale, uint32_t bits, int32_t got, int32_t want) {
    char line[160];
    std::snprintf(line, sizeof line, "path %s mode %d scale %d bits 0x%08x: got %d, want %d", test::path_name(path),
                  mode, scale, unsigned(bits), int(got), int(want));
    bad.add(line);
}

// Patterns first + k * stride for k < total, on threads that take chunks of
// kChunk in turn; each thread sets the x87 precision the generic results
// assume and the default MXCSR.
void sweep(int scale, uint64_t first, uint64_t stride, uint64_t total, Mismatches& bad) {
    const std::vector<int> paths = swept_paths();
    std::atomic<uint64_t> next{0};
    auto work = [&] {
        test::X87ControlScope x87;
        test::MxcsrScope csr(test::kMxcsrDefault);
        alignas(16) uint32_t src[kChunk];
        alignas(16) int32_t got[kChunk];
        std::vector<int32_t> want(4 * kChunk);  // per mode, then half away on the generic path
        for (;;) {
            const uint64_t k0 = next.fetch_add(kChunk);
            if (k0 >= total) return;
            const size_t n = size_t(std::min<uint64_t>(kChunk, total - k0));
            for (size_t i = 0; i < n; ++i) {
                src[i] = uint32_t(first + (k0 + i) * stride);
                for (int m = 0; m < 3; ++m) want[m * kChunk + i] = test::float_to_int32_expected(src[i], m, scale, true);
                want[3 * kChunk + i] = test::float_to_int32_expected(src[i], 2, scale, false);
            }
            for (int path : paths) {
                for (int m = 0; m < 3; ++m) {
                    test::table().float_to_int32_scaled[path](reinterpret_cast<const float*>(src), got, int(n),
                                                              kModes[m], scale);
                    const int32_t* w = &want[(m == 2 && path == PATH_GENERIC ? 3 : m) * kChunk];
                    for (size_t i = 0; i < n; ++i) {
                        if (got[i] != w[i]) add_mismatch(bad, path, kModes[m], scale, src[i], got[i], w[i]);
                    }
                }
            }
        }
    };
    test::on_sweep_threads(work);
}

TEST(FloatToIntSweep, EveryPatternInEveryModeUnscaled) {
    Mismatches bad;
    const auto t0 = std::chrono::steady_clock::now();
    sweep(0, 0, 1, uint64_t(1) << 32, bad);
    report("all 2^32 patterns, scale 0", bad, t0);
}

TEST(FloatToIntSweep, StridedPatternsAcrossScales) {
    const int scales[] = {1, -1, 8, -8, 23, -23, 31, -31, 126, -126, 127, -127, 149,
                          150, -128, 200, -200, 1000, -1000, INT32_MAX, INT32_MIN};
    Mismatches bad;
    const auto t0 = std::chrono::steady_clock::now();
    // An odd stride visits every exponent and low-bit pattern class.
    for (int scale : scales) sweep(scale, 12345, 251, (uint64_t(1) << 32) / 251, bad);
    report("strided patterns, 21 scales", bad, t0);
}

}  // namespace
}  // namespace zel32
