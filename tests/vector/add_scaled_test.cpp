// add_scaled_inplace on every path this processor has:
// srcdst[k] := srcdst[k] + src[k] * value.
#include <gtest/gtest.h>

#include "support/guarded.h"
#include "vector/arithmetic/add_scaled.h"
#include "vector/elementwise_check.h"

namespace zel32 {
namespace {

using test::Contents;
using test::for_each_path;
using test::kAtEnd;
using test::table;

// The SIMD paths round the product and then the sum; the generic path forms
// the exact product and rounds the sum once, at 53 bits then to float
// (X87ControlScope 0x027F), which double arithmetic reproduces.
float expected(int path, float x, float s, float v) {
    if (path == PATH_GENERIC) return float(double(s) * double(v) + double(x));
    return float(double(test::one_rounding_product(s, v)) + double(x));
}

TEST(AddScaledChecks, PointersThenCount) {
    test::for_each_path([](int path) {
        test::expect_source_destination_checks(
            [&](const float* s, float* d, int count) { return table().add_scaled_inplace[path](s, 0.5f, d, count); });
    });
}

// A cancellation where the two forms part: s * v = 1 + 2^-22 + 2^-46 rounds
// to 1 + 2^-22 first on the SIMD paths, leaving 0; the generic path keeps
// 2^-46.
TEST(AddScaled, GenericRoundsOnceSimdTwice) {
    const float s = 1.0f + std::ldexp(1.0f, -23), x = -(1.0f + std::ldexp(1.0f, -22));
    test::X87ControlScope x87(0x027F);
    for_each_path([&](int path) {
        float src[1] = {s}, dst[1] = {x};
        ASSERT_EQ(table().add_scaled_inplace[path](src, s, dst, 1), STATUS_OK);
        EXPECT_EQ(dst[0], path == PATH_GENERIC ? std::ldexp(1.0f, -46) : 0.0f);
        EXPECT_EQ(dst[0], expected(path, x, s, s));
    });
}

// Separate arrays at every alignment and rounding mode (byte offsets take
// the entry's own loops); the source equal to the destination gives
// fl(fl(x * v) + x); long vectors: the kernel streams every aligned block,
// the entry's block loop runs for a source that is not 4-byte aligned.
TEST(AddScaled, EveryLengthPlacementAndLong) {
    test::Values values(21);
    test::for_each_path([&](int path) {
        const auto run = [&](float* const* p, int count, float k) {
            return table().add_scaled_inplace[path](p[0], k, p[1], count);
        };
        const auto want = [&](const Contents& in, size_t i, float k) { return expected(path, in[1][i], in[0][i], k); };
        test::check_small_cases(2, values, run, want);
        test::check_small_cases(
            1, values,
            [&](float* const* p, int count, float k) { return table().add_scaled_inplace[path](p[0], k, p[0], count); },
            [&](const Contents& in, size_t i, float k) { return expected(path, in[0][i], in[0][i], k); });
        std::vector<std::vector<size_t>> placements;
        for (size_t os : {0, 4, 8, 1, 2}) {
            for (size_t od : {size_t(0), size_t(12), size_t(3), kAtEnd}) placements.push_back({os, od});
        }
        test::check_long(2, 100003, placements, values, run, want);
    });
}

// Overlapping arrays of which one is not 4-byte aligned: index order, each
// element computed from the bytes already stored for the earlier ones. The
// reference runs the same recurrence over a copy of the bytes.
TEST(AddScaled, OverlapWithUnalignedArrayRunsInIndexOrder) {
    const size_t kBytes = 4096;
    test::GuardedBuffer buffer(kBytes);
    std::vector<unsigned char> model(kBytes);
    std::mt19937 rng(24);
    int checked = 0;
    test::X87ControlScope x87(0x027F);
    for_each_path([&](int path) {
        for (int count : {1, 2, 5, 7, 8, 9, 16, 23, 40, 101}) {
            const ptrdiff_t n4 = 4 * count;
            for (ptrdiff_t shift : {ptrdiff_t(1), ptrdiff_t(2), ptrdiff_t(3), ptrdiff_t(4), ptrdiff_t(5), ptrdiff_t(6),
                                    ptrdiff_t(13), n4 - 1, n4 - 4}) {
                for (int sign : {1, -1}) {
                    for (size_t base : {size_t(1), size_t(2), size_t(0), size_t(3), size_t(4)}) {
                        const size_t src_at = 1024 + base;
                        const size_t dst_at = size_t(ptrdiff_t(src_at) + sign * shift);
                        if (shift <= 0 || ((src_at | dst_at) & 3) == 0) continue;  // aligned pairs go to the kernel
                        unsigned char* region = buffer.start_aligned();
                        for (size_t i = 0; i < kBytes; ++i) region[i] = static_cast<unsigned char>(0x38 + rng() % 12);
                        std::memcpy(model.data(), region, kBytes);
                        const float v = 0.75f;
                        bool finite = true;
                        for (int k = 0; k < count; ++k) {
                            float s, x;
                            std::memcpy(&s, model.data() + src_at + 4 * k, 4);
                            std::memcpy(&x, model.data() + dst_at + 4 * k, 4);
                            const float y = expected(path, x, s, v);
                            finite = finite && std::isfinite(y);
                            std::memcpy(model.data() + dst_at + 4 * k, &y, 4);
                        }
                        if (!finite) continue;  // NaN payloads could legitimately differ
                        ASSERT_EQ(table().add_scaled_inplace[path](reinterpret_cast<const float*>(region + src_at), v,
                                                                  reinterpret_cast<float*>(region + dst_at), count),
                                  STATUS_OK);
                        ASSERT_EQ(std::memcmp(region, model.data(), kBytes), 0)
                            << "count " << count << ", src at " << src_at << ", dst at " << dst_at;
                        ++checked;
                    }
                }
            }
        }
    });
    EXPECT_GT(checked, 100);
}

}  // namespace
}  // namespace zel32
