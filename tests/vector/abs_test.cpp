/*
 * Checks absolute value over float, double, int16 and int32 arrays by comparing bit patterns with
 * simple scalar models. Float tests go through the public table, whose entries validate arguments
 * and return a status, on each available path including the generic one. Kernel tests call the
 * SIMD routines directly, through a local table indexed by the same path number or, for the
 * in-place double routine, by name. Inputs come from repeating runs of edge-case values, and
 * sentinels next to the output reveal stray writes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <limits>
#include <cstring>
#include <vector>

#include "support/bits.h"
#include "support/fpu.h"
#include "support/guarded.h"
#include "support/paths.h"
#include "vector/elementwise/abs.h"

namespace zel32 {
namespace {

using test::bits_of;
using test::float_of;
using test::for_each_simd_path;

// One path's raw kernels, each taking source, destination and element count. They return no
// status, so tests using this table pass valid pointers and positive counts.
struct AbsKernels {
    void (*floats)(const float*, float*, int);
    void (*doubles)(const double*, double*, int);
    void (*int16)(const int16_t*, int16_t*, int);
    void (*int32)(const int32_t*, int32_t*, int);
};

// The initialisers are positional, so their order must match the fields of AbsKernels.
#define ZEL32_ABS_KERNELS(ns) \
    {ns::abs_floats_kernel, ns::abs_doubles_kernel, ns::abs_int16_sat_kernel, ns::abs_int32_sat_kernel}
// Rows are looked up by path number, so their order has to follow the path constants. The first
// row is null and must not be called, which is why its users iterate with for_each_simd_path.
const AbsKernels kKernels[kPathCount] = {
    {nullptr, nullptr, nullptr, nullptr}, ZEL32_ABS_KERNELS(sse2), ZEL32_ABS_KERNELS(sse3),
    ZEL32_ABS_KERNELS(ssse3),             ZEL32_ABS_KERNELS(sse41), ZEL32_ABS_KERNELS(avx),
};
#undef ZEL32_ABS_KERNELS

// Patterns covering every kind of float, both signs.
const uint32_t kFloatPatterns[] = {
    0x00000000, 0x80000000,  // zeros
    0x3F800000, 0xBF800000, 0x40490FDB, 0xC2F6E979,  // ordinary
    0x7F7FFFFF, 0xFF7FFFFF,  // largest finite
    0x00800000, 0x80800000,  // smallest normal
    0x00000001, 0x80000001, 0x807FFFFF,  // denormals
    0x7F800000, 0xFF800000,  // infinities
    0x7FC00000, 0xFFC12345,  // quiet NaNs, one with a payload and the sign
    0x7F812345, 0xFF800001,  // signalling NaNs
};

// Needs all exponent bits set, a nonzero mantissa and bit 22, the quiet bit, clear. 0x7F812345
// qualifies; 0x7FC00000 fails on the quiet bit and 0xFF800000 on its zero mantissa, being an
// infinity.
bool is_signalling_nan(uint32_t b) { return (b & 0x7F800000) == 0x7F800000 && (b & 0x007FFFFF) != 0 && !(b & 0x00400000); }

// The sign cleared; the generic path loads through the x87 unit, which
// quiets a signalling NaN.
uint32_t expected_abs(uint32_t b, int path) {
    uint32_t r = b & 0x7FFFFFFF;
    // For 0xFF800001 the SIMD paths give 0x7F800001, while the generic path gives 0x7FC00001. The
    // test looks at b, but clearing the sign first makes no difference to it.
    if (path == PATH_GENERIC && is_signalling_nan(b)) r |= 0x00400000;
    return r;
}

// Fills n floats from the patterns, cycling with a stride so neighbours differ.
std::vector<uint32_t> pattern_run(size_t n, size_t seed) {
    std::vector<uint32_t> v(n);
    const size_t m = sizeof kFloatPatterns / sizeof kFloatPatterns[0];
    // There are 19 patterns and 7 shares no factor with 19, so any 19 consecutive elements hold
    // each pattern once. With seed 0 the indices run 0, 7, 14, 2, 9. Changing the seed moves the
    // starting point, so short runs see different values too.
    for (size_t i = 0; i < n; ++i) v[i] = kFloatPatterns[(i * 7 + seed) % m];
    return v;
}

TEST(AbsFloats, ArgumentChecksComeFirstAndWriteNothing) {
    float src[4] = {-1, -2, -3, -4};
    float dst[4] = {7, 7, 7, 7};
    test::for_each_path([&](int path) {
        const auto abs_floats = test::table().abs_floats[path];
        // A null pointer must win over a bad count: even with count 0 or INT_MIN the answer is
        // STATUS_NULL_POINTER.
        for (int count : {4, 0, -1, INT_MIN}) {
            EXPECT_EQ(abs_floats(nullptr, dst, count), STATUS_NULL_POINTER);
            EXPECT_EQ(abs_floats(src, nullptr, count), STATUS_NULL_POINTER);
            EXPECT_EQ(abs_floats(nullptr, nullptr, count), STATUS_NULL_POINTER);
        }
        for (int count : {0, -1, INT_MIN}) EXPECT_EQ(abs_floats(src, dst, count), STATUS_BAD_SIZE);
        // dst is shared by all paths and never refilled, so a write by any earlier call would
        // still show here.
        for (float v : dst) EXPECT_EQ(v, 7.0f);
    });
}

// Every count through 40 plus some long ones, at every 4-byte placement of
// src and dst; with no offset src ends at a guard page. The floats around
// dst stay as they were.
TEST(AbsFloats, ClearsTheSignBitAtEveryPlacementAndLength) {
    std::vector<int> counts;
    for (int c = 1; c <= 40; ++c) counts.push_back(c);
    for (int c : {63, 64, 65, 1000, 4099}) counts.push_back(c);
    test::for_each_path([&](int path) {
        for (int count : counts) {
            for (size_t src_off = 0; src_off < 4; ++src_off) {
                for (size_t dst_off = 0; dst_off < 4; ++dst_off) {
                    const std::vector<uint32_t> in = pattern_run(count, src_off + dst_off);
                    test::GuardedBuffer guard(size_t(count) * 4 + 16);
                    // The 16 extra bytes leave room to slide src down by up to 12 bytes, so it
                    // stays inside the buffer for each src_off.
                    float* src = reinterpret_cast<float*>(guard.end_aligned() + 16) - src_off;
                    std::memcpy(src, in.data(), size_t(count) * 4);
                    // Leaves 4 to 7 sentinel words before dst and 8 to 5 after it, as dst_off goes
                    // from 0 to 3.
                    std::vector<uint32_t> out(size_t(count) + 12, 0xDEADBEEF);
                    uint32_t* dst = out.data() + 4 + dst_off;
                    ASSERT_EQ(test::table().abs_floats[path](src, reinterpret_cast<float*>(dst), count), STATUS_OK);
                    for (int i = 0; i < count; ++i) {
                        // Compared as integers because a NaN is unequal to itself as a float, and
                        // because 0 and -0 would compare equal.
                        ASSERT_EQ(dst[i], expected_abs(in[i], path)) << "count " << count << " element " << i;
                    }
                    for (size_t i = 0; i < 4 + dst_off; ++i) ASSERT_EQ(out[i], 0xDEADBEEF);
                    for (size_t i = 4 + dst_off + count; i < out.size(); ++i) ASSERT_EQ(out[i], 0xDEADBEEF);
                }
            }
        }
    });
}

TEST(AbsFloats, InPlaceMatchesSeparateArrays) {
    test::for_each_path([](int path) {
        for (int count : {1, 2, 3, 15, 16, 17, 33, 100}) {
            for (size_t off = 0; off < 4; ++off) {
                std::vector<uint32_t> data(size_t(count) + 4);
                const std::vector<uint32_t> in = pattern_run(count, off);
                std::memcpy(data.data() + off, in.data(), size_t(count) * 4);
                float* p = reinterpret_cast<float*>(data.data() + off);
                ASSERT_EQ(test::table().abs_floats[path](p, p, count), STATUS_OK);
                for (int i = 0; i < count; ++i) ASSERT_EQ(data[off + i], expected_abs(in[i], path)) << i;
            }
        }
    });
}

// The AND ignores flush-to-zero and denormals-are-zero; x87 never sees them.
TEST(AbsFloats, DenormalsPassUnderFlushToZero) {
    test::MxcsrScope scope(test::kMxcsrDefault | test::kMxcsrFtz | test::kMxcsrDaz);
    test::for_each_path([](int path) {
        float in[20], out[20];
        // Negative denormals 0x80000001 to 0x80000014. An implementation using SSE arithmetic
        // would turn them into zero under these modes.
        for (int i = 0; i < 20; ++i) in[i] = float_of(0x80000001u + uint32_t(i));
        ASSERT_EQ(test::table().abs_floats[path](in, out, 20), STATUS_OK);
        // Bits are compared, since with denormals-are-zero a float comparison could take a
        // denormal and zero as equal.
        for (int i = 0; i < 20; ++i) EXPECT_EQ(bits_of(out[i]), 0x00000001u + uint32_t(i));
    });
}

// A dst that is not even 4-byte aligned: the head runs until dst is 1 to 3
// bytes past a 16-byte boundary and the blocks store unaligned.
TEST(AbsKernels, FloatsAndDoublesAtByteOffsets) {
    for_each_simd_path([](int path) {
        for (int count : {1, 2, 5, 16, 17, 40, 77}) {
            // Steps of 3 give offsets 0, 3, 6, 9, 12 and 15, which cover every remainder modulo 4.
            for (size_t src_off = 0; src_off < 16; src_off += 3) {
                for (size_t dst_off = 0; dst_off < 16; ++dst_off) {
                    alignas(16) unsigned char sbuf[16 + 8 * 80], dbuf[32 + 8 * 80];
                    // Twice count words are made so that the same bytes serve as count doubles;
                    // the float call reads only the first half.
                    const std::vector<uint32_t> in = pattern_run(size_t(count) * 2, dst_off);
                    std::memcpy(sbuf + src_off, in.data(), size_t(count) * 8);
                    std::memset(dbuf, 0x5A, sizeof dbuf);
                    kKernels[path].floats(reinterpret_cast<float*>(sbuf + src_off),
                                          reinterpret_cast<float*>(dbuf + dst_off), count);
                    for (int i = 0; i < count; ++i) {
                        uint32_t got;
                        std::memcpy(&got, dbuf + dst_off + 4 * i, 4);
                        // No allowance for quieting here: the SIMD kernels must pass a signalling
                        // NaN through with only its sign changed.
                        ASSERT_EQ(got, in[i] & 0x7FFFFFFF) << count << " " << src_off << " " << dst_off << " " << i;
                    }
                    ASSERT_EQ(dbuf[dst_off + 4 * count], 0x5A);
                    if (dst_off) {
                        ASSERT_EQ(dbuf[dst_off - 1], 0x5A);
                    }

                    // Refilled so that bytes left by the float call cannot pass for output of the
                    // double kernel.
                    std::memset(dbuf, 0x5A, sizeof dbuf);
                    kKernels[path].doubles(reinterpret_cast<double*>(sbuf + src_off),
                                           reinterpret_cast<double*>(dbuf + dst_off), count);
                    for (int i = 0; i < count; ++i) {
                        uint64_t got, want;
                        // Copied with memcpy because dst_off can leave the value misaligned for a
                        // uint64_t.
                        std::memcpy(&got, dbuf + dst_off + 8 * i, 8);
                        std::memcpy(&want, in.data() + 2 * i, 8);
                        ASSERT_EQ(got, want & 0x7FFFFFFFFFFFFFFFull) << count << " " << dst_off << " " << i;
                    }
                    ASSERT_EQ(dbuf[dst_off + 8 * count], 0x5A);
                }
            }
        }
    });
}

TEST(AbsKernels, DoublesKeepNaNPayloadsAndClearNegativeZero) {
    // Includes a signalling NaN, 0xFFF0000000000001, which must come out as 0x7FF0000000000001,
    // not quieted.
    const uint64_t patterns[] = {0x8000000000000000ull, 0xFFF8000000012345ull, 0xFFF0000000000001ull,
                                 0xFFF0000000000000ull, 0x8000000000000001ull, 0xC00921FB54442D18ull,
                                 0x3FF0000000000000ull};
    for_each_simd_path([&](int path) {
        for (int count = 1; count <= 21; ++count) {
            // The extra last element of out keeps the value 7 unless the kernel writes past count.
            std::vector<uint64_t> in(count), out(count + 1, 7);
            for (int i = 0; i < count; ++i) in[i] = patterns[i % 7];
            kKernels[path].doubles(reinterpret_cast<double*>(in.data()), reinterpret_cast<double*>(out.data()), count);
            for (int i = 0; i < count; ++i) ASSERT_EQ(out[i], in[i] & 0x7FFFFFFFFFFFFFFFull);
            ASSERT_EQ(out[count], 7u);
            // in place
            kKernels[path].doubles(reinterpret_cast<double*>(in.data()), reinterpret_cast<double*>(in.data()), count);
            // out was verified above, so it serves as the reference for the in-place result.
            for (int i = 0; i < count; ++i) ASSERT_EQ(in[i], out[i]);
        }
    });
}

TEST(AbsKernels, DoublesInPlaceOnPathTwo) {
    const std::vector<int>& paths = test::available_paths();
    // The kernel is called by name below, outside the path iteration, so the processor's support
    // has to be checked here first.
    if (std::find(paths.begin(), paths.end(), int(PATH_SSE3)) == paths.end()) GTEST_SKIP() << "no SSE3";
    for (int count : {1, 7, 8, 9, 16, 17, 31}) {
        std::vector<uint64_t> v(count + 1);
        // The product wraps modulo 2^64 to vary the low bits, and the OR forces the sign on. The
        // element at index count is negative as well, so an overrun would visibly clear its sign.
        for (int i = 0; i <= count; ++i) v[i] = 0x8000000000000000ull | (0x0123456789ABCDEFull * uint64_t(i + 1));
        const std::vector<uint64_t> before = v;
        sse3::abs_doubles_inplace_kernel(reinterpret_cast<double*>(v.data()), count);
        for (int i = 0; i < count; ++i) ASSERT_EQ(v[i], before[i] & 0x7FFFFFFFFFFFFFFFull) << i;
        ASSERT_EQ(v[count], before[count]);
    }
    uint64_t untouched = 0x8000000000000000ull;
    // Zero and negative counts must return without touching memory.
    sse3::abs_doubles_inplace_kernel(reinterpret_cast<double*>(&untouched), 0);
    sse3::abs_doubles_inplace_kernel(reinterpret_cast<double*>(&untouched), -3);
    EXPECT_EQ(untouched, 0x8000000000000000ull);
}

template <typename T>
T saturated_abs(T x) {
    // Handled first because the minimum has no positive counterpart: -32768 negates to 32768,
    // which does not fit int16_t, and negating INT32_MIN overflows int.
    if (x == std::numeric_limits<T>::min()) return std::numeric_limits<T>::max();
    return x < 0 ? T(-x) : x;
}

template <typename T>
std::vector<T> integer_run(size_t n) {
    const T lo = std::numeric_limits<T>::min(), hi = std::numeric_limits<T>::max();
    const T specials[] = {lo, T(lo + 1), T(lo + 2), T(-1), 0, 1, T(hi - 1), hi, T(-12345), T(321)};
    std::vector<T> v(n);
    // 3 and 10 share no factor, so ten consecutive elements hold each special once, starting lo,
    // -1, hi - 1, 321.
    for (size_t i = 0; i < n; ++i) v[i] = specials[(i * 3) % 10];
    return v;
}

// Every placement of src and dst at element granularity, counts across
// the block and tail sizes, and in place.
template <typename T, typename Kernel>
void check_integer_kernel(Kernel kernel) {
    for (int count = 1; count <= 70; ++count) {
        for (size_t src_off = 0; src_off < 16 / sizeof(T); ++src_off) {
            for (size_t dst_off = 0; dst_off < 16 / sizeof(T); ++dst_off) {
                const std::vector<T> values = integer_run<T>(size_t(count) + src_off);
                // 96 elements are enough: the highest index touched is 7 + 70 = 77, the sentinel
                // after the longest int16_t run.
                alignas(16) T src[80 + 16], dst[80 + 16];
                std::memcpy(src + src_off, values.data(), sizeof(T) * count);
                std::fill(std::begin(dst), std::end(dst), T(0x55));
                kernel(src + src_off, dst + dst_off, count);
                for (int i = 0; i < count; ++i) ASSERT_EQ(dst[dst_off + i], saturated_abs(values[i])) << count << " " << i;
                ASSERT_EQ(dst[dst_off + count], T(0x55));
                if (dst_off) {
                    ASSERT_EQ(dst[dst_off - 1], T(0x55));
                }
                // Comes last because it overwrites src; dst, already checked, is the expected
                // result.
                kernel(src + src_off, src + src_off, count);
                for (int i = 0; i < count; ++i) ASSERT_EQ(src[src_off + i], dst[dst_off + i]);
            }
        }
    }
}

TEST(AbsKernels, Int16Saturates) {
    for_each_simd_path([](int path) {
        // -32768 and -32767 must both give 32767, the first by saturation and the second exactly.
        int16_t in[3] = {-32768, -32767, 0}, out[3];
        kKernels[path].int16(in, out, 3);
        EXPECT_EQ(out[0], 32767);
        EXPECT_EQ(out[1], 32767);
        EXPECT_EQ(out[2], 0);
        check_integer_kernel<int16_t>(kKernels[path].int16);
    });
}

TEST(AbsKernels, Int32Saturates) {
    for_each_simd_path([](int path) {
        // The minimum saturates to INT32_MAX, next to an ordinary negative in the same short call.
        int32_t in[2] = {INT32_MIN, -5}, out[2];
        kKernels[path].int32(in, out, 2);
        EXPECT_EQ(out[0], INT32_MAX);
        EXPECT_EQ(out[1], 5);
        check_integer_kernel<int32_t>(kKernels[path].int32);
    });
}

}  // namespace
}  // namespace zel32
