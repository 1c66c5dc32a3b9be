/*
 * Calls the scaled float to int32 conversion of one path at a time through a function table and
 * compares results, status codes and floating-point control registers with fixed tables or a
 * bit-level reference. Most tests take a path number from a path iterator, set the control
 * registers with a scope object, convert, and then compare. The generic and SIMD paths share
 * expectations except where a positive NaN is rounded half away, which is why the path often
 * selects the expected value. The last two tests skip the table and call the scale factor and NaN
 * zeroing helpers directly with SSE values.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "convert_test_support.h"
#include "support/paths.h"
#include "vector/float_to_int.h"
#include "vector/float_to_int_simd.h"

namespace zel32 {
namespace {

using test::Area;
using test::bits_of;
using test::float_of;
using test::float_to_int32_expected;

// The last two entries are not named modes. The result table below expects such values to round
// half away from zero, exactly as mode 2 does, so they must not be rejected as bad arguments.
constexpr int kModes[] = {ROUND_TOWARD_ZERO, ROUND_NEAREST_EVEN, ROUND_HALF_AWAY, 7, -1};
// MXCSR sticky exception flags: bit 0 is set by an invalid operation such as converting a NaN, bit
// 5 by an inexact result.
constexpr uint32_t kInvalid = 0x0001, kPrecision = 0x0020;

Status convert(int path, const float* src, int32_t* dst, int count, int mode, int scale) {
    return test::table().float_to_int32_scaled[path](src, dst, count, mode, scale);
}

// The start value shows up as a wrong result if the call leaves the destination alone. EXPECT is
// used because a fatal ASSERT cannot return from a function with a non-void result.
int32_t convert_one(int path, float x, int mode, int scale) {
    int32_t r = 0x5a5a5a5a;
    EXPECT_EQ(convert(path, &x, &r, 1, mode, scale), STATUS_OK);
    return r;
}

// Each call breaks one or more rules and pins which is reported first: a null pointer wins over a
// bad count, and a count of zero or less is an error even with mode 9. Swapping the checks would
// fail the second and third calls.
TEST(FloatToInt, ArgumentChecksInOrderWriteNothing) {
    test::for_each_path([](int path) {
        Area a(128);
        const float* src = a.at<float>(0);
        int32_t* dst = a.at<int32_t>(64);
        EXPECT_EQ(convert(path, nullptr, dst, 0, 0, 0), STATUS_NULL_POINTER);
        EXPECT_EQ(convert(path, nullptr, nullptr, -3, 1, 0), STATUS_NULL_POINTER);
        EXPECT_EQ(convert(path, src, nullptr, 0, 2, 0), STATUS_NULL_POINTER);
        EXPECT_EQ(convert(path, src, dst, 0, 0, 0), STATUS_BAD_SIZE);
        EXPECT_EQ(convert(path, src, dst, -1, 1, 5), STATUS_BAD_SIZE);
        EXPECT_EQ(convert(path, src, dst, INT32_MIN, 9, 5), STATUS_BAD_SIZE);
        // Source and destination both lie in this one area, so a single check after the six
        // rejected calls covers both.
        EXPECT_TRUE(a.untouched_outside(0, 0));
    });
}

// The exact results for each mode on the generic path and on the SIMD paths.
TEST(FloatToInt, ResultTableOnEveryPath) {
    // One source with its result per mode: tz truncates, ne rounds to nearest even, and the two ha
    // columns round half away. Those two differ only for NaNs with a clear sign bit, where the
    // generic path gives INT32_MIN and the SIMD paths INT32_MAX.
    struct Row {
        float p;
        int32_t tz, ne, ha_generic, ha_simd;
    };
    const float nan = float_of(0x7fc00000u), negative_nan = float_of(0xffc00000u);
    const float signalling = float_of(0x7f800001u), negative_signalling = float_of(0xff812345u);
    const float inf = std::numeric_limits<float>::infinity();
    // Besides ties, the rows hold limits. 0x3effffff is the float just below 0.5, so adding 0.5 in
    // float precision would round up to 1 and give 1 instead of 0. 2147483520 is 2^31 - 128, the
    // largest float that still fits; 2^31 itself must saturate.
    const Row rows[] = {
        {2.5f, 2, 2, 3, 3},
        {3.5f, 3, 4, 4, 4},
        {-2.5f, -2, -2, -3, -3},
        {-0.5f, 0, 0, -1, -1},
        {0.5f, 0, 0, 1, 1},
        {float_of(0x3effffffu), 0, 0, 0, 0},
        {-1.75f, -1, -2, -2, -2},
        {-0.0f, 0, 0, 0, 0},
        {2147483520.0f, 2147483520, 2147483520, 2147483520, 2147483520},
        {-2147483520.0f, -2147483520, -2147483520, -2147483520, -2147483520},
        {2147483648.0f, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
        {1e10f, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
        {inf, INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX},
        {-2147483648.0f, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
        {-1e10f, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
        {-inf, INT32_MIN, INT32_MIN, INT32_MIN, INT32_MIN},
        {nan, 0, 0, INT32_MIN, INT32_MAX},
        {signalling, 0, 0, INT32_MIN, INT32_MAX},
        {negative_nan, 0, 0, INT32_MIN, INT32_MIN},
        {negative_signalling, 0, 0, INT32_MIN, INT32_MIN},
    };
    // The generic results assume a particular x87 precision, so the control word is set before the
    // first conversion and held for the whole test.
    test::X87ControlScope x87;
    test::for_each_path([&](int path) {
        for (const Row& r : rows) {
            SCOPED_TRACE(testing::Message() << "p bits " << std::hex << bits_of(r.p));
            EXPECT_EQ(convert_one(path, r.p, ROUND_TOWARD_ZERO, 0), r.tz);
            EXPECT_EQ(convert_one(path, r.p, ROUND_NEAREST_EVEN, 0), r.ne);
            // Mode 2 and three values without a name must land in the same half away column.
            for (int mode : {2, 7, -1, INT32_MIN})
                EXPECT_EQ(convert_one(path, r.p, mode, 0), path == PATH_GENERIC ? r.ha_generic : r.ha_simd);
        }
        // Scaled: 5.0 / 2 is 2.5; 1.5 * 2 is 3 in every mode.
        EXPECT_EQ(convert_one(path, 5.0f, ROUND_TOWARD_ZERO, 1), 2);
        // 2.5 is a tie between 2 and 3: the even neighbour is 2, while half away picks 3 in the
        // next line.
        EXPECT_EQ(convert_one(path, 5.0f, ROUND_NEAREST_EVEN, 1), 2);
        EXPECT_EQ(convert_one(path, 5.0f, ROUND_HALF_AWAY, 1), 3);
        for (int mode : kModes) {
            EXPECT_EQ(convert_one(path, 1.5f, mode, -1), 3);
            EXPECT_EQ(convert_one(path, -0.0f, mode, 0), 0);
        }
    });
}

// Arrays of patterns at every count and alignment the loop distinguishes,
// for scales across the float factor's range, against the bit reference.
TEST(FloatToInt, MatchesTheBitReferenceAtEveryAlignment) {
    // A scale s multiplies by 2^-s. The list reaches both ends of what a float can hold as that
    // factor: -127 needs 2^127, and 149 needs 2^-149, the smallest denormal. Scale 127 already
    // needs a denormal factor.
    const int scales[] = {0, 1, -1, 4, -4, 23, -23, 31, -31, 126, -126, 127, -127, 149};
    // The counts sit on and beside 8 and 16, so leftovers of different lengths follow full groups;
    // the smallest ones may leave no full group at all.
    const size_t counts[] = {1, 2, 3, 5, 7, 8, 9, 15, 16, 17, 37, 64};
    // From an aligned start, 4, 8 and 12 reach a 16-byte boundary after whole elements. Offset 1
    // here and offset 2 for the source never do, since each element advances by four bytes.
    const size_t dst_offsets[] = {0, 4, 8, 12, 1};
    const size_t src_offsets[] = {0, 4, 8, 12, 2};
    test::X87ControlScope x87;
    test::for_each_path([&](int path) {
        for (int scale : scales) {
            for (int mode : {0, 1, 2}) {
                for (size_t n : counts) {
                    // Expected results are kept as bytes because a destination at offset 1 cannot
                    // be compared as aligned int32 values.
                    std::vector<unsigned char> want(4 * n);
                    for (size_t i = 0; i < n; ++i) {
                        // The index i * 3 + n must match the one that fills the source below, or
                        // the reference would describe other inputs. Adding n gives each count a
                        // different run of patterns.
                        const int32_t r = float_to_int32_expected(test::pattern_word(i * 3 + n), mode, scale,
                                                                  path != PATH_GENERIC);
                        std::memcpy(&want[4 * i], &r, 4);
                    }
                    for (size_t so : src_offsets) {
                        Area src(4 * n + 64);
                        for (size_t i = 0; i < n; ++i) {
                            const uint32_t b = test::pattern_word(i * 3 + n);
                            std::memcpy(src.at(so + 4 * i), &b, 4);
                        }
                        for (size_t d : dst_offsets) {
                            SCOPED_TRACE(testing::Message() << "scale " << scale << " mode " << mode << " count " << n
                                                            << " src+" << so << " dst+" << d);
                            // The helper supplies the destination pointer and the lambda converts
                            // into it, so the written bytes can be compared with want for this
                            // offset.
                            test::expect_written(d, want, [&](unsigned char* p) {
                                EXPECT_EQ(convert(path, src.at<float>(so), reinterpret_cast<int32_t*>(p), int(n), mode,
                                                  scale),
                                          STATUS_OK);
                            });
                        }
                    }
                }
            }
        }
    });
}

// One NaN is placed at the start, inside, and at the end of an array, or is the only element. Its
// neighbours must still give 7, so zeroing has to act on single lanes and not on a whole vector.
TEST(FloatToInt, NanAnywhereGivesZeroWhenTruncatingOrRoundingToNearest) {
    test::for_each_path([](int path) {
        for (auto [n, at] : {std::pair<size_t, size_t>{1, 0}, {20, 13}, {20, 0}, {20, 19}}) {
            std::vector<float> src(n, 7.25f), aligned_dst(n + 1);
            // Odd positions get a negative quiet NaN and even ones a positive signalling NaN, so
            // 13 and 19 test one kind and 0 the other.
            src[at] = float_of(at % 2 ? 0xffc00001u : 0x7f800001u);
            for (int mode : {0, 1}) {
                std::vector<int32_t> dst(n, -5);
                ASSERT_EQ(convert(path, src.data(), dst.data(), int(n), mode, 0), STATUS_OK);
                for (size_t i = 0; i < n; ++i) EXPECT_EQ(dst[i], i == at ? 0 : 7) << "element " << i;
            }
        }
    });
}

// Converting in place (same element width) gives what separate arrays give:
// the NaN zeroing is decided on the sources before they are overwritten, so
// results such as -1 (bits 0xffffffff, a NaN pattern) stay.
TEST(FloatToInt, InPlaceConversionKeepsResultsThatLookLikeNans) {
    // The values run from -1 to -5.75, so at scale 0 they become small negative integers whose
    // bits read as NaNs when viewed as floats. A NaN test made on the buffer after storing would
    // wrongly zero them.
    std::vector<float> values;
    for (size_t i = 0; i < 41; ++i) values.push_back(-1.0f - float(i % 5) - 0.25f * float(i % 4));
    values[3] = float_of(0x7fc00000u);
    values[17] = float_of(0xff800001u);
    values[30] = -8388607.0f;  // int bits 0xff800001, a signalling NaN as a float
    test::X87ControlScope x87;
    test::for_each_path([&](int path) {
        for (int mode : kModes) {
            // Scale -2 multiplies by 4, while 300 is beyond the float factor's range and brings
            // these values to 0.
            for (int scale : {0, -2, 300}) {
                // Dropping leading values moves the NaNs to other lanes: index 3 becomes 2 or 0.
                // It also changes the count to 40 or 38, and all three NaNs stay in the array.
                for (size_t offset : {0, 1, 3}) {
                    SCOPED_TRACE(testing::Message() << "mode " << mode << " scale " << scale << " offset " << offset);
                    const size_t n = values.size() - offset;
                    std::vector<int32_t> separate(n);
                    ASSERT_EQ(convert(path, values.data() + offset, separate.data(), int(n), mode, scale), STATUS_OK);
                    // The in-place call destroys its input, so each combination starts from a
                    // fresh copy.
                    std::vector<float> buf(values.begin() + offset, values.end());
                    int32_t* same = reinterpret_cast<int32_t*>(buf.data());
                    ASSERT_EQ(convert(path, buf.data(), same, int(n), mode, scale), STATUS_OK);
                    for (size_t i = 0; i < n; ++i) {
                        EXPECT_EQ(same[i], separate[i]) << "element " << i;
                        // Checking the separate result against the reference too stops both calls
                        // from passing by being wrong in the same way.
                        EXPECT_EQ(separate[i], float_to_int32_expected(bits_of(values[offset + i]), mode, scale,
                                                                       path != PATH_GENERIC));
                    }
                }
            }
        }
    });
}

// Scales far outside the float range: a step count of 2^31 would stall for
// seconds, and a factor stepped to 0 or infinity would turn zero and infinite
// sources into NaNs. Every path gives the exact product's result at once.
TEST(FloatToInt, HugeScalesGiveTheExactProductsResult) {
    // 150 and -128 are the first scales whose factor no float can hold. The product may still be
    // an ordinary number: the smallest denormal 2^-149 at scale -150 is exactly 2, so clamping the
    // factor to the float range would give a wrong result.
    const int scales[] = {INT32_MAX, INT32_MIN, INT32_MIN + 1, 1 << 30, -(1 << 30), 20000, -20000, 1075, -1100,
                          601, -601, 200, -200, 150, -128, 160, -150};
    const float inf = std::numeric_limits<float>::infinity();
    const float sources[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.5f, FLT_MAX, -FLT_MAX, float_of(1), float_of(0x80000001u),
                             inf, -inf, 3.0e-30f, -7.5e12f, float_of(0x7fc00000u), float_of(0xffc00000u)};
    test::X87ControlScope x87;
    test::for_each_path([&](int path) {
        for (int scale : scales) {
            for (int mode : kModes) {
                std::vector<int32_t> dst(std::size(sources));
                ASSERT_EQ(convert(path, sources, dst.data(), int(dst.size()), mode, scale), STATUS_OK);
                for (size_t i = 0; i < dst.size(); ++i) {
                    EXPECT_EQ(dst[i], float_to_int32_expected(bits_of(sources[i]), mode, scale, path != PATH_GENERIC))
                        << "scale " << scale << " mode " << mode << " source " << sources[i];
                }
            }
        }
        // 2^128 becomes infinity as a float, and infinity times zero is a NaN; the exact product
        // is 0. The next line is the mirror case, where a factor of 0 would turn an infinite
        // source into a NaN.
        EXPECT_EQ(convert_one(path, 0.0f, ROUND_HALF_AWAY, -128), 0);
        EXPECT_EQ(convert_one(path, inf, ROUND_TOWARD_ZERO, 200), INT32_MAX);
        EXPECT_EQ(convert_one(path, 1.0f, ROUND_NEAREST_EVEN, -200), INT32_MAX);
        EXPECT_EQ(convert_one(path, -1.0f, ROUND_HALF_AWAY, INT32_MIN), INT32_MIN);
        EXPECT_EQ(convert_one(path, FLT_MAX, ROUND_HALF_AWAY, INT32_MAX), 0);
    });
}

// The source at scale 1 includes an inexact result, 0.75, and a NaN. SSE conversions of these
// would set MXCSR flags, so an unchanged register also shows that no such instruction ran.
TEST(FloatToInt, GenericPathKeepsX87ControlAndNeverTouchesMxcsr) {
    const float src[] = {1.5f, -2.5f, float_of(0x7fc00000u), 3e9f};
    // The control words differ in precision (53 or 64 bits) and in rounding (nearest, toward zero,
    // down), so restoring a fixed default instead of the caller's word would fail.
    for (uint16_t cw : {uint16_t(0x027F), uint16_t(0x037F), uint16_t(0x0E7F), uint16_t(0x067F)}) {
        test::X87ControlScope x87(cw);
        test::MxcsrScope csr(test::kMxcsrRoundUp | test::kMxcsrDaz);
        for (int mode : {0, 1, 2}) {
            int32_t dst[4];
            ASSERT_EQ(convert(PATH_GENERIC, src, dst, 4, mode, 1), STATUS_OK);
            EXPECT_EQ(test::read_x87_control(), cw);
            EXPECT_EQ(test::read_mxcsr(), test::kMxcsrRoundUp | test::kMxcsrDaz);
        }
    }
}

// What the caller finds in MXCSR after a SIMD call: its own value with DAZ
// cleared when the rounding was switched, or when the call raised the
// invalid flag the caller did not have; otherwise its own value plus the
// flags the loop raised.
TEST(FloatToInt, MxcsrAfterEachSimdCall) {
    // Nine elements leave one over after groups of four or eight. Several have fractions, so the
    // precision flag is raised even when one element is replaced by a NaN.
    const float fractions[] = {1.25f, -2.5f, 3.75f, 4.0f, -5.5f, 6.0f, 7.125f, 8.5f, 9.0f};
    std::vector<float> with_nan(std::begin(fractions), std::end(fractions));
    with_nan[4] = float_of(0x7fc00000u);
    const std::vector<float> exact_ints = {1.0f, -2.0f, 3.0f, 4.0f, 5.0f};
    // Holds the MXCSR value at entry and the one required on return. The data pointer refers to
    // vectors local to this test, which must outlive the table.
    struct Case {
        const char* what;
        uint32_t entry;
        int mode;
        const std::vector<float>* data;
        uint32_t after;
    };
    const std::vector<float> plain(std::begin(fractions), std::end(fractions));
    const uint32_t nearest_daz = test::kMxcsrDefault | test::kMxcsrDaz;
    const uint32_t zero_daz = test::kMxcsrRoundZero | test::kMxcsrDaz;
    const uint32_t up_daz_flags = test::kMxcsrRoundUp | test::kMxcsrDaz | kPrecision;
    // Half away works under toward-zero rounding, so it switches from nearest but not from toward
    // zero. On a switch the loop's own flags are dropped: the first case returns without the
    // precision flag although its values are inexact. In the NaN case with invalid already set,
    // nothing new is detected, so DAZ stays and precision is added.
    const Case cases[] = {
        {"switch to nearest", zero_daz, ROUND_NEAREST_EVEN, &plain, test::kMxcsrRoundZero},
        {"switch to nearest, flags kept", up_daz_flags, ROUND_NEAREST_EVEN, &with_nan, up_daz_flags & ~test::kMxcsrDaz},
        {"truncate, no switch", nearest_daz, ROUND_TOWARD_ZERO, &plain, nearest_daz | kPrecision},
        {"truncate exact integers", nearest_daz, ROUND_TOWARD_ZERO, &exact_ints, nearest_daz},
        {"truncate meets a NaN", nearest_daz, ROUND_TOWARD_ZERO, &with_nan, test::kMxcsrDefault},
        {"truncate, NaN, invalid already set", nearest_daz | kInvalid, ROUND_TOWARD_ZERO, &with_nan,
         nearest_daz | kInvalid | kPrecision},
        {"nearest already, no switch", nearest_daz, ROUND_NEAREST_EVEN, &plain, nearest_daz | kPrecision},
        {"nearest already, NaN", nearest_daz, ROUND_NEAREST_EVEN, &with_nan, test::kMxcsrDefault},
        {"half away switches to toward zero", nearest_daz, ROUND_HALF_AWAY, &plain, test::kMxcsrDefault},
        {"half away, toward zero already", zero_daz, ROUND_HALF_AWAY, &plain, zero_daz | kPrecision},
        {"half away, toward zero already, NaN", zero_daz, ROUND_HALF_AWAY, &with_nan, test::kMxcsrRoundZero},
    };
    test::for_each_simd_path([&](int path) {
        for (const Case& c : cases) {
            std::vector<int32_t> dst(c.data->size());
            uint32_t after;
            {
                // MXCSR is read before the scope ends, because leaving it puts the earlier value
                // back. The comparison then runs outside, under the test's normal settings.
                test::MxcsrScope csr(c.entry);
                ASSERT_EQ(convert(path, c.data->data(), dst.data(), int(dst.size()), c.mode, 0), STATUS_OK);
                after = test::read_mxcsr();
            }
            EXPECT_EQ(after, c.after) << c.what;
        }
    });
}

// DAZ stays in force for a loop that keeps the caller's rounding, and is
// cleared for one that switches it.
TEST(FloatToInt, DenormalsAreZeroOnlyWithoutASwitch) {
    const float tiny = std::ldexp(1.0f, -127);  // a denormal; times 2^127 it is 1
    test::for_each_simd_path([&](int path) {
        {
            // The caller already rounds to nearest, so nothing is switched and DAZ makes the
            // source read as zero before the multiplication.
            test::MxcsrScope csr(test::kMxcsrDefault | test::kMxcsrDaz);
            EXPECT_EQ(convert_one(path, tiny, ROUND_NEAREST_EVEN, -127), 0);
        }
        {
            // Going from toward zero to nearest is a switch, which clears DAZ, so 2^-127 times
            // 2^127 gives 1.
            test::MxcsrScope csr(test::kMxcsrRoundZero | test::kMxcsrDaz);
            EXPECT_EQ(convert_one(path, tiny, ROUND_NEAREST_EVEN, -127), 1);
        }
        {
            // Without DAZ and without a switch the result is also 1, which ties the 0 above to DAZ
            // alone.
            test::MxcsrScope csr(test::kMxcsrDefault);
            EXPECT_EQ(convert_one(path, tiny, ROUND_NEAREST_EVEN, -127), 1);
        }
    });
}

// The rounding control of the caller does not change the mode's result.
TEST(FloatToInt, ModesIgnoreTheCallersRounding) {
    // 8388607.5 is 2^23 - 0.5, the largest float with a fraction. Truncation gives 8388607 and the
    // other two modes 8388608, so a leaked caller rounding would show here.
    const float values[] = {2.5f, -2.5f, 0.5f, -0.5f, 1.75f, -1.75f, float_of(0x3effffffu), 8388607.5f};
    test::for_each_path([&](int path) {
        for (const test::Rounding& r : test::kRoundings) {
            for (int mode : {0, 1, 2}) {
                int32_t dst[8];
                {
                    // The scope closes before the comparison, so the reference and the test
                    // framework do not run under the altered rounding.
                    test::RoundingScope scope(r);
                    ASSERT_EQ(convert(path, values, dst, 8, mode, 0), STATUS_OK);
                }
                for (int i = 0; i < 8; ++i)
                    EXPECT_EQ(dst[i], float_to_int32_expected(bits_of(values[i]), mode, 0, path != PATH_GENERIC))
                        << r.name << " mode " << mode << " value " << values[i];
            }
        }
    });
}

// The shared pieces themselves.
TEST(FloatToIntPieces, ScaleFactorIsTheSteppedPowerOfTwo) {
    const float inf = std::numeric_limits<float>::infinity();
    // Comparing bits and not floats separates the smallest denormal from zero and gives exact
    // failure values.
    auto lane0 = [](int scale) { return bits_of(_mm_cvtss_f32(sse2::pow2_scale_factor(scale))); };
    // Over this range 2^-s is exactly representable, from 2^127 down to 2^-149, so ldexp gives an
    // exact reference without rounding.
    for (int s = -127; s <= 149; ++s) {
        if (s == 0) continue;
        EXPECT_EQ(lane0(s), bits_of(std::ldexp(1.0f, -s))) << s;
    }
    const __m128 v = sse2::pow2_scale_factor(3);
    alignas(16) float lanes[4];
    _mm_store_ps(lanes, v);
    for (float f : lanes) EXPECT_EQ(f, 0.125f);
    // Past the range the result depends on MXCSR. Under nearest rounding 2^128 overflows to
    // infinity, and 2^-150 is a tie between 0 and the smallest denormal that goes to 0. The blocks
    // below change the rounding and get other end values.
    EXPECT_EQ(lane0(-128), bits_of(inf));
    EXPECT_EQ(lane0(INT32_MIN), bits_of(inf));
    EXPECT_EQ(lane0(150), 0u);
    EXPECT_EQ(lane0(INT32_MAX), 0u);
    {
        test::MxcsrScope up(test::kMxcsrRoundUp);
        EXPECT_EQ(lane0(INT32_MAX), 1u);  // the smallest denormal stays
    }
    {
        test::MxcsrScope zero(test::kMxcsrRoundZero);
        EXPECT_EQ(lane0(INT32_MIN), 0x7f7fffffu);  // overflow toward zero stays at FLT_MAX
    }
    {
        // Flush to zero turns the denormal factor 2^-127 into 0, while 2^-126, the smallest normal
        // float, survives.
        test::MxcsrScope flush(test::kMxcsrDefault | test::kMxcsrFtz);
        EXPECT_EQ(lane0(127), 0u);
        EXPECT_EQ(lane0(126), 0x00800000u);
    }
}

// With double sources only two lanes carry a decision: they control the two low integers, and the
// two high ones must pass through unchanged.
TEST(FloatToIntPieces, NanToZeroPassReadsDoubleSources) {
    struct Case {
        uint64_t bits;
        bool nan;
    };
    // A double is a NaN when its exponent bits are all ones and its mantissa is not zero.
    // 0x7ff0000000000001 has its mantissa bit in the low half and 0xfff0000100000000 in the high
    // half, so looking at one 32-bit half alone would take one of them for an infinity.
    const Case cases[] = {
        {0x7ff0000000000000ull, false}, {0xfff0000000000000ull, false}, {0x7ff0000000000001ull, true},
        {0xfff0000100000000ull, true},  {0x7ff8000000000000ull, true},  {0x7fefffffffffffffull, false},
        {0x0000000000000001ull, false}, {0x8000000000000000ull, false}, {0xffffffffffffffffull, true},
    };
    // Pairing the cases both ways puts a NaN beside a non-NaN in either lane, which catches a mask
    // that leaks across.
    for (const Case& a : cases) {
        for (const Case& b : cases) {
            // _mm_set_epi64x takes the high element first, so a lands in lane 0 and b in lane 1.
            const __m128d src = _mm_castsi128_pd(_mm_set_epi64x(int64_t(b.bits), int64_t(a.bits)));
            alignas(16) int32_t out[4];
            _mm_store_si128(reinterpret_cast<__m128i*>(out), nan_to_zero_pass(_mm_set1_epi32(-7), src));
            EXPECT_EQ(out[0], a.nan ? 0 : -7) << std::hex << a.bits;
            EXPECT_EQ(out[1], b.nan ? 0 : -7) << std::hex << b.bits;
            EXPECT_EQ(out[2], -7);
            EXPECT_EQ(out[3], -7);
        }
    }
    // Float sources decide all four lanes. Positive infinity keeps its 9, while a signalling, a
    // quiet and an all-ones NaN give 0.
    const __m128 f = _mm_castsi128_ps(_mm_setr_epi32(0x7f800000, int32_t(0xff800001u), 0x7fc00000, -1));
    alignas(16) int32_t out[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(out), nan_to_zero_pass(_mm_set1_epi32(9), f));
    EXPECT_EQ(out[0], 9);
    EXPECT_EQ(out[1], 0);
    EXPECT_EQ(out[2], 0);
    EXPECT_EQ(out[3], 0);
}

}  // namespace
}  // namespace zel32
