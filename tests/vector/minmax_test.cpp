/*
 * Checks the float minimum and maximum entries on each available path, then the double and int16
 * kernels that are called directly. For floats, a scalar model replays which element meets which,
 * and in what operand order, so results can be compared bit by bit even when NaNs or zeros of both
 * signs make the answer depend on order. The model needs the real address of the placed data,
 * because alignment decides how the elements are split between head, blocks and tail. Fixed
 * outcome cases pin the same rules independently of the model, and ordinary data is checked
 * against the standard algorithms.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstring>
#include <random>
#include <vector>

#include "reduction_args.h"
#include "support/bits.h"
#include "support/guarded.h"
#include "support/paths.h"
#include "vector/statistics/minmax.h"

namespace zel32 {
namespace {

using test::bits_of;
using test::float_of;
using test::kNaN;
using test::Placed;

const float kNaN2 = float_of(0x7FC01234u);  // another payload, to tell NaNs apart

using FloatExtremum = Status(ZEL32_CALL*)(const float*, int, float*);

FloatExtremum entry(int path, bool max) { return max ? test::table().find_max[path] : test::table().find_min[path]; }

// Requires success and hands back the result by value, which suits quiet NaNs but not signalling
// ones.
float run(int path, bool max, const float* src, int n) {
    // A value absent from the tie data and the fixed cases, so an entry that reports success
    // without writing shows up as a mismatch.
    float r = -777.0f;
    EXPECT_EQ(entry(path, max)(src, n, &r), STATUS_OK);
    return r;
}

// The step S(a, x) of the SIMD paths: the second operand unless a wins
// strictly.
float step(bool max, float a, float x) { return (max ? a > x : a < x) ? a : x; }

struct Lanes {
    float l[4];
};

// A scalar model of the SIMD kernel's lanes: which element meets which, in
// which operand order.
float simd_model(bool max, const float* v, size_t n, uintptr_t address) {
    // Every lane starts as the first element, so a lane that receives nothing else still carries
    // v[0] into the reduction. That is harmless for numbers but visible for NaN.
    Lanes a0 = {{v[0], v[0], v[0], v[0]}};
    size_t i = 0;
    const auto vector_step = [&](Lanes& acc, size_t at) {
        for (int l = 0; l < 4; ++l) acc.l[l] = step(max, acc.l[l], v[at + l]);
    };
    const auto at = [&](size_t k) { return address + 4 * k; };
    // Stepping by whole floats can never reach a 16-byte boundary from such an address, so there
    // is no head and no four-accumulator block. The loop starts at element 0 again, which changes
    // nothing because step(v[0], v[0]) is v[0].
    if (address % 4 != 0) {
        for (; n - i >= 4; i += 4) vector_step(a0, i);
    } else {
        while (i < n && at(i) % 16 != 0) a0.l[0] = step(max, a0.l[0], v[i++]);
        // Only lane 0 has seen the head. Reducing here would bring the untouched copies of v[0]
        // back in, and a leading NaN could replace a number already found.
        if (i == n) return a0.l[0];
        // One vector moves from a 16-byte to a 32-byte boundary: an address of 48 becomes 64. With
        // fewer than four elements left, the rest goes through lane 0 alone and again skips the
        // reduction.
        if (at(i) % 32 == 16) {
            if (n - i < 4) {
                while (i < n) a0.l[0] = step(max, a0.l[0], v[i++]);
                return a0.l[0];
            }
            vector_step(a0, i);
            i += 4;
        }
        if (n - i >= 16) {
            // Copying a0 carries the head's result into all four accumulators, so each lane
            // already holds a real element before the block loop begins.
            Lanes a1 = a0, a2 = a0, a3 = a0;
            for (; n - i >= 16; i += 16) {
                vector_step(a0, i);
                vector_step(a1, i + 4);
                vector_step(a2, i + 8);
                vector_step(a3, i + 12);
            }
            // The pairing is 0 with 2 and 1 with 3, and the second pair is the second operand. A
            // NaN left in a3 survives this step, while one left in a2 is dropped if a1 and a3 hold
            // numbers in that lane.
            for (int l = 0; l < 4; ++l)
                a0.l[l] = step(max, step(max, a0.l[l], a2.l[l]), step(max, a1.l[l], a3.l[l]));
        }
        for (; n - i >= 4; i += 4) vector_step(a0, i);
    }
    // Lanes pair in the same 0-2, 1-3 order as the accumulators. Untouched lanes count here: for
    // max over {NaN, 9, 6, 7} placed 20 bytes past a 32-byte boundary, the head leaves 9 in lane
    // 0, the other lanes are still NaN, the reduction gives NaN, and the tail then ends on 7.
    float r = step(max, step(max, a0.l[0], a0.l[2]), step(max, a0.l[1], a0.l[3]));
    while (i < n) r = step(max, r, v[i++]);
    return r;
}

// The generic path: replaced only on a strict ordered win; loading through
// the x87 unit quiets a signalling NaN.
float generic_model(bool max, const float* v, size_t n) {
    // A leading NaN stays, since no comparison with it succeeds, and a later NaN is skipped for
    // the same reason. Among equal zeros the first one is kept, the opposite of the SIMD step.
    float r = v[0];
    for (size_t i = 1; i < n; ++i)
        if (max ? v[i] > r : v[i] < r) r = v[i];
    // Setting the quiet bit turns 0x7F800001 into 0x7FC00001 and leaves the rest of the payload
    // alone, so an already quiet NaN keeps its exact bits.
    if (std::isnan(r)) r = float_of(bits_of(r) | 0x00400000u);
    return r;
}

// Values come from v, while placed supplies only the address. Passing v's own address instead
// would model the wrong split into head and blocks.
float model(int path, bool max, const std::vector<float>& v, const float* placed) {
    return path == PATH_GENERIC ? generic_model(max, v.data(), v.size())
                                : simd_model(max, v.data(), v.size(), reinterpret_cast<uintptr_t>(placed));
}

// Data full of ties the step rule decides: NaNs of two payloads, both
// zeros, and a few repeated values.
std::vector<float> tie_data(std::mt19937& rng, size_t n) {
    const float pool[] = {kNaN, kNaN2, 0.0f, -0.0f, 1.0f, -1.0f, 2.0f, -2.0f, 0.0f, -0.0f, 3.0f, -3.0f};
    std::uniform_int_distribution<int> pick(0, 11), rare(0, 9);
    std::vector<float> v(n);
    for (float& x : v) {
        x = pool[pick(rng)];
        // Two of the twelve pool entries are NaN and one in ten of those is kept, so about one
        // element in sixty is NaN. With many more, most results would be NaN and would say little
        // about the order of steps.
        if (std::isnan(x) && rare(rng) != 0) x = 0.5f;  // NaNs not everywhere
    }
    return v;
}

TEST(FindMaxMin, NaNsAndZerosFollowEachPathsStepsAtEveryPosition) {
    std::mt19937 rng(1);
    test::for_each_path([&](int path) {
        for (size_t n = 1; n <= 72; ++n) {
            for (int trial = 0; trial < 3; ++trial) {
                const std::vector<float> v = tie_data(rng, n);
                // The first eight offsets are every float-aligned position within 32 bytes. The
                // last four are not multiples of 4 and take the model's unaligned branch.
                for (size_t offset : {0u, 4u, 8u, 12u, 16u, 20u, 24u, 28u, 1u, 2u, 3u, 18u}) {
                    const Placed<float> p(v, offset);
                    for (bool max : {true, false}) {
                        const float got = run(path, max, p.get(), int(n));
                        // Bits are compared because NaN never equals itself and +0 equals -0,
                        // which would hide the differences this test looks for.
                        ASSERT_EQ(bits_of(got), bits_of(model(path, max, v, p.get())))
                            << (max ? "max" : "min") << " n " << n << " at " << offset;
                    }
                }
            }
        }
    });
}

TEST(FindMaxMin, OrdinaryDataGiveTheExtremeElement) {
    std::mt19937 rng(2);
    std::uniform_real_distribution<float> d(-1e6f, 1e6f);
    test::for_each_path([&](int path) {
        for (size_t n : {1u, 2u, 3u, 4u, 5u, 15u, 16u, 17u, 31u, 32u, 33u, 64u, 100u, 1000u, 4099u}) {
            std::vector<float> v(n);
            for (float& x : v) x = d(rng);
            const float hi = *std::max_element(v.begin(), v.end()), lo = *std::min_element(v.begin(), v.end());
            // Steps of 3 give float-aligned offsets (0, 12, 24) as well as unaligned ones.
            for (size_t offset = 0; offset < 32; offset += 3) {
                const Placed<float> p(v, offset);
                EXPECT_EQ(run(path, true, p.get(), int(n)), hi) << n << " at " << offset;
                EXPECT_EQ(run(path, false, p.get(), int(n)), lo) << n << " at " << offset;
            }
        }
    });
}

// One input with its byte offset and the expected results. The SIMD paths share one pair of
// expectations, and the generic path has its own.
struct OutcomeCase {
    const char* what;
    std::vector<float> data;
    size_t offset;
    float simd_max, simd_min, generic_max, generic_min;
};

TEST(FindMaxMin, OutcomesAmongNaNsAndZeros) {
    const OutcomeCase cases[] = {
        // The tail meets the NaN first, then replaces it.
        {"NaN first stays on the generic path; skipped later", {1, kNaN, 3}, 0, 3, 3, 3, 1},
        {"lane NaN beaten in the reduction", {1, kNaN, 2, 3}, 0, 3, 1, 3, 1},
        {"lane 3 NaN wins the reduction", {1, 2, 3, kNaN}, 0, kNaN, kNaN, 3, 1},
        {"NaN first, eight elements", {kNaN, 1, 2, 3, 4, 5, 6, 7}, 0, 7, 1, kNaN, kNaN},
        {"+0 then -0: the later one on SIMD paths", {0.0f, -0.0f}, 0, -0.0f, -0.0f, 0.0f, 0.0f},
        {"-0 then +0", {-0.0f, 0.0f}, 0, 0.0f, 0.0f, -0.0f, -0.0f},
        {"all in the head (4 past a boundary, 3 elements)", {0.0f, -0.0f, kNaN}, 4, kNaN, kNaN, 0.0f, 0.0f},
        {"all in lane 0 (16 past a 32-byte boundary)", {kNaN, 5}, 16, 5, 5, kNaN, kNaN},
    };
    for (const OutcomeCase& c : cases) {
        const Placed<float> p(c.data, c.offset);
        test::for_each_path([&](int path) {
            const bool generic = path == PATH_GENERIC;
            const float want_max = generic ? c.generic_max : c.simd_max;
            const float want_min = generic ? c.generic_min : c.simd_min;
            const float got_max = run(path, true, p.get(), int(c.data.size()));
            const float got_min = run(path, false, p.get(), int(c.data.size()));
            // Only NaN-ness is compared first, since the payload is not part of these
            // expectations. Numbers are then compared by bits to tell the zeros apart.
            EXPECT_EQ(std::isnan(got_max), std::isnan(want_max)) << c.what;
            EXPECT_EQ(std::isnan(got_min), std::isnan(want_min)) << c.what;
            if (!std::isnan(want_max)) {
                EXPECT_EQ(bits_of(got_max), bits_of(want_max)) << c.what;
            }
            if (!std::isnan(want_min)) {
                EXPECT_EQ(bits_of(got_min), bits_of(want_min)) << c.what;
            }
        });
    }
}

// From a 32-byte boundary sixteen elements run one block of four
// accumulators and fifteen none. A NaN in element 14: in the block it
// reaches lane 2, which the reduction takes as a first operand and drops;
// without the block it is the last of the tail, the second operand of the
// last step.
TEST(FindMaxMin, BlockOfSixteenCombinesAccumulators) {
    std::vector<float> v(16, 1.0f);
    // Element 14 is lane 2 of the fourth accumulator, as 12 + 2 = 14. With fifteen elements, three
    // vector steps cover 0 to 11 and the tail takes 12, 13 and 14.
    v[14] = kNaN;
    const std::vector<float> v15(v.begin(), v.begin() + 15);
    const Placed<float> p16(v, 0), p15(v15, 0);
    test::for_each_path([&](int path) {
        // The generic path skips a NaN that is not first, so both lengths would give 1 there.
        if (path == PATH_GENERIC) return;
        for (bool max : {true, false}) {
            EXPECT_EQ(run(path, max, p16.get(), 16), 1.0f);
            EXPECT_TRUE(std::isnan(run(path, max, p15.get(), 15)));
        }
    });
}

// Bits only: on 32-bit x86 a float returned by value passes the x87 unit,
// which would quiet it.
TEST(FindMaxMin, SingleElementKeepsItsBitsOnSimdPaths) {
    const uint32_t signalling = 0x7F800001u;
    std::vector<float> v(1);
    std::memcpy(v.data(), &signalling, sizeof signalling);
    const Placed<float> p(v, 0);
    test::for_each_path([&](int path) {
        for (bool max : {true, false}) {
            float r = 0;
            // Calls the entry directly, because run returns its float by value.
            EXPECT_EQ(entry(path, max)(p.get(), 1, &r), STATUS_OK);
            uint32_t got;
            std::memcpy(&got, &r, sizeof got);
            EXPECT_EQ(got, path == PATH_GENERIC ? 0x7FC00001u : signalling);
        }
    });
}

TEST(FindMaxMin, ArgumentChecksInOrder) {
    const float data[2] = {1, 2};
    test::for_each_path([&](int path) {
        for (bool max : {true, false}) {
            for (const test::ReductionArgCase& c : test::reduction_arg_cases(data)) {
                float out = 42.0f;
                EXPECT_EQ(entry(path, max)(c.src, c.count, c.with_result ? &out : nullptr), c.status);
                // Any extremum of the data would be 1 or 2, so an unchanged 42 shows that the
                // rejected call wrote nothing.
                EXPECT_EQ(out, 42.0f);
            }
        }
    });
}

TEST(FindMaxMin, ReadsNothingPastTheEnd) {
    test::for_each_path([&](int path) {
        for (size_t n = 1; n <= 70; ++n) {
            std::vector<float> v(n);
            // 37 and 101 share no factor, so the values are distinct for all lengths used here and
            // the position of the maximum moves as n grows.
            for (size_t i = 0; i < n; ++i) v[i] = float((i * 37) % 101);
            const test::AtGuard<float> g(v);
            EXPECT_EQ(run(path, true, g.get(), int(n)), *std::max_element(v.begin(), v.end()));
            EXPECT_EQ(run(path, false, g.get(), int(n)), *std::min_element(v.begin(), v.end()));
        }
    });
}

// ---- The double and int16 kernels no export calls (one SSE2 code on every SIMD path).

using DoubleKernel = void (*)(const double*, int, double*);
using Int16Kernel = void (*)(const int16_t*, int, int16_t*);

struct WideKernels {
    DoubleKernel max_d, min_d;
    Int16Kernel max_i, min_i;
};

// Rows are picked by path number, so their order must follow the path constants. The first row
// holds no kernels and must not be called through.
const WideKernels kWide[kPathCount] = {
    {nullptr, nullptr, nullptr, nullptr},
    {sse2::max_doubles_kernel, sse2::min_doubles_kernel, sse2::max_int16_kernel, sse2::min_int16_kernel},
    {sse3::max_doubles_kernel, sse3::min_doubles_kernel, sse3::max_int16_kernel, sse3::min_int16_kernel},
    {ssse3::max_doubles_kernel, ssse3::min_doubles_kernel, ssse3::max_int16_kernel, ssse3::min_int16_kernel},
    {sse41::max_doubles_kernel, sse41::min_doubles_kernel, sse41::max_int16_kernel, sse41::min_int16_kernel},
    {avx::max_doubles_kernel, avx::min_doubles_kernel, avx::max_int16_kernel, avx::min_int16_kernel},
};

TEST(ExtremumDoublesKernel, LargestAndSmallestAtEveryPlacement) {
    std::mt19937 rng(4);
    std::uniform_real_distribution<double> d(-1e300, 1e300);
    test::for_each_simd_path(kWide, [&](const WideKernels& k) {
        for (size_t n = 1; n <= 40; ++n) {
            std::vector<double> v(n);
            for (double& x : v) x = d(rng);
            // The first four offsets are multiples of 8, the size of a double. The others leave
            // every element misaligned.
            for (size_t offset : {0u, 8u, 16u, 24u, 4u, 12u, 1u}) {
                const Placed<double> p(v, offset);
                double hi = 0, lo = 0;
                k.max_d(p.get(), int(n), &hi);
                k.min_d(p.get(), int(n), &lo);
                EXPECT_EQ(hi, *std::max_element(v.begin(), v.end())) << n << " at " << offset;
                EXPECT_EQ(lo, *std::min_element(v.begin(), v.end())) << n << " at " << offset;
            }
            const test::AtGuard<double> g(v);
            double hi = 0;
            k.max_d(g.get(), int(n), &hi);
            EXPECT_EQ(hi, *std::max_element(v.begin(), v.end()));
        }
    });
}

// The reduction takes the high lane first: two zeros from a 16-byte
// boundary give the low lane's.
TEST(ExtremumDoublesKernel, ReductionTakesTheHighLaneFirst) {
    test::for_each_simd_path(kWide, [&](const WideKernels& k) {
        // On a tie the second operand wins, so -0.0 shows that the low lane came second. Taking
        // the elements in memory order would end on +0.0 instead.
        const Placed<double> p({-0.0, 0.0}, 0);
        double hi = 1, lo = 1;
        k.max_d(p.get(), 2, &hi);
        k.min_d(p.get(), 2, &lo);
        EXPECT_EQ(bits_of(hi), bits_of(-0.0));
        EXPECT_EQ(bits_of(lo), bits_of(-0.0));
    });
}

TEST(ExtremumInt16Kernel, ExactAtEveryCountAndByteOffset) {
    std::mt19937 rng(6);
    std::uniform_int_distribution<int> d(-32768, 32767);
    test::for_each_simd_path(kWide, [&](const WideKernels& k) {
        for (size_t n = 1; n <= 90; ++n) {
            std::vector<int16_t> v(n);
            for (int16_t& x : v) x = int16_t(d(rng));
            // Equal integers are indistinguishable and there is no NaN, so the standard algorithms
            // give the exact answer whatever order a kernel uses.
            const int16_t hi = *std::max_element(v.begin(), v.end()), lo = *std::min_element(v.begin(), v.end());
            // Odd offsets are included, so elements may straddle their natural 2-byte alignment.
            for (size_t offset = 0; offset < 16; ++offset) {
                const Placed<int16_t> p(v, offset);
                int16_t got_hi = 0, got_lo = 0;
                k.max_i(p.get(), int(n), &got_hi);
                k.min_i(p.get(), int(n), &got_lo);
                EXPECT_EQ(got_hi, hi) << n << " at " << offset;
                EXPECT_EQ(got_lo, lo) << n << " at " << offset;
            }
            const test::AtGuard<int16_t> g(v);
            int16_t got = 0;
            k.max_i(g.get(), int(n), &got);
            EXPECT_EQ(got, hi);
        }
    });
}

TEST(ExtremumInt16Kernel, RangeEnds) {
    test::for_each_simd_path(kWide, [&](const WideKernels& k) {
        const Placed<int16_t> p({-32768, 32767}, 0);
        int16_t hi = 0, lo = 0;
        k.max_i(p.get(), 2, &hi);
        k.min_i(p.get(), 2, &lo);
        EXPECT_EQ(hi, 32767);
        EXPECT_EQ(lo, -32768);
        // Short vectors give what a longer one with the same values gives.
        for (int n = 1; n <= 7; ++n) {
            std::vector<int16_t> v(size_t(n), -5);
            v[size_t(n) / 2] = -32768;
            // Written after the minimum, so it overwrites it when both indexes coincide: n = 1
            // leaves {9} and n = 2 leaves {-5, 9}. From n = 3 on, both extremes are present.
            v[size_t(n) - 1] = 9;
            std::vector<int16_t> longer(v);
            // The padding repeats a value that v already holds for n of 2 or more, so it cannot
            // change either extreme there.
            longer.insert(longer.end(), 20, -5);
            const Placed<int16_t> ps(v, 2), pl(longer, 2);
            int16_t s_hi, s_lo, l_hi, l_lo;
            k.max_i(ps.get(), n, &s_hi);
            k.min_i(ps.get(), n, &s_lo);
            k.max_i(pl.get(), int(longer.size()), &l_hi);
            k.min_i(pl.get(), int(longer.size()), &l_lo);
            EXPECT_EQ(s_hi, l_hi) << n;
            // For n = 1 the short vector is just {9}, while the longer one gains -5 from the
            // padding, so the minimums differ and 9 is expected directly.
            EXPECT_EQ(s_lo, n == 1 ? 9 : l_lo) << n;
        }
    });
}

}  // namespace
}  // namespace zel32
