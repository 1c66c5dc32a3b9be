// Zeroing arrays of more than 2 GiB: the byte count of count floats or
// doubles is formed in pointer-sized arithmetic, so it covers the whole
// array instead of wrapping negative in 32 bits. Only a 64-bit process can
// hold such an array; it needs about 2 GiB of memory for a few seconds.
#include <gtest/gtest.h>

#include <cstring>

#include "support/guarded.h"
#include "support/paths.h"
#include "vector/copy_fill/fill.h"

namespace zel32 {
namespace {

using ZeroFloatsFn = Status (*)(float*, int);
using ZeroDoublesFn = Status (*)(double*, int);
const ZeroFloatsFn kZeroFloats[kPathCount] = {generic::zero_floats, sse2::zero_floats,  sse3::zero_floats,
                                              ssse3::zero_floats,   sse41::zero_floats, avx::zero_floats};
const ZeroDoublesFn kZeroDoubles[kPathCount] = {generic::zero_doubles, sse2::zero_doubles,  sse3::zero_doubles,
                                                ssse3::zero_doubles,   sse41::zero_doubles, avx::zero_doubles};

constexpr unsigned char kPoison = 0xA5;
constexpr size_t kStride = 4096;
constexpr size_t kTail = 4096;

// One byte per page plus the last few KiB, so the check costs little next
// to the fill itself.
void poison(unsigned char* d, size_t bytes) {
    for (size_t i = 0; i < bytes; i += kStride) d[i] = kPoison;
    std::memset(d + bytes - kTail, kPoison, kTail);
}

testing::AssertionResult cleared(const unsigned char* d, size_t bytes) {
    for (size_t i = 0; i < bytes; i += kStride)
        if (d[i] != 0) return testing::AssertionFailure() << "byte " << i << " of " << bytes << " not cleared";
    for (size_t i = bytes - kTail; i < bytes; ++i)
        if (d[i] != 0) return testing::AssertionFailure() << "byte " << i << " of " << bytes << " not cleared";
    return testing::AssertionSuccess();
}

TEST(FillSweep, ZeroingPastTwoGiBClearsTheWholeArray) {
    if constexpr (sizeof(size_t) < 8) {
        GTEST_SKIP() << "a 32-bit process cannot hold a 2 GiB array";
    } else {
        constexpr int kFloats = (1 << 29) + 5;   // 2 GiB + 20 bytes
        constexpr int kDoubles = (1 << 28) + 3;  // 2 GiB + 24 bytes
        const size_t float_bytes = size_t(kFloats) * 4, double_bytes = size_t(kDoubles) * 8;
        test::GuardedBuffer buf(double_bytes);
        // Both arrays end at the upper guard page, so a count that came out
        // too large faults; one that came out too small leaves poison.
        unsigned char* const hi = buf.end_aligned() + buf.size();
        test::for_each_path([&](int path) {
            unsigned char* f = hi - float_bytes;
            poison(f, float_bytes);
            ASSERT_EQ(kZeroFloats[path](reinterpret_cast<float*>(f), kFloats), STATUS_OK);
            EXPECT_TRUE(cleared(f, float_bytes)) << "zero_floats";

            unsigned char* d = hi - double_bytes;
            poison(d, double_bytes);
            ASSERT_EQ(kZeroDoubles[path](reinterpret_cast<double*>(d), kDoubles), STATUS_OK);
            EXPECT_TRUE(cleared(d, double_bytes)) << "zero_doubles";
        });
    }
}

}  // namespace
}  // namespace zel32
