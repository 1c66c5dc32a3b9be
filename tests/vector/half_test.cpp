/*
 * Checks the half-precision conversions of each processor path against literal tables, full runs
 * over the 16-bit inputs and the references of half_ref. Each test puts an MXCSR value in force,
 * and for_each_half_path then hands its body one HalfKernels row after another, so all paths face
 * the same expectations. The table tests hold the references to the same literal words as the
 * kernels; the wider tests rely on those references. The last group varies alignment, count, array
 * ends, in-place use and MXCSR state over input pools. The pools draw on one shared generator, so
 * their contents depend on which tests ran before.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <functional>
#include <vector>

#include "support/fpu.h"
#include "support/guarded.h"
#include "vector/half_kernels.h"
#include "vector/half_reference.h"

namespace zel32 {
namespace {

using test::for_each_half_path;
using test::HalfKernels;
using test::MxcsrScope;
using test::kMxcsrDaz;
using test::kMxcsrDefault;
using test::kMxcsrFtz;
using test::kMxcsrRoundDown;
using test::kMxcsrRoundUp;
using test::kMxcsrRoundZero;
namespace ref = test::half_ref;

// Any non-zero value reads as nearest, matching the way the tests pass the mode to the kernels.
const char* mode_name(int nearest) { return nearest ? "nearest" : "truncating"; }

// One element through a kernel, from an aligned array (so the head does not
// run) and from a misaligned one (so only the head runs).
template <class In, class Out, class Run>
Out one(Run run, In x, bool misaligned) {
    // Source and destination shift together: index 1 lies 2 bytes past a 16-byte boundary for
    // 16-bit elements and 4 bytes past it for floats. Only out[at] is returned, so stray writes
    // are left to check_layouts, which also tries unequal offsets.
    alignas(16) In in[8] = {};
    alignas(16) Out out[8] = {};
    const int at = misaligned ? 1 : 0;
    in[at] = x;
    run(in + at, out + at, 1);
    return out[at];
}

// ---- int16 -> half ---------------------------------------------------------

TEST(Int16ToHalf, ExactResultsOfChosenInputs) {
    // Both result columns are literal words, so the kernels and the reference are each held to
    // something neither of them computed.
    struct Case {
        int16_t v;
        Half nearest, truncated;
    };
    // From 2048 to 4096 a half counts in steps of 2. So 2051 is 1025.5 steps, a tie between 0x6801
    // and 0x6802: nearest takes the even word, truncation the lower one. From 16384 the step is
    // 16, and 32760 is 2047.5 steps: nearest carries into the next exponent (0x7800, 32768), while
    // truncation stays at 0x77FF (32752).
    const Case cases[] = {
        {0, 0x0000, 0x0000},      {1, 0x3C00, 0x3C00},      {-1, 0xBC00, 0xBC00},
        {2049, 0x6800, 0x6800},   {2051, 0x6802, 0x6801},   {-2051, 0xE802, 0xE801},
        {32760, 0x7800, 0x77FF},  {32767, 0x7800, 0x77FF},  {-32768, 0xF800, 0xF800},
        {2048, 0x6800, 0x6800},   {4097, 0x6C00, 0x6C00},   {4099, 0x6C01, 0x6C00},
    };
    MxcsrScope csr(kMxcsrDefault);
    for_each_half_path([&](const HalfKernels& k) {
        for (const Case& c : cases) {
            // The -7 pins down that any non-zero argument selects rounding, not just 1.
            for (int nearest : {1, 0, -7}) {
                const Half want = nearest ? c.nearest : c.truncated;
                auto run = [&](const int16_t* s, Half* d, int n) { k.int16_to_half(s, d, n, nearest); };
                for (bool mis : {false, true}) {
                    EXPECT_EQ((one<int16_t, Half>(run, c.v, mis)), want) << c.v << " " << mode_name(nearest);
                }
                // The same table also tests the reference, since EveryValueUnderEveryMxcsr takes
                // its expected words from it.
                EXPECT_EQ(ref::int16_to_half(c.v, nearest != 0), want) << "reference, " << c.v;
            }
        }
    });
}

// Integer rounding: the caller's MXCSR plays no part.
TEST(Int16ToHalf, EveryValueUnderEveryMxcsr) {
    // Index i holds i - 32768, so the array covers the whole int16 range once and zero sits at
    // index 32768.
    std::vector<int16_t> all(65536);
    for (int i = 0; i < 65536; ++i) all[i] = static_cast<int16_t>(i - 32768);
    // Indexed by the mode, 0 truncating and 1 nearest. The words are computed once, ahead of the
    // MXCSR loop, because the same ones must hold under each setting.
    std::vector<Half> want[2] = {std::vector<Half>(65536), std::vector<Half>(65536)};
    for (int nearest : {0, 1}) {
        for (int i = 0; i < 65536; ++i) want[nearest][i] = ref::int16_to_half(all[i], nearest != 0);
    }
    if (ref::hardware_half_available()) {
        // The reference against the processor's own conversion of the exact float.
        for (int nearest : {0, 1}) {
            // The instruction converts four floats at a time, and 65536 is a multiple of 4. An
            // int16 fits a float's 24-bit significand exactly, so the conversion to half is the
            // only rounding and the words can be compared directly.
            for (int i = 0; i < 65536; i += 4) {
                float f[4];
                uint16_t h[4];
                for (int j = 0; j < 4; ++j) f[j] = all[i + j];
                ref::hardware_float_to_half4(f, h, nearest != 0);
                for (int j = 0; j < 4; ++j) ASSERT_EQ(h[j], want[nearest][i + j]) << all[i + j];
            }
        }
    }
    for (uint32_t csr : {kMxcsrDefault, kMxcsrRoundUp | kMxcsrFtz | kMxcsrDaz, kMxcsrRoundDown, kMxcsrRoundZero}) {
        MxcsrScope scope(csr);
        for_each_half_path([&](const HalfKernels& k) {
            for (int nearest : {0, 1}) {
                // The fill makes an element the kernel skipped show up: 0xDEAD is the half
                // -427.25, which is not an integer and so is no correct result for any input.
                std::vector<Half> got(65536, 0xDEAD);
                k.int16_to_half(all.data(), got.data(), 65536, nearest);
                for (int i = 0; i < 65536; ++i) {
                    ASSERT_EQ(got[i], want[nearest][i]) << all[i] << " " << mode_name(nearest) << " mxcsr " << csr;
                }
            }
        });
    }
}

// ---- half -> int16 ---------------------------------------------------------

// Scales across every form: below -40 (all saturating), the exact
// low-exponent form, the one-add forms, and above 16 (no float step).
const int kScales[] = {INT_MIN, -1000, -41, -40, -39, -38, -30, -25, -24, -20, -16, -15, -14, -13, -12,
                       -5,      -1,    0,   1,   2,   3,   5,   10,  15,  16,  17,  18,  40,  1000, INT_MAX};

TEST(HalfToInt16, ExactResultsOfChosenInputs) {
    // The result is the half's value times 2^-scale, so a negative scale enlarges it and a
    // positive one shrinks it.
    struct Case {
        int scale;
        Half h;
        int16_t nearest, truncated;
    };
    // 0x4100 is 2.5, a tie that goes to 2, while 0x3E00 is 1.5 and goes to 2 or, truncated, 1. At
    // scale 16, 0x7BFF becomes 65504/65536, just under 1, hence 1 and 0. At scale -14, 0x0200 is
    // exactly 1/2 and ties to 0, but 0x0201 is 513/1024 and rounds to 1. At scale -39 the smallest
    // half reaches 32768, one past the int16 range, and saturates.
    std::vector<Case> cases = {
        {0, 0x4100, 2, 2},          {0, 0xC100, -2, -2},       {0, 0x7BFF, 32767, 32767},
        {0, 0x7800, 32767, 32767},  {0, 0x0001, 0, 0},         {1, 0x3E00, 1, 0},
        {1, 0x7BFF, 32752, 32752},  {1, 0x7800, 16384, 16384}, {16, 0x7BFF, 1, 0},
        {17, 0x7BFF, 0, 0},         {-13, 0x3C00, 8192, 8192}, {-20, 0x7800, 32767, 32767},
        {0, 0x3E00, 2, 1},          {0, 0xBE00, -2, -1},       {0, 0x3800, 0, 0},
        // Exponent-field-0 values where they reach 1/2 and beyond.
        {-14, 0x0200, 0, 0},        {-14, 0x0201, 1, 0},       {-14, 0x83FF, -1, 0},
        {-24, 0x0001, 1, 1},        {-30, 0x8001, -64, -64},   {-38, 0x0001, 16384, 16384},
        {-39, 0x0001, 32767, 32767}, {-40, 0x8001, -32768, -32768},
        // Scaled magnitudes of 2^31 and more.
        {-16, 0x7BFF, 32767, 32767}, {-16, 0xFBFF, -32768, -32768}, {-45, 0x3C00, 32767, 32767},
        {INT_MIN, 0x0001, 32767, 32767}, {INT_MIN, 0x8001, -32768, -32768},
    };
    // Infinities saturate by sign whatever the scale, even at 40, where each finite half gives 0.
    for (int scale : {-20, 0, 2, 5, 16, 40}) {
        cases.push_back({scale, 0x7C00, 32767, 32767});
        cases.push_back({scale, 0xFC00, -32768, -32768});
    }
    // NaNs of either sign and both zeros give 0 at each scale. INT_MIN and INT_MAX are in the
    // list, so arithmetic on the scale inside a kernel must not wrap and turn these into something
    // else.
    for (int scale : kScales) {
        for (Half h : {Half(0x7E00), Half(0xFE00), Half(0x7C01), Half(0xFFFF), Half(0x0000), Half(0x8000)}) {
            cases.push_back({scale, h, 0, 0});
        }
    }
    MxcsrScope csr(kMxcsrDefault);
    for_each_half_path([&](const HalfKernels& k) {
        for (const Case& c : cases) {
            for (int nearest : {1, 0}) {
                const int16_t want = nearest ? c.nearest : c.truncated;
                // Binds the mode and scale so that one() sees the same three-argument shape for
                // each kernel.
                auto run = [&](const Half* s, int16_t* d, int n) { k.half_to_int16(s, d, n, nearest, c.scale); };
                for (bool mis : {false, true}) {
                    EXPECT_EQ((one<Half, int16_t>(run, c.h, mis)), want)
                        << std::hex << c.h << std::dec << " scale " << c.scale << " " << mode_name(nearest);
                }
                EXPECT_EQ(ref::half_to_int16(c.h, nearest != 0, c.scale), want) << "reference";
            }
        }
    });
}

// Every half at every scale, one mode, under the MXCSR now in force, on
// every path.
void check_every_half_to_int16(int nearest, uint32_t csr) {
    // The csr argument must equal the value the caller has put in force: this function doesn't
    // load it, it only takes the reference's rounding control and the failure text from it.
    std::vector<Half> all(65536);
    for (int i = 0; i < 65536; ++i) all[i] = static_cast<Half>(i);
    std::vector<int16_t> want(65536), got(65536);
    for (int scale : kScales) {
        for (int i = 0; i < 65536; ++i) {
            // The reference follows the rounding control at each scale, so under round-up it gives
            // 1 for 0x0001 at scale 17, where the kernels give 0. The override that follows
            // corrects that. It leaves out infinities, which still saturate; NaNs are 0 either
            // way.
            want[i] = ref::half_to_int16(all[i], nearest != 0, scale, ref::rc_of_mxcsr(csr));
            // Above scale 16 every finite value is below 1/2 and the kernel
            // gives 0 without a conversion, whatever the rounding control.
            if (scale > 16 && !ref::half_is_infinite(all[i])) want[i] = 0;
        }
        // A failed ASSERT returns from this lambda alone, so the remaining paths and scales still
        // run and report.
        for_each_half_path([&](const HalfKernels& k) {
            k.half_to_int16(all.data(), got.data(), 65536, nearest, scale);
            for (int i = 0; i < 65536; ++i) {
                ASSERT_EQ(got[i], want[i]) << std::hex << all[i] << std::dec << " scale " << scale << " "
                                           << mode_name(nearest) << " mxcsr " << std::hex << csr;
            }
        });
    }
}

// With 30 scales, two modes and 65536 halves, this makes 3932160 conversions on each path.
TEST(HalfToInt16, EveryHalfAtEveryForm) {
    MxcsrScope csr(kMxcsrDefault);
    for (int nearest : {1, 0}) check_every_half_to_int16(nearest, kMxcsrDefault);
}

// The rounding form converts by the caller's rounding control: value *
// 2^-scale rounded by it (a zero stays 0, the smallest values go to +-1),
// up to scale 16. Truncation ignores it, and flush-to-zero and DAZ change
// nothing.
TEST(HalfToInt16, FollowsTheCallersRoundingControl) {
    for (uint32_t csr : {kMxcsrRoundUp, kMxcsrRoundDown, kMxcsrRoundZero, kMxcsrRoundUp | kMxcsrFtz | kMxcsrDaz,
                         kMxcsrDefault | kMxcsrFtz | kMxcsrDaz}) {
        MxcsrScope scope(csr);
        // The mode 0 runs show that truncation ignores the control: the reference uses RC_ZERO for
        // them whatever csr says.
        for (int nearest : {1, 0}) check_every_half_to_int16(nearest, csr);
    }
    // Rounding up is not symmetric in sign. 0x0001 is 2^-24 and goes to 1, whereas 0x8001 is
    // -2^-24 and goes up to 0. Literal values here keep the check independent of the reference's
    // own round_by.
    MxcsrScope up(kMxcsrRoundUp);
    for_each_half_path([&](const HalfKernels& k) {
        auto run = [&](const Half* s, int16_t* d, int n) { k.half_to_int16(s, d, n, 1, 0); };
        EXPECT_EQ((one<Half, int16_t>(run, 0x0000, false)), 0);
        EXPECT_EQ((one<Half, int16_t>(run, 0x8000, false)), 0);
        EXPECT_EQ((one<Half, int16_t>(run, 0x0001, false)), 1);
        EXPECT_EQ((one<Half, int16_t>(run, 0x8001, false)), 0);
        EXPECT_EQ((one<Half, int16_t>(run, 0x3E00, false)), 2);
    });
}

// ---- half -> float ---------------------------------------------------------

TEST(HalfToFloat, ExactResultsOfChosenInputs) {
    // Results are kept as bit patterns, because comparing floats would take -0 for +0 and would
    // fail on equal NaNs.
    struct Case {
        Half h;
        uint32_t f;
        uint32_t csr;
    };
    // A half subnormal becomes a normal float: 0x0001 is 2^-24, or 0x33800000. DAZ turns it into a
    // zero of the same sign, while flush-to-zero leaves it alone, and 0x0400, the smallest normal
    // half, is unaffected by DAZ. The signalling NaN 0x7D00 comes out quiet with its fraction bits
    // kept: 0x100 << 13 joined to 0x7FC00000 gives 0x7FE00000.
    const Case cases[] = {
        {0x0001, 0x33800000, kMxcsrDefault}, {0x03FF, 0x387FC000, kMxcsrDefault},
        {0x0400, 0x38800000, kMxcsrDefault}, {0x7BFF, 0x477FE000, kMxcsrDefault},
        {0x8000, 0x80000000, kMxcsrDefault}, {0x0000, 0x00000000, kMxcsrDefault},
        {0x7C00, 0x7F800000, kMxcsrDefault}, {0xFC00, 0xFF800000, kMxcsrDefault},
        {0x7E00, 0x7FC00000, kMxcsrDefault}, {0x7D00, 0x7FE00000, kMxcsrDefault},
        {0xFE01, 0xFFC02000, kMxcsrDefault}, {0x3C00, 0x3F800000, kMxcsrDefault},
        {0x0001, 0x00000000, kMxcsrDefault | kMxcsrDaz}, {0x8001, 0x80000000, kMxcsrDefault | kMxcsrDaz},
        {0x0400, 0x38800000, kMxcsrDefault | kMxcsrDaz}, {0x0001, 0x33800000, kMxcsrDefault | kMxcsrFtz},
        {0x0001, 0x33800000, kMxcsrRoundZero},          {0x7D00, 0x7FE00000, kMxcsrRoundUp | kMxcsrDaz},
    };
    for (const Case& c : cases) {
        MxcsrScope scope(c.csr);
        for_each_half_path([&](const HalfKernels& k) {
            auto run = [&](const Half* s, float* d, int n) { k.half_to_float(s, d, n); };
            for (bool mis : {false, true}) {
                EXPECT_EQ(ref::bits_of(one<Half, float>(run, c.h, mis)), c.f)
                    << std::hex << c.h << " mxcsr " << c.csr;
            }
            EXPECT_EQ(ref::half_to_float(c.h, (c.csr & kMxcsrDaz) != 0), c.f) << "reference";
        });
    }
}

TEST(HalfToFloat, EveryHalf) {
    std::vector<Half> all(65536);
    for (int i = 0; i < 65536; ++i) all[i] = static_cast<Half>(i);
    if (ref::hardware_half_available()) {
        // The reference against the processor's conversion (NaNs aside).
        for (int i = 0; i < 65536; i += 4) {
            float f[4];
            ref::hardware_half_to_float4(&all[i], f);
            for (int j = 0; j < 4; ++j) {
                if (!ref::half_is_nan(all[i + j])) {
                    ASSERT_EQ(ref::bits_of(f[j]), ref::half_to_float(all[i + j]));
                }
            }
        }
    }
    // Only DAZ feeds into the expected value. Each finite half is exactly representable as a
    // float, so the rounding control and flush-to-zero have nothing to act on; they are in the
    // list to show that they change nothing.
    for (uint32_t csr : {kMxcsrDefault, kMxcsrDefault | kMxcsrDaz, kMxcsrRoundUp | kMxcsrFtz, kMxcsrRoundZero}) {
        MxcsrScope scope(csr);
        for_each_half_path([&](const HalfKernels& k) {
            std::vector<float> got(65536);
            k.half_to_float(all.data(), got.data(), 65536);
            for (int i = 0; i < 65536; ++i) {
                ASSERT_EQ(ref::bits_of(got[i]), ref::half_to_float(all[i], (csr & kMxcsrDaz) != 0))
                    << std::hex << all[i] << " mxcsr " << csr;
            }
        });
    }
}

// The patch for infinities and NaNs is per block: each lane of a block, and
// several at once, must come out right with the others untouched.
TEST(HalfToFloat, SpecialValueInEveryLaneOfABlock) {
    MxcsrScope csr(kMxcsrDefault);
    // The eight values all differ and include normals, subnormals and a zero, so a patch that
    // spills into a neighbouring lane is visible there.
    const Half plain[8] = {0x3C00, 0xC000, 0x0001, 0x7BFF, 0x8400, 0x3555, 0x0000, 0x03FF};
    for_each_half_path([&](const HalfKernels& k) {
        for (Half special : {Half(0x7C00), Half(0xFC00), Half(0x7D01), Half(0xFE00)}) {
            // The masks are 1 to 16, then 53, 90, 127, 164, 201 and 238. That gives each
            // combination of the lowest four lanes, lane 4 alone, and mixtures that bring lanes 5
            // to 7 in.
            for (int mask = 1; mask < 256; mask += (mask < 16 ? 1 : 37)) {
                alignas(16) Half in[8];
                alignas(16) float out[8];
                for (int i = 0; i < 8; ++i) in[i] = (mask >> i) & 1 ? special : plain[i];
                k.half_to_float(in, out, 8);
                for (int i = 0; i < 8; ++i) {
                    EXPECT_EQ(ref::bits_of(out[i]), ref::half_to_float(in[i])) << "lane " << i << " mask " << mask;
                }
            }
        }
    });
}

// ---- float -> half ---------------------------------------------------------

TEST(FloatToHalf, ExactResultsOfChosenInputs) {
    // The input is a bit pattern so that NaN payloads and signed zeros can be written exactly, and
    // each case carries its own MXCSR because results below 2^-14 depend on it.
    struct Case {
        uint32_t x;
        Half nearest, truncated;
        uint32_t csr;
    };
    const uint32_t D = kMxcsrDefault;
    // 65520 lies midway between 65504 and 65536, so nearest gives infinity, while truncation stops
    // at 0x7BFF for any finite input. Below 2^-14 there are two roundings: 0x1.fffffep-25 first
    // becomes 8192 units of 2^-37, exactly 2^-24, so even truncation gives 0x0001. Under
    // round-down the first step leaves 8191 units, and truncation then gives 0. From 2^-14 up the
    // control has no effect, as the 1.00146484375 cases show.
    const Case cases[] = {
        {ref::bits_of(65504.0f), 0x7BFF, 0x7BFF, D},
        {ref::bits_of(65519.0f), 0x7BFF, 0x7BFF, D},
        {ref::bits_of(65520.0f), 0x7C00, 0x7BFF, D},
        {ref::bits_of(65535.996f), 0x7C00, 0x7BFF, D},
        {ref::bits_of(65536.0f), 0x7C00, 0x7BFF, D},
        {ref::bits_of(1e10f), 0x7C00, 0x7BFF, D},
        {0x7F7FFFFF, 0x7C00, 0x7BFF, D},
        {0x7F800000, 0x7C00, 0x7C00, D},
        {0xFF800000, 0xFC00, 0xFC00, D},
        {ref::bits_of(-65504.0f), 0xFBFF, 0xFBFF, D},
        {ref::bits_of(-1e10f), 0xFC00, 0xFBFF, D},
        {0x80000000, 0x8000, 0x8000, D},
        {ref::bits_of(-1e-10f), 0x8000, 0x8000, D},
        {ref::bits_of(1.00146484375f), 0x3C02, 0x3C01, D},
        {ref::bits_of(1.0f), 0x3C00, 0x3C00, D},
        {ref::bits_of(0x1p-24f), 0x0001, 0x0001, D},
        {ref::bits_of(0x1p-25f), 0x0000, 0x0000, D},
        {ref::bits_of(0x3p-26f), 0x0001, 0x0000, D},
        {ref::bits_of(0x1.000002p-25f), 0x0000, 0x0000, D},  // the multiply rounds it to 2^-25
        {ref::bits_of(0x1.fffffep-25f), 0x0001, 0x0001, D},  // just below 2^-24: up to it first
        {ref::bits_of(0x1.ffep-15f), 0x0400, 0x03FF, D},     // 2^-14 (1 - 2^-12)
        {ref::bits_of(0x1p-14f), 0x0400, 0x0400, D},
        {ref::bits_of(0x1p-15f), 0x0200, 0x0200, D},
        {ref::bits_of(0x1p-15f), 0x0000, 0x0000, D | kMxcsrFtz},
        {ref::bits_of(-0x1p-15f), 0x8000, 0x8000, D | kMxcsrFtz},
        {ref::bits_of(0x1p-14f), 0x0400, 0x0400, D | kMxcsrFtz},
        {0x00000001, 0x0000, 0x0000, D},
        {0x80400000, 0x8000, 0x8000, D | kMxcsrDaz},
        // The multiply below 2^-14 rounds by the caller's rounding control.
        {ref::bits_of(0x1.000002p-25f), 0x0001, 0x0000, kMxcsrRoundUp},
        {ref::bits_of(0x1.000002p-25f), 0x0000, 0x0000, kMxcsrRoundZero},
        {ref::bits_of(0x1.fffffep-25f), 0x0001, 0x0000, kMxcsrRoundDown},
        {ref::bits_of(1.00146484375f), 0x3C02, 0x3C01, kMxcsrRoundUp},
        // NaNs: the largest pattern when rounding, the quiet NaN with the
        // top fraction bits when truncating.
        {0x7FC00000, 0x7FFF, 0x7E00, D},
        {0xFFC00000, 0xFFFF, 0xFE00, D},
        {0x7F800001, 0x7FFF, 0x7E00, D},
        {0x7F802000, 0x7FFF, 0x7E01, D},
        {0xFFBFE000, 0xFFFF, 0xFFFF, D},
        {0x7FFFFFFF, 0x7FFF, 0x7FFF, D | kMxcsrDaz | kMxcsrFtz},
    };
    for (const Case& c : cases) {
        MxcsrScope scope(c.csr);
        for_each_half_path([&](const HalfKernels& k) {
            for (int nearest : {1, 0}) {
                const Half want = nearest ? c.nearest : c.truncated;
                auto run = [&](const float* s, Half* d, int n) { k.float_to_half(s, d, n, nearest); };
                for (bool mis : {false, true}) {
                    EXPECT_EQ((one<float, Half>(run, ref::float_of(c.x), mis)), want)
                        << std::hex << c.x << " " << mode_name(nearest) << " mxcsr " << c.csr;
                }
                // The reference is given the rounding control, flush-to-zero and DAZ taken from
                // the case's own csr, so its model of the double rounding is tested against the
                // same words.
                EXPECT_EQ(ref::float_to_half(c.x, nearest != 0, ref::rc_of_mxcsr(c.csr), (c.csr & kMxcsrFtz) != 0,
                                             (c.csr & kMxcsrDaz) != 0),
                          want)
                    << "reference, " << std::hex << c.x;
            }
        });
    }
}

// Every float pattern is in the long sweep; here the band below 2^-14 and
// the neighbourhoods of every binade boundary, under each rounding control.
TEST(FloatToHalf, BandAndBinadeEdgesUnderEveryMxcsr) {
    // The band runs from 2^-25 to just past 2^-14. In its lowest binade a step of 0x400 is 2^-38,
    // half the 2^-37 unit of the first rounding, so b itself can land on a tie and b + 1 and b + 2
    // lie just above it.
    std::vector<float> in;
    for (uint32_t b = 0x33000000; b < 0x38800000 + 8; b += 0x400) {
        for (uint32_t d = 0; d < 3; ++d) in.push_back(ref::float_of(b + d));
    }
    // For exponent field 0 the offsets are moved up to 0..6. Without that, 0 - 3 would wrap to
    // 0xFFFFFFFD, a negative NaN, instead of a tiny float. Field 255 is left out, so infinities
    // and NaNs are the business of the table test.
    for (uint32_t e = 0; e < 255; ++e) {
        for (int32_t d = -3; d <= 3; ++d) in.push_back(ref::float_of((e << 23) + uint32_t(d) + (e ? 0 : 3)));
    }
    // The size is taken before the loop because the loop appends to the same vector; testing
    // in.size() instead would never end.
    const size_t n = in.size();
    for (size_t i = 0; i < n; ++i) in.push_back(-in[i]);
    for (uint32_t csr : {kMxcsrDefault, kMxcsrRoundUp, kMxcsrRoundDown, kMxcsrRoundZero, kMxcsrDefault | kMxcsrFtz,
                         kMxcsrDefault | kMxcsrDaz, kMxcsrRoundUp | kMxcsrDaz}) {
        MxcsrScope scope(csr);
        for_each_half_path([&](const HalfKernels& k) {
            for (int nearest : {1, 0}) {
                std::vector<Half> got(in.size());
                k.float_to_half(in.data(), got.data(), static_cast<int>(in.size()), nearest);
                for (size_t i = 0; i < in.size(); ++i) {
                    const uint32_t b = ref::bits_of(in[i]);
                    ASSERT_EQ(got[i], ref::float_to_half(b, nearest != 0, ref::rc_of_mxcsr(csr),
                                                         (csr & kMxcsrFtz) != 0, (csr & kMxcsrDaz) != 0))
                        << std::hex << b << " " << mode_name(nearest) << " mxcsr " << csr;
                }
            }
        });
    }
}

// ---- every kernel: layouts, counts, bounds, MXCSR ---------------------------

uint32_t g_seed = 12345;
// A linear congruential step modulo 2^32. With an odd multiplier and an odd increment the lowest
// bit merely alternates, so the shifted copy mixes higher bits into it, which matters to callers
// that keep just the low 16 bits. The fixed seed makes a run with the same tests in the same order
// repeat its values.
uint32_t next_random() {
    g_seed = g_seed * 1664525u + 1013904223u;
    return g_seed ^ (g_seed >> 15);
}

// A kernel over one layout: run(src, dst, count) plus the expected output
// of every element of the input pool.
template <class In, class Out>
struct KernelUnderTest {
    // Goes into the failure messages to tell which kernel, mode and scale was running.
    std::string what;
    // May hold a lambda that captures by reference, so the object must not outlive the kernel row
    // and mode it was made from.
    std::function<void(const In*, Out*, int)> run;
    std::vector<In> pool;
    // want[i] belongs to pool[i]. check_layouts reads up to 40 entries of each, so both must be at
    // least that long.
    std::vector<Out> want;
};

// Runs one kernel over counts 0 to 40 with each pairing of source and destination offsets within
// 16 bytes, 10496 calls in all, then again with the arrays pushed against the ends of guarded
// buffers. The first part finds wrong elements and stray writes, the second finds reads past the
// data, which leave no trace in the output.
template <class In, class Out>
void check_layouts(const KernelUnderTest<In, Out>& t) {
    constexpr int kMax = 40;
    // The extra 16 bytes leave room for the largest offset, 15, at the largest count.
    test::Area src_area(kMax * sizeof(In) + 16), dst_area(kMax * sizeof(Out) + 16);
    for (int count = 0; count <= kMax; ++count) {
        // The two offsets vary independently because a kernel can align only one of its pointers
        // at a time. Odd offsets are included, so neither pointer need be aligned even to its
        // element size.
        for (int so = 0; so < 16; ++so) {
            for (int dof = 0; dof < 16; ++dof) {
                unsigned char* s = src_area.at(so);
                unsigned char* d = dst_area.at(dof);
                std::memcpy(s, t.pool.data(), count * sizeof(In));
                // The reset must come before each run, so that untouched_outside judges this call
                // and not the wider writes of an earlier one.
                dst_area.reset();
                t.run(reinterpret_cast<const In*>(s), reinterpret_cast<Out*>(d), count);
                for (int i = 0; i < count; ++i) {
                    // The element is copied out since d may be misaligned for its type. It is then
                    // compared as bytes, because a float NaN never equals itself and -0 would pass
                    // for +0.
                    Out o;
                    std::memcpy(&o, d + i * sizeof(Out), sizeof o);
                    ASSERT_EQ(0, std::memcmp(&o, &t.want[i], sizeof o))
                        << t.what << ": element " << i << " of " << count << ", src at " << so << ", dst at " << dof;
                }
                // At count 0 this requires that nothing at all was written.
                ASSERT_TRUE(dst_area.untouched_outside(dof, count * sizeof(Out)))
                    << t.what << ": wrote outside dst, count " << count << ", dst at " << dof;
            }
        }
    }
    // Reads and writes stop exactly at the arrays' ends: both arrays end at
    // (then start at) an inaccessible page.
    test::GuardedBuffer src_guard(kMax * sizeof(In)), dst_guard(kMax * sizeof(Out));
    for (int count = 1; count <= kMax; ++count) {
        // Moving the start by the unused elements puts the last element flush against the buffer's
        // end, so a block load or store that overruns by even one element faults. It also changes
        // the starting alignment with the count.
        In* s = reinterpret_cast<In*>(src_guard.end_aligned() + (kMax - count) * sizeof(In));
        Out* d = reinterpret_cast<Out*>(dst_guard.end_aligned() + (kMax - count) * sizeof(Out));
        std::memcpy(s, t.pool.data(), count * sizeof(In));
        t.run(s, d, count);
        ASSERT_EQ(0, std::memcmp(d, t.want.data(), count * sizeof(Out))) << t.what << ": at the end, count " << count;
        // Here the first element sits at the buffer's very start, which exposes a kernel that
        // reaches back before its array, for instance by rounding the address down to a block
        // boundary.
        s = reinterpret_cast<In*>(src_guard.start_aligned());
        d = reinterpret_cast<Out*>(dst_guard.start_aligned());
        std::memcpy(s, t.pool.data(), count * sizeof(In));
        t.run(s, d, count);
        ASSERT_EQ(0, std::memcmp(d, t.want.data(), count * sizeof(Out))) << t.what << ": at the start, count " << count;
    }
}

// Input pools: random words with the special values mixed in.
std::vector<int16_t> int16_pool() {
    // Shorter counts use only the front of a pool, so the chosen values come first and the random
    // ones fill it up to 64.
    std::vector<int16_t> p;
    for (int16_t v : {int16_t(0), int16_t(-32768), int16_t(32767), int16_t(2049), int16_t(-2051), int16_t(1)}) {
        p.push_back(v);
    }
    while (p.size() < 64) p.push_back(static_cast<int16_t>(next_random()));
    return p;
}

std::vector<Half> half_pool() {
    // The first eight entries mix infinities, a NaN, subnormals, a negative zero and ordinary
    // values, so one block has to handle special and plain lanes together. Infinity leads, which
    // gives it to the runs of count 1 as well.
    std::vector<Half> p = {0x7C00, 0x0001, 0xFE00, 0x8000, 0x7BFF, 0x3E00, 0xFC00, 0x03FF, 0x7D00, 0x0000};
    while (p.size() < 64) p.push_back(static_cast<Half>(next_random()));
    return p;
}

std::vector<float> float_pool() {
    std::vector<float> p;
    // Among these, 0x477FF000 is 65520, the tie that rounds to infinity; 0x38000001 is just above
    // 2^-15, in the range that is rounded twice; and 0xC77FFFFF is just inside -65536, which gives
    // infinity when rounded and 0xFBFF when truncated.
    for (uint32_t b : {0x7FC00000u, 0x477FF000u, 0x33800000u, 0x80000000u, 0x7F800000u, 0x38000001u, 0xFF800001u,
                       0x3F801800u, 0x00000001u, 0xC77FFFFFu}) {
        p.push_back(ref::float_of(b));
    }
    while (p.size() < 64) {
        // Exponents spread over the range a half can reach and a little beyond.
        const uint32_t r = next_random();
        // Keeps the random sign and fraction and replaces the exponent field with 90 to 149, that
        // is 2^-37 to 2^22. Uniform random words would seldom fall in the range of a half.
        p.push_back(ref::float_of((r & 0x807FFFFFu) | ((90 + (next_random() % 60)) << 23)));
    }
    return p;
}

template <class In, class Out, class Run, class Ref>
KernelUnderTest<In, Out> make_case(std::string what, Run run, std::vector<In> pool, Ref reference) {
    // The pool is moved into t first, so the loop that follows must read t.pool and not the
    // emptied parameter.
    KernelUnderTest<In, Out> t{std::move(what), run, std::move(pool), {}};
    for (const In& x : t.pool) t.want.push_back(reference(x));
    return t;
}

TEST(HalfKernels, EveryLayoutAndCount) {
    // The default MXCSR is needed here: the references below are called without a rounding control
    // and so assume nearest, with no flushing.
    MxcsrScope csr(kMxcsrDefault);
    const auto i16 = int16_pool();
    const auto halves = half_pool();
    const auto floats = float_pool();
    for_each_half_path([&](const HalfKernels& k) {
        for (int nearest : {1, 0}) {
            // The lambdas capture k and nearest by reference. That holds because check_layouts
            // finishes with the case before either goes out of scope.
            check_layouts(make_case<int16_t, Half>(
                std::string("int16_to_half ") + mode_name(nearest),
                [&](const int16_t* s, Half* d, int n) { k.int16_to_half(s, d, n, nearest); }, i16,
                [&](int16_t v) { return ref::int16_to_half(v, nearest != 0); }));
            // Scale 20 brings in the form above 16, where finite inputs give 0 but the pool's
            // infinities still saturate.
            for (int scale : {-20, 0, 1, 5, 16, 20}) {
                check_layouts(make_case<Half, int16_t>(
                    std::string("half_to_int16 ") + mode_name(nearest) + " scale " + std::to_string(scale),
                    [&](const Half* s, int16_t* d, int n) { k.half_to_int16(s, d, n, nearest, scale); }, halves,
                    [&](Half h) { return ref::half_to_int16(h, nearest != 0, scale); }));
            }
            check_layouts(make_case<float, Half>(
                std::string("float_to_half ") + mode_name(nearest),
                [&](const float* s, Half* d, int n) { k.float_to_half(s, d, n, nearest); }, floats,
                [&](float x) { return ref::float_to_half(ref::bits_of(x), nearest != 0); }));
        }
        // Stands outside the mode loop because this kernel takes no rounding argument.
        check_layouts(make_case<Half, float>(
            "half_to_float", [&](const Half* s, float* d, int n) { k.half_to_float(s, d, n); }, halves,
            [&](Half h) { return ref::float_of(ref::half_to_float(h)); }));
    });
}

// The two kernels with equal element widths may convert in place.
TEST(HalfKernels, InPlace) {
    MxcsrScope csr(kMxcsrDefault);
    const auto i16 = int16_pool();
    const auto halves = half_pool();
    for_each_half_path([&](const HalfKernels& k) {
        for (int nearest : {1, 0}) {
            for (int count = 1; count <= 40; ++count) {
                for (int offset = 0; offset < 16; ++offset) {
                    // The largest case uses 15 + 40 * 2 = 95 bytes of the 96.
                    unsigned char area[96] __attribute__((aligned(16)));
                    std::memcpy(area + offset, i16.data(), count * 2);
                    // Source and destination are the same address, so a kernel that converts its
                    // tail by stepping back over finished elements would read its own output. The
                    // expected values come from the pool, since the input is gone after the call.
                    k.int16_to_half(reinterpret_cast<int16_t*>(area + offset), reinterpret_cast<Half*>(area + offset),
                                    count, nearest);
                    for (int i = 0; i < count; ++i) {
                        Half h;
                        std::memcpy(&h, area + offset + 2 * i, 2);
                        ASSERT_EQ(h, ref::int16_to_half(i16[i], nearest != 0)) << "count " << count << " at " << offset;
                    }
                    // The area holds the previous kernel's output by now and has to be refilled.
                    std::memcpy(area + offset, halves.data(), count * 2);
                    k.half_to_int16(reinterpret_cast<Half*>(area + offset), reinterpret_cast<int16_t*>(area + offset),
                                    count, nearest, 3);
                    for (int i = 0; i < count; ++i) {
                        int16_t v;
                        std::memcpy(&v, area + offset + 2 * i, 2);
                        ASSERT_EQ(v, ref::half_to_int16(halves[i], nearest != 0, 3)) << "count " << count;
                    }
                }
            }
        }
    });
}

// A count below 1 converts nothing (the head does not run ahead of it).
TEST(HalfKernels, CountBelowOneWritesNothing) {
    MxcsrScope csr(kMxcsrDefault);
    for_each_half_path([&](const HalfKernels& k) {
        // INT_MIN matters because a kernel that subtracts from the count before testing it could
        // wrap to a large positive number.
        for (int count : {0, -1, INT_MIN}) {
            // Offset 0 is on a 16-byte boundary, 2 and 6 are on 16-bit element boundaries short of
            // the next one, and 1 is on no element boundary.
            for (int offset : {0, 1, 2, 6}) {
                alignas(16) unsigned char in[32] = {};
                alignas(16) unsigned char out[32];
                // The input is all zero and converts to zero bytes, so the fill has to be non-zero
                // for a stray write to show.
                std::memset(out, 0x5A, sizeof out);
                k.int16_to_half(reinterpret_cast<int16_t*>(in + offset), reinterpret_cast<Half*>(out + offset), count, 1);
                k.half_to_int16(reinterpret_cast<Half*>(in + offset), reinterpret_cast<int16_t*>(out + offset), count, 1, 0);
                k.half_to_float(reinterpret_cast<Half*>(in + offset), reinterpret_cast<float*>(out + offset), count);
                k.float_to_half(reinterpret_cast<float*>(in + offset), reinterpret_cast<Half*>(out + offset), count, 0);
                for (unsigned char b : out) ASSERT_EQ(b, 0x5A) << "count " << count << " at " << offset;
            }
        }
    });
}

// No kernel writes MXCSR: its control bits stay, and flags only gather.
TEST(HalfKernels, LeaveMxcsrControlAlone) {
    const auto i16 = int16_pool();
    const auto halves = half_pool();
    const auto floats = float_pool();
    // Two of the entries arrive with an exception flag already raised, 0x01 (invalid) and 0x20
    // (precision), so that clearing a flag can be detected as well as changing a control bit.
    for (uint32_t entry : {kMxcsrDefault, kMxcsrRoundUp | kMxcsrFtz | kMxcsrDaz | 0x01u, kMxcsrRoundZero | 0x20u,
                           kMxcsrRoundDown | kMxcsrDaz}) {
        MxcsrScope scope(entry);
        for_each_half_path([&](const HalfKernels& k) {
            // Sized for the widest output, 64 floats; the kernels writing 16-bit elements use half
            // of it. The results are not examined here.
            std::vector<unsigned char> out(64 * 4);
            k.int16_to_half(i16.data(), reinterpret_cast<Half*>(out.data()), 64, 1);
            k.half_to_int16(halves.data(), reinterpret_cast<int16_t*>(out.data()), 64, 1, -20);
            k.half_to_int16(halves.data(), reinterpret_cast<int16_t*>(out.data()), 64, 0, 3);
            k.half_to_float(halves.data(), reinterpret_cast<float*>(out.data()), 64);
            k.float_to_half(floats.data(), reinterpret_cast<Half*>(out.data()), 64, 1);
            k.float_to_half(floats.data(), reinterpret_cast<Half*>(out.data()), 64, 0);
            const uint32_t after = test::read_mxcsr();
            // The low six bits are the sticky exception flags. All the bits above them, including
            // DAZ, the exception masks, the rounding control and flush-to-zero, must come back
            // exactly as they went in.
            EXPECT_EQ(after & ~0x3Fu, entry & ~0x3Fu) << std::hex << entry;
            // Tests only the flags set on entry, since the conversions may rightly raise others,
            // such as precision on an inexact result.
            EXPECT_EQ(after & entry & 0x3Fu, entry & 0x3Fu) << "entry flags kept";
        });
    }
}

}  // namespace
}  // namespace zel32
