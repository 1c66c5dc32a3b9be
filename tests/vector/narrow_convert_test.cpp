/*
 * Checks narrowing conversions on the SIMD paths that for_each_simd_path supplies: float to 8 and
 * 16-bit integers, double to int32, and int64 to int32 by a rounding shift. Source values travel
 * as raw bit patterns in uint64_t, are packed into source elements, run through a kernel, often
 * under a chosen MXCSR, and come back widened to int64_t. Hand-written tables check both the
 * kernels and the bit references narrow_expected and shift_expected; the dense, placement and
 * in-place tests then lean on those references alone. The floating-point kernels are judged on the
 * MXCSR they leave behind as well as on their results.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "convert_test_support.h"
#include "narrow_reference.h"
#include "support/guarded.h"
#include "support/paths.h"

namespace zel32 {
namespace {

using test::bits_of;
using test::Caller;
using test::Conversion;
using test::double_of;
using test::float_of;
using test::kConversions;
using test::Mode;
using test::narrow_expected;
using test::Target;

// Sticky exception flags of MXCSR: bit 0 is invalid operation, bit 5 is precision, raised when a
// result is inexact.
constexpr uint32_t kInvalid = 0x0001, kPrecision = 0x0020;
// The four rounding constants are whole register values and serve as entry values by themselves;
// kDaz and kFtz are single settings to be or-ed onto one of them.
constexpr uint32_t kNearest = test::kMxcsrDefault, kTowardZero = test::kMxcsrRoundZero, kUp = test::kMxcsrRoundUp,
                   kDown = test::kMxcsrRoundDown, kDaz = test::kMxcsrDaz, kFtz = test::kMxcsrFtz;
constexpr double kInf = std::numeric_limits<double>::infinity();

// NaNs of either sign, quiet and signalling, as floats and as doubles.
const uint32_t kFloatNans[] = {0x7fc00000u, 0xffc00000u, 0x7f800001u, 0xff812345u, 0x7fffffffu};
// The last two carry their payload in one half only: 0xfff0000100000000 has a zero low half, and
// 0x7ff0000080000000 has an upper half that reads like infinity. A NaN test that looks at just 32
// bits of a lane misses one of them.
const uint64_t kDoubleNans[] = {0x7ff8000000000000ull, 0xfff8000000000000ull, 0x7ff0000000000001ull,
                                0xfff0000100000000ull, 0x7ff0000080000000ull};

std::string describe(Conversion c) { return std::string(test::target_name(c.target)) + " " + test::mode_name(c.mode); }

// The source bits of a value for the conversion's source type.
uint64_t source_bits(Target t, double v) { return t == Target::int32 ? bits_of(v) : bits_of(float(v)); }

// Packs patterns into the contiguous array a kernel reads. A float pattern sits in the low 32 bits
// of its uint64_t, so the element size decides whether four or eight bytes of each entry are used.
std::vector<unsigned char> source_bytes(Target t, const std::vector<uint64_t>& bits) {
    const size_t in = test::in_size(t);
    std::vector<unsigned char> bytes(bits.size() * in);
    for (size_t i = 0; i < bits.size(); ++i) {
        if (in == 4) {
            // Narrowing by value first picks the low half whatever the byte order; copying four
            // bytes straight out of the uint64_t would depend on it.
            const uint32_t b = uint32_t(bits[i]);
            std::memcpy(&bytes[4 * i], &b, 4);
        } else {
            std::memcpy(&bytes[8 * i], &bits[i], 8);
        }
    }
    return bytes;
}

// Results are widened to int64_t so that one type holds signed and unsigned targets alike: 65535
// from uint16 and INT32_MIN both fit without changing value.
struct Outcome {
    std::vector<int64_t> results;
    uint32_t mxcsr_after;
};

// One call over all of bits at byte offsets of src and dst from a 64-byte
// boundary, with MXCSR set to entry for the call; nothing outside the
// destination's range may change.
Outcome convert(int path, Conversion c, const std::vector<uint64_t>& bits, int scale, uint32_t entry = kNearest,
                size_t src_offset = 0, size_t dst_offset = 0) {
    // The source is built before MXCSR is changed, so the test's own work does not run under the
    // rounding or flags being tested.
    const std::vector<unsigned char> in = source_bytes(c.target, bits);
    const size_t out_bytes = bits.size() * test::out_size(c.target);
    // The 64 bytes added to each area leave room behind the elements, where a write past the end
    // lands and is seen by untouched_outside.
    test::Area src(in.size() + src_offset + 64), dst(out_bytes + dst_offset + 64);
    std::memcpy(src.at(src_offset), in.data(), in.size());
    Outcome o;
    {
        // The scope holds only the kernel call and the read of MXCSR. The read must stay inside
        // it: after the closing brace the register no longer belongs to the call being tested.
        test::MxcsrScope csr(entry);
        test::run_narrow(path, c, src.at(src_offset), dst.at(dst_offset), int(bits.size()), scale);
        o.mxcsr_after = test::read_mxcsr();
    }
    EXPECT_TRUE(dst.untouched_outside(dst_offset, out_bytes)) << describe(c);
    EXPECT_TRUE(src.untouched_outside(src_offset, in.size())) << describe(c);
    // Bytes are compared, not numbers: a NaN is unequal to itself and -0.0 equals 0.0, so a
    // numeric comparison would report false changes and miss real ones.
    EXPECT_EQ(0, std::memcmp(src.at(src_offset), in.data(), in.size())) << "source changed";
    for (size_t i = 0; i < bits.size(); ++i) o.results.push_back(test::result_at(c.target, dst.at(dst_offset), i));
    return o;
}

// A count of one, at offset 0 in both arrays. It goes through convert, so the checks for stray
// writes and for an unchanged source apply here too.
int64_t convert_one(int path, Conversion c, uint64_t bits, int scale, uint32_t entry = kNearest) {
    return convert(path, c, {bits}, scale, entry).results[0];
}

// Every value alone, and all of them in one call (through the blocks) at
// a few placements, give want; and the bit reference agrees with want.
void expect_conversions(int path, Conversion c, const std::vector<uint64_t>& bits, const std::vector<int64_t>& want,
                        int scale = 0, uint32_t entry = kNearest) {
    SCOPED_TRACE(describe(c) + " scale " + std::to_string(scale));
    // bits and want run in parallel and must have the same length; want is indexed without a
    // check.
    for (size_t i = 0; i < bits.size(); ++i) {
        EXPECT_EQ(convert_one(path, c, bits[i], scale, entry), want[i]) << "bits " << std::hex << bits[i];
        // The reference gets the same entry MXCSR as the kernel, since rounding, DAZ and FZ can
        // change the right answer. Tying it to hand-written values here is what lets the later
        // tests use it as their only measure.
        EXPECT_EQ(narrow_expected(c, bits[i], scale, Caller{entry}), want[i]) << "reference, bits " << std::hex << bits[i];
    }
    std::vector<uint64_t> many;
    std::vector<int64_t> many_want;
    // Repeating the list moves a value to other lanes unless the list length is a multiple of the
    // block size. The signed table has 20 values and 5 NaNs, so its first value stands at elements
    // 0, 25 and 50, which are lanes 0, 1 and 2 of a block of four.
    for (int round = 0; round < 3; ++round) {
        many.insert(many.end(), bits.begin(), bits.end());
        many_want.insert(many_want.end(), want.begin(), want.end());
    }
    // Source offsets 4 and 12 are aligned for floats but not for doubles. Destination offset 1
    // misaligns the 16 and 32-bit targets, and 2 and 6 misalign int32.
    for (auto [so, d] : {std::pair<size_t, size_t>{0, 0}, {4, 2}, {8, 1}, {12, 6}}) {
        const Outcome o = convert(path, c, many, scale, entry, so, d);
        for (size_t i = 0; i < many.size(); ++i)
            EXPECT_EQ(o.results[i], many_want[i]) << "element " << i << " src+" << so << " dst+" << d;
    }
}

// One row of chosen values and, for each target of its table, the
// results of truncation, nearest even and half away.
struct Row {
    // Values share a row when they give the same results in each column.
    std::vector<double> values;
    // Three entries for each target, in the order of the targets list, so the length must be 3 *
    // targets.size().
    std::vector<int64_t> results;
};

// The rows of a table over its targets, then NaNs of both signs, quiet and
// signalling: 0 when truncating or nearest, nan_half_away[t] half away.
void expect_rows(int path, const std::vector<Target>& targets, const std::vector<Row>& rows,
                 const std::vector<uint64_t>& nans, const std::vector<int64_t>& nan_half_away) {
    for (size_t t = 0; t < targets.size(); ++t) {
        for (Mode m : {Mode::truncate, Mode::nearest, Mode::half_away}) {
            std::vector<uint64_t> bits;
            std::vector<int64_t> want;
            for (const Row& r : rows) {
                for (double v : r.values) {
                    bits.push_back(source_bits(targets[t], v));
                    // The index relies on the Mode values being 0, 1 and 2 in the order truncate,
                    // nearest, half_away. For the second target, half away reads results[3 * 1 +
                    // 2], the sixth column.
                    want.push_back(r.results[3 * t + size_t(m)]);
                }
            }
            for (uint64_t n : nans) {
                bits.push_back(n);
                // Half away has its own NaN result per target, so nan_half_away needs one entry
                // for each target, in the same order.
                want.push_back(m == Mode::half_away ? nan_half_away[t] : 0);
            }
            expect_conversions(path, Conversion{targets[t], m}, bits, want);
        }
    }
}

// The float patterns are widened to uint64_t because the helpers take source bits of either width
// in that one type.
const std::vector<uint64_t> kFloatNanList(std::begin(kFloatNans), std::end(kFloatNans));
// This value catches rounding done by adding 0.5: the exact sum is 1 - 2^-25, halfway between two
// floats, and round to even makes it 1.0. The tables want 0.
const double kJustBelowHalf = double(float_of(0x3effffffu));  // the largest float below one half

//                                          int8 TZ NE HA, int16 TZ NE HA
TEST(NarrowConvert, SignedTargetsTable) {
    // The rows step through each bound by halves. -127.5 truncates to -127 but goes to -128 in the
    // other two forms, while 127.5 would round to 128 and int8 holds it at 127. The values of 3e9
    // lie outside int32 as well, where the x86 conversion instructions give INT32_MIN for either
    // sign, so a missing clamp on the positive side shows up as a negative result.
    const std::vector<Row> rows = {
        {{-kInf, -3e9, -32768.5}, {-128, -128, -128, -32768, -32768, -32768}},
        {{-129.0}, {-128, -128, -128, -129, -129, -129}},
        {{-128.5}, {-128, -128, -128, -128, -128, -129}},
        {{-127.5}, {-127, -128, -128, -127, -128, -128}},
        {{-1.5}, {-1, -2, -2, -1, -2, -2}},
        {{-0.5}, {0, 0, -1, 0, 0, -1}},
        {{-0.0, kJustBelowHalf}, {0, 0, 0, 0, 0, 0}},
        {{0.5}, {0, 0, 1, 0, 0, 1}},
        {{2.5}, {2, 2, 3, 2, 2, 3}},
        {{126.5}, {126, 126, 127, 126, 126, 127}},
        {{127.5}, {127, 127, 127, 127, 128, 128}},
        {{128.0}, {127, 127, 127, 128, 128, 128}},
        {{32766.5}, {127, 127, 127, 32766, 32766, 32767}},
        {{32767.5, 32768.0, 3e9, kInf}, {127, 127, 127, 32767, 32767, 32767}},
    };
    test::for_each_simd_path([&](int path) {
        // Half away sends a NaN to the upper bound of both signed targets.
        expect_rows(path, {Target::int8, Target::int16}, rows, kFloatNanList, {127, 32767});
    });
}

//                                          uint8 TZ NE HA, uint16 TZ NE HA
TEST(NarrowConvert, UnsignedTargetsTable) {
    // Everything from -0.5 downwards is held at 0 in the three modes, even where half away would
    // otherwise give -1. At the top, 255.5 rounds to 256, which is held at 255 for uint8 but is an
    // ordinary value for uint16.
    const std::vector<Row> rows = {
        {{-kInf, -3e9, -1.5, -0.5, -0.0}, {0, 0, 0, 0, 0, 0}},
        {{kJustBelowHalf}, {0, 0, 0, 0, 0, 0}},
        {{0.5}, {0, 0, 1, 0, 0, 1}},
        {{2.5}, {2, 2, 3, 2, 2, 3}},
        {{254.5}, {254, 254, 255, 254, 254, 255}},
        {{255.5}, {255, 255, 255, 255, 256, 256}},
        {{256.0}, {255, 255, 255, 256, 256, 256}},
        {{65534.5}, {255, 255, 255, 65534, 65534, 65535}},
        {{65535.5, 65536.0, 3e9, kInf}, {255, 255, 255, 65535, 65535, 65535}},
    };
    test::for_each_simd_path([&](int path) {
        // The two unsigned targets differ for a NaN in half away: uint8 gives its upper bound,
        // uint16 gives 0. Code that derives the expected value has to treat uint16 apart, as
        // DenormalsAreZeroAndFlushToZero does.
        expect_rows(path, {Target::uint8, Target::uint16}, rows, kFloatNanList, {255, 0});
    });
}

//                                          TZ NE HA
TEST(NarrowConvert, DoubleToInt32Table) {
    // Doubles hold halves exactly at the int32 bounds, so ties can be tested there. -2147483647.5
    // truncates to -2147483647 but rounds to INT32_MIN in the other forms, and 2147483647.5 would
    // round to 2147483648 and is clamped.
    const std::vector<Row> rows = {
        {{-kInf, -3e9, -2147483649.0, -2147483648.5}, {INT32_MIN, INT32_MIN, INT32_MIN}},
        {{-2147483647.5}, {-2147483647, INT32_MIN, INT32_MIN}},
        {{-0.5}, {0, 0, -1}},
        {{0.5}, {0, 0, 1}},
        {{2.5}, {2, 2, 3}},
        {{2147483646.5}, {2147483646, 2147483646, INT32_MAX}},
        {{2147483647.5, 2147483648.0, kInf}, {INT32_MAX, INT32_MAX, INT32_MAX}},
        // Just below one half: 0 in every form, also where adding 0.5 alone
        // would round the sum up to 1.
        {{0.49999999999999994, -0.49999999999999994}, {0, 0, 0}},
        {{1.4999999999999998}, {1, 1, 1}},
    };
    test::for_each_simd_path([&](int path) {
        // Here the upper bound is the half away result for a NaN, as for the signed float targets.
        expect_rows(path, {Target::int32}, rows, std::vector<uint64_t>(std::begin(kDoubleNans), std::end(kDoubleNans)),
                    {INT32_MAX});
    });
}

// The source is multiplied by 2^-scale before rounding, so a positive scale divides. 5.0 lands on
// a tie, which separates half away from the other two modes. 128 is one more than int8 can hold
// and fits the other targets, which shows that the clamp acts on the scaled value.
TEST(NarrowConvert, ScaledValues) {
    test::for_each_simd_path([](int path) {
        for (Conversion c : kConversions) {
            // scale 1 halves 5.0 to 2.5 first.
            EXPECT_EQ(convert_one(path, c, source_bits(c.target, 5.0), 1), c.mode == Mode::half_away ? 3 : 2)
                << describe(c);
            // scale -8 turns 0.5 into 128.
            EXPECT_EQ(convert_one(path, c, source_bits(c.target, 0.5), -8), c.target == Target::int8 ? 127 : 128)
                << describe(c);
        }
    });
}

// The half-away forms add under the caller's rounding: toward zero sends
// the float forms' halves toward zero; the double form stays exact. The
// nearest forms round to nearest even whatever the caller's rounding, and
// hand it back with DAZ cleared.
TEST(NarrowConvert, CallersRoundingTowardZero) {
    test::for_each_simd_path([](int path) {
        for (Target t : {Target::int8, Target::int16, Target::uint8, Target::uint16, Target::int32}) {
            const Conversion ha{t, Mode::half_away};
            const bool is_signed = t == Target::int8 || t == Target::int16;
            // Under toward zero a tie of 0.5 gives 0 in the float forms, where round to nearest
            // gives 1; the double form still gives 1.
            const int64_t half = t == Target::int32 ? 1 : 0;
            // -2.5 becomes -3 for int32 and -2 for the signed float targets; the unsigned ones
            // clamp it to 0.
            const int64_t minus_two_and_half = t == Target::int32 ? -3 : is_signed ? -2 : 0;
            EXPECT_EQ(convert_one(path, ha, source_bits(t, 0.5), 0, kTowardZero), half) << describe(ha);
            EXPECT_EQ(convert_one(path, ha, source_bits(t, -2.5), 0, kTowardZero), minus_two_and_half) << describe(ha);
            // 2.75 is not a tie, so it still rounds up to 3 with toward zero in force.
            EXPECT_EQ(convert_one(path, ha, source_bits(t, 2.75), 0, kTowardZero), 3) << describe(ha);
            const Conversion ne{t, Mode::nearest};
            // Truncation would give 2, 3 and 1, so the second and third elements prove that the
            // caller's rounding was not used. DAZ is set on entry so that its clearing can be
            // seen.
            const Outcome o = convert(path, ne, {source_bits(t, 2.5), source_bits(t, 3.5), source_bits(t, 1.75)}, 0,
                                      kTowardZero | kDaz);
            EXPECT_EQ(o.results, (std::vector<int64_t>{2, 4, 2})) << describe(ne);
            // The comparison is exact: 1.75 is inexact, yet no precision flag may reach the caller
            // after a switch of rounding.
            EXPECT_EQ(o.mxcsr_after, kTowardZero) << describe(ne);
        }
    });
}

// A NaN alone, and inside a longer misaligned call, gives 0 in the
// truncating and nearest forms of every target; its neighbours convert
// normally.
TEST(NarrowConvert, NanAnywhereGivesZeroWhenTruncatingOrNearest) {
    test::for_each_simd_path([](int path) {
        for (Conversion c : kConversions) {
            // Half away is left out because there a NaN does not give 0 for most targets; the
            // tables cover it.
            if (c.mode == Mode::half_away) continue;
            SCOPED_TRACE(describe(c));
            const bool is_double = c.target == Target::int32;
            EXPECT_EQ(convert_one(path, c, is_double ? kDoubleNans[0] : kFloatNans[0], 0), 0);
            // A middle, the first and the last element of 20. The index modulo 5 also picks the
            // NaN: 13 and 19 select entries 3 and 4, which for doubles are the two with a payload
            // in one half only.
            for (size_t at : {size_t(13), size_t(0), size_t(19)}) {
                // 7.25 gives 7 both truncated and rounded to nearest, so one expected value serves
                // both modes.
                std::vector<uint64_t> bits(20, source_bits(c.target, 7.25));
                bits[at] = is_double ? kDoubleNans[at % 5] : kFloatNans[at % 5];
                // Offset 1 misaligns even float elements, and so % 2 then puts the destination at
                // an odd address too; the other two offsets keep it at 0.
                for (size_t so : {size_t(4), size_t(1), size_t(8)}) {
                    const Outcome o = convert(path, c, bits, 0, kNearest, so, so % 2);
                    for (size_t i = 0; i < bits.size(); ++i) EXPECT_EQ(o.results[i], i == at ? 0 : 7) << i;
                }
            }
        }
    });
}

// What the caller finds in MXCSR afterwards: its own value with DAZ cleared
// where the rounding was switched or where the call raised the invalid flag
// that the caller did not have; otherwise its own value plus the flags the
// loop raised.
TEST(NarrowConvert, MxcsrAfterEachCall) {
    enum Data { fractions, integers, with_nan, out_of_range };
    // Builds the source for one kind of data. The kinds differ in the flags they raise: fractions
    // are inexact and raise precision, the whole numbers raise nothing, and the NaN is put among
    // fractions so that both causes meet in one call.
    auto data = [](Target t, Data d) {
        std::vector<double> v = {1.25, 2.5, 3.75, 4.0, 5.5, 6.0, 7.125, 8.5, 9.0, 10.25, 11.5};
        if (d == integers) v = {1.0, 2.0, 3.0, 4.0, 5.0, 0.0, 6.0, 7.0, 8.0};
        // These indices need the list of 11 values; the integers list has only 9 and is never used
        // together with this branch.
        if (d == out_of_range) v[5] = -3e9, v[9] = 3e9;  // outside int32: one for each clamp side
        std::vector<uint64_t> bits;
        for (double x : v) bits.push_back(source_bits(t, x));
        if (d == with_nan) bits[4] = t == Target::int32 ? kDoubleNans[0] : kFloatNans[0];
        return bits;
    };
    // The after field is the whole expected register, flags included, not just the bits that
    // changed.
    struct Case {
        const char* what;
        Mode mode;
        uint32_t entry;
        Data data;
        uint32_t after;
    };
    // Two outcomes alternate here. If the loop runs to its end under the caller's MXCSR, fractions
    // add kPrecision and DAZ stays. If the rounding was switched or a new invalid flag appeared,
    // the entry value comes back without DAZ and without new flags. With kInvalid set on entry, a
    // NaN cannot be noticed through that flag, so DAZ survives and kPrecision is added.
    const Case cases[] = {
        {"nearest switches from toward zero", Mode::nearest, kTowardZero | kDaz, fractions, kTowardZero},
        {"nearest switches, FZ and flags kept", Mode::nearest, kUp | kDaz | kFtz | kPrecision, with_nan,
         kUp | kFtz | kPrecision},
        {"nearest, no switch", Mode::nearest, kNearest | kDaz, fractions, kNearest | kDaz | kPrecision},
        {"nearest, no switch, NaN", Mode::nearest, kNearest | kDaz, with_nan, kNearest},
        {"truncate keeps the caller's rounding", Mode::truncate, kUp | kDaz, fractions, kUp | kDaz | kPrecision},
        {"truncate exact integers", Mode::truncate, kNearest | kDaz, integers, kNearest | kDaz},
        {"truncate meets a NaN", Mode::truncate, kNearest | kDaz, with_nan, kNearest},
        {"truncate, out of range", Mode::truncate, kDown | kDaz, out_of_range, kDown},
        {"truncate, NaN, invalid already set", Mode::truncate, kNearest | kDaz | kInvalid, with_nan,
         kNearest | kDaz | kInvalid | kPrecision},
        {"half away never switches", Mode::half_away, kNearest | kDaz, fractions, kNearest | kDaz | kPrecision},
        {"half away under toward zero", Mode::half_away, kTowardZero | kDaz | kFtz, fractions,
         kTowardZero | kDaz | kFtz | kPrecision},
        {"half away meets a NaN", Mode::half_away, kUp | kDaz, with_nan, kUp},
        {"half away, out of range", Mode::half_away, kNearest | kDaz, out_of_range, kNearest},
        {"half away, NaN, invalid already set", Mode::half_away, kDown | kDaz | kInvalid, with_nan,
         kDown | kDaz | kInvalid | kPrecision},
    };
    test::for_each_simd_path([&](int path) {
        for (const Case& k : cases) {
            for (Target t : {Target::int8, Target::uint8, Target::int16, Target::uint16, Target::int32}) {
                const Conversion c{t, k.mode};
                const std::vector<uint64_t> bits = data(t, k.data);
                // Source offset 4 keeps floats aligned to their own size while starting off a
                // 16-byte boundary, and misaligns doubles.
                const Outcome o = convert(path, c, bits, 0, k.entry, 4, 0);
                EXPECT_EQ(o.mxcsr_after, k.after) << k.what << ", " << describe(c);
                // Results are checked along with the register, so a kernel cannot satisfy the
                // MXCSR rule at the price of wrong elements.
                for (size_t i = 0; i < bits.size(); ++i)
                    EXPECT_EQ(o.results[i], narrow_expected(c, bits[i], 0, Caller{k.entry})) << k.what << " " << i;
            }
        }
    });
}

// DAZ stays in force for a loop that keeps the caller's rounding; FZ or
// DAZ can flush the denormal factor of scales 127..149 (the double kernels
// widen it under the caller's DAZ), and then an infinity times 0 becomes a
// NaN that converts as the clamp bound.
TEST(NarrowConvert, DenormalsAreZeroAndFlushToZero) {
    struct Case {
        const char* what;
        Mode mode;
        uint32_t entry;
        double value;  // as float for the float kernels
        int scale;
        int64_t want;  // the int16 and double results; see below for the others
    };
    // As floats, 2^-127 is denormal and 2^127 is an ordinary value. The first tests DAZ on the
    // source, scaled by -127 to exactly 1; the second, at scale 127, needs the denormal factor
    // 2^-127 and also gives 1 unless that factor is flushed.
    const double tiny = std::ldexp(1.0, -127), huge = std::ldexp(1.0, 127);
    // At scale 140 the factor 2^-140 is denormal. Flushed to 0, it turns -infinity into a NaN
    // after the source was found not to be one, so even truncation gives 32767 instead of 0 or
    // -32768. FLT_MAX at scale 128 is 1 - 2^-24, which rounds to 1, or to 0 when the factor is
    // read as zero. That row clears DAZ through the switch and still gives 0, so the caller's DAZ
    // matters before the switch.
    const Case cases[] = {
        {"nearest keeps DAZ", Mode::nearest, kNearest | kDaz, tiny, -127, 0},
        {"nearest switches, DAZ cleared", Mode::nearest, kTowardZero | kDaz, tiny, -127, 1},
        {"nearest without DAZ", Mode::nearest, kNearest, tiny, -127, 1},
        {"truncate keeps DAZ", Mode::truncate, kNearest | kDaz, tiny, -127, 0},
        {"truncate without DAZ", Mode::truncate, kNearest, tiny, -127, 1},
        {"half away keeps DAZ", Mode::half_away, kNearest | kDaz, tiny, -127, 0},
        {"half away without DAZ", Mode::half_away, kNearest, tiny, -127, 1},
        {"factor 2^-127", Mode::truncate, kNearest, huge, 127, 1},
        {"FZ flushes the factor", Mode::truncate, kNearest | kFtz, huge, 127, 0},
        {"FZ flushes it for nearest too", Mode::nearest, kTowardZero | kFtz, huge, 127, 0},
        {"FZ, half away", Mode::half_away, kNearest | kFtz, huge, 127, 0},
        {"FZ, infinity times 0", Mode::truncate, kNearest | kFtz, -kInf, 140, 32767},
        {"FZ, infinity times 0, half away", Mode::half_away, kNearest | kFtz, -kInf, 140, 32767},
        {"no FZ, infinity", Mode::truncate, kNearest, -kInf, 140, -32768},
        {"DAZ reads the factor's last step as 0", Mode::nearest, kTowardZero | kDaz, double(FLT_MAX), 128, 0},
        {"without DAZ", Mode::nearest, kTowardZero, double(FLT_MAX), 128, 1},
    };
    test::for_each_simd_path([&](int path) {
        for (const Case& k : cases) {
            const Conversion c{Target::int16, k.mode};
            EXPECT_EQ(convert_one(path, c, bits_of(float(k.value)), k.scale, k.entry), k.want) << k.what;
            for (Target t : {Target::int8, Target::uint8, Target::uint16}) {
                const Conversion o{t, k.mode};
                int64_t want = k.want;
                // 32767 and -32768 act as marks for the clamp bounds and are translated for the
                // other targets; uint16 turns this NaN into 0. The remaining wants are 0 and 1,
                // which fit all targets unchanged.
                if (want == 32767) want = t == Target::uint16 ? 0 : test::highest(t);
                if (want == -32768) want = test::lowest(t);
                EXPECT_EQ(convert_one(path, o, bits_of(float(k.value)), k.scale, k.entry), want)
                    << k.what << ", " << describe(o);
            }
        }
        // The double kernels: a denormal double source under DAZ, and the
        // factor 2^-127 widened under the caller's DAZ or FZ.
        const double dtiny = std::ldexp(1.0, -1030);
        // 2^-1030 lies below the smallest normal double, 2^-1022, so DAZ reads it as 0; otherwise
        // scale -1030 brings it to exactly 1.
        for (Mode m : {Mode::truncate, Mode::nearest, Mode::half_away}) {
            const Conversion c{Target::int32, m};
            EXPECT_EQ(convert_one(path, c, bits_of(dtiny), -1030, kNearest | kDaz), 0) << describe(c);
            EXPECT_EQ(convert_one(path, c, bits_of(dtiny), -1030, kNearest), 1) << describe(c);
            EXPECT_EQ(convert_one(path, c, bits_of(huge), 127, kNearest), 1) << describe(c);
            // Both 2^127 and 2^-127 are normal as doubles. The result is 0 only because the factor
            // starts as a denormal float, so making the factor directly in double would change
            // this answer.
            EXPECT_EQ(convert_one(path, c, bits_of(huge), 127, kTowardZero | kDaz), 0) << describe(c);
            EXPECT_EQ(convert_one(path, c, bits_of(huge), 127, kTowardZero | kFtz), 0) << describe(c);
            // The factor is read as 0, the product is a NaN, and the result is the upper bound
            // although the source is -infinity.
            EXPECT_EQ(convert_one(path, c, bits_of(-kInf), 127, kNearest | kDaz), INT32_MAX) << describe(c);
        }
        // The counterpart of the DAZ check above: toward zero makes the nearest form switch, DAZ
        // is cleared, and the denormal source counts again.
        EXPECT_EQ(convert_one(path, {Target::int32, Mode::nearest}, bits_of(dtiny), -1030, kTowardZero | kDaz), 1);
    });
}

// Scales without a float factor: the product is formed exactly, so zeros
// stay 0, infinities saturate and denormal sources reach whole numbers.
TEST(NarrowConvert, HugeScalesGiveTheExactProductsResult) {
    // kHigh and kLow stand for the target's bounds.
    constexpr int64_t kHigh = INT64_MAX, kLow = INT64_MIN;
    // want is the result before it is fitted to a target; the two marks and negative numbers are
    // adjusted in the loop.
    struct Case {
        double value;
        int scale;
        int64_t want;
    };
    // The factor 2^-scale does not exist as a float from scale 150 upwards or from -128 downwards.
    // -3 * 2^-149 at scale -150 is -3 * 2 = -6, and FLT_MAX at 150 is about 2^-22, which gives 0.
    // INT32_MIN is included because its negation does not fit an int, so the scale cannot simply
    // be negated.
    const Case cases[] = {
        {0.0, -128, 0},
        {-0.0, INT32_MIN, 0},
        {0.0, INT32_MAX, 0},
        {kInf, 200, kHigh},
        {-kInf, 200, kLow},
        {-kInf, INT32_MAX, kLow},
        {kInf, -300, kHigh},
        {std::ldexp(1.0, -140), -140, 1},
        {std::ldexp(-3.0, -149), -150, -6},
        {std::ldexp(3.0, -149), -150, 6},
        {1.0, -128, kHigh},
        {-1.0, INT32_MIN, kLow},
        {double(FLT_MAX), 150, 0},
        {double(FLT_MAX), INT32_MAX, 0},
    };
    test::for_each_simd_path([&](int path) {
        for (const Case& k : cases) {
            for (Conversion c : kConversions) {
                // The comparison with lowest lets -6 stand for the unsigned targets too, where it
                // becomes 0. No such test is needed at the top, since the largest ordinary want is
                // 6.
                const int64_t want = k.want == kHigh                ? test::highest(c.target)
                                     : k.want == kLow || k.want < test::lowest(c.target) ? test::lowest(c.target)
                                                                                        : k.want;
                EXPECT_EQ(convert_one(path, c, source_bits(c.target, k.value), k.scale), want)
                    << describe(c) << " value " << k.value << " scale " << k.scale;
            }
        }
        // Doubles beyond one factor's reach.
        for (Mode m : {Mode::truncate, Mode::nearest, Mode::half_away}) {
            // 2^-1074 is the smallest denormal double, and bringing it to 1 takes 2^1074, more
            // than the largest double, so a single factor cannot do it. At scale -1200 the same
            // source becomes 2^126 and saturates.
            const Conversion c{Target::int32, m};
            EXPECT_EQ(convert_one(path, c, bits_of(std::ldexp(1.0, -1074)), -1074, kNearest), 1) << describe(c);
            EXPECT_EQ(convert_one(path, c, bits_of(std::ldexp(-5.0, -1074)), -1075, kNearest), -10) << describe(c);
            EXPECT_EQ(convert_one(path, c, bits_of(std::ldexp(1.0, 1000)), 990, kNearest), 1024) << describe(c);
            EXPECT_EQ(convert_one(path, c, bits_of(DBL_MAX), 1200, kNearest), 0) << describe(c);
            EXPECT_EQ(convert_one(path, c, bits_of(std::ldexp(1.0, -1074)), -1200, kNearest), INT32_MAX);
            EXPECT_EQ(convert_one(path, c, bits_of(std::ldexp(3.0, -1000)), -1000, kNearest), 3) << describe(c);
        }
    });
}

// Sources around every bound and half of each target, scaled across the
// float factor's range and beyond it, plus random patterns and specials,
// against the bit reference under several caller MXCSRs.
std::vector<uint64_t> dense_values(Target t, int scale, size_t random) {
    const bool is_double = t == Target::int32;
    // Besides the target bounds, the list holds the places where fractions end: 8388607.5 is the
    // largest float with a fractional part, 4503599627370495.5 the largest such double. 2147483520
    // is the largest float below 2^31.
    std::vector<double> centres = {0.0, 0.25, 0.5, 1.0, 1.5, 2.5, 126.5, 127.0, 127.5, 128.0, 128.5, 129.0,
                                   254.5, 255.0, 255.5, 256.0, 32766.5, 32767.0, 32767.5, 32768.0, 32768.5,
                                   32769.0, 65534.5, 65535.0, 65535.5, 65536.0, 8388607.5, 8388608.0,
                                   2147483520.0, 2147483647.0, 2147483647.5, 2147483648.0, 2147483648.5,
                                   2147483649.0, 4503599627370495.5};
    std::vector<uint64_t> out;
    const int ulps = is_double ? 6 : 10;
    for (double centre : centres) {
        for (double sign : {1.0, -1.0}) {
            // Multiplying by 2^scale undoes the conversion's own division, so the kernel rounds
            // next to the centre again. Limiting the exponent to 2000 loses nothing: for these
            // centres the result is already infinity or zero there.
            const double v = std::ldexp(sign * centre, scale < -2000 ? -2000 : scale > 2000 ? 2000 : scale);
            const uint64_t b = is_double ? bits_of(v) : bits_of(float(v));
            // Adding to the bit pattern steps through neighbouring representable values. Around
            // zero the step wraps to patterns such as 0xffffffff, and beyond infinity it runs into
            // NaNs; both are valid inputs, as the reference takes any pattern.
            for (int k = -ulps; k <= ulps; ++k) {
                // The cast to uint32_t keeps a wrapped float pattern inside 32 bits, where the
                // packing expects it.
                const uint64_t n = is_double ? b + uint64_t(int64_t(k)) : uint32_t(b + uint64_t(int64_t(k)));
                out.push_back(n);
            }
        }
    }
    for (size_t i = 0; i < random; ++i) {
        // A negative scale wraps in size_t, which is well defined for unsigned arithmetic; the
        // scale shifts the index so that different scales draw different words.
        const uint64_t w = (uint64_t(test::pattern_word(i * 2 + size_t(scale) * 7919)) << 32) |
                           test::pattern_word(i * 2 + 1 + size_t(scale) * 7919);
        out.push_back(is_double ? w : (w & 0xffffffffu));
    }
    // Both signs of zero, of the smallest denormal, of the largest finite value and of infinity,
    // and the two sides of the border between denormal and normal.
    const uint64_t specials_f[] = {0, 0x80000000u, 1, 0x80000001u, 0x007fffffu, 0x807fffffu, 0x00800000u,
                                   0x7f7fffffu, 0xff7fffffu, 0x7f800000u, 0xff800000u};
    const uint64_t specials_d[] = {0, 0x8000000000000000ull, 1, 0x8000000000000001ull, 0x000fffffffffffffull,
                                   0x0010000000000000ull, 0x7fefffffffffffffull, 0xffefffffffffffffull,
                                   0x7ff0000000000000ull, 0xfff0000000000000ull};
    if (is_double) {
        out.insert(out.end(), std::begin(specials_d), std::end(specials_d));
        out.insert(out.end(), std::begin(kDoubleNans), std::end(kDoubleNans));
    } else {
        out.insert(out.end(), std::begin(specials_f), std::end(specials_f));
        out.insert(out.end(), std::begin(kFloatNans), std::end(kFloatNans));
    }
    return out;
}

// Runs one dense list through a kernel in a single call and compares it with the reference.
// Placement and the final MXCSR are not checked here; convert covers those.
void expect_dense(int path, Conversion c, int scale, uint32_t entry, size_t random) {
    const std::vector<uint64_t> bits = dense_values(c.target, scale, random);
    const std::vector<unsigned char> in = source_bytes(c.target, bits);
    std::vector<unsigned char> out(bits.size() * test::out_size(c.target) + 16);
    {
        // The reference is called after this scope ends and learns the caller's modes from its
        // Caller argument instead of the live register.
        test::MxcsrScope csr(entry);
        test::run_narrow(path, c, in.data(), out.data(), int(bits.size()), scale);
    }
    int reported = 0;
    for (size_t i = 0; i < bits.size(); ++i) {
        const int64_t want = narrow_expected(c, bits[i], scale, Caller{entry});
        const int64_t got = test::result_at(c.target, out.data(), i);
        // The counter moves only on a mismatch, because && stops before it otherwise. The first
        // five mismatches of a call are printed, which keeps a broken kernel from flooding the
        // log.
        if (got != want && ++reported <= 5) {
            ADD_FAILURE() << describe(c) << " scale " << scale << " mxcsr " << std::hex << entry << " bits " << bits[i]
                          << std::dec << ": got " << got << ", want " << want;
        }
    }
}

// The unbroken run from -160 to 170 crosses both ends of the float factor's range and its denormal
// part, 127 to 149. The separate scales reach the limits of double sources and of int itself.
TEST(NarrowConvert, DenseValuesAcrossScalesMatchTheBitReference) {
    std::vector<int> scales;
    for (int s = -160; s <= 170; ++s) scales.push_back(s);
    for (int s : {-1200, -1100, -1075, -1074, -1030, -1000, -601, -600, -300, 300, 600, 601, 1000, 1074, 1100, 1200,
                  1300, INT32_MAX, INT32_MIN, INT32_MIN + 1})
        scales.push_back(s);
    test::for_each_simd_path([&](int path) {
        for (Conversion c : kConversions) {
            for (int scale : scales) expect_dense(path, c, scale, kNearest, 64);
        }
    });
}

TEST(NarrowConvert, DenseValuesUnderEachCallersMxcsr) {
    // Rounding directions, DAZ and FZ appear singly and in combination, because the nearest forms
    // act differently depending on whether the caller already rounds to nearest.
    const uint32_t entries[] = {kTowardZero, kUp, kDown, kNearest | kDaz, kNearest | kFtz, kTowardZero | kDaz,
                                kUp | kDaz | kFtz, kDown | kFtz};
    // The scales stand at the edges of the float factor: 126 needs the last normal one, 127 the
    // first denormal, 149 the last denormal and 150 none; on the other side -127 needs 2^127 and
    // -128 has none.
    const int scales[] = {0, 1, -1, 5, -7, -126, -127, 126, 127, 128, 149, 150, -128, -140, 200, -1030};
    test::for_each_simd_path([&](int path) {
        for (Conversion c : kConversions) {
            for (uint32_t entry : entries) {
                for (int scale : scales) expect_dense(path, c, scale, entry, 32);
            }
        }
    });
}

// The placements of the guarded tests: each array at an offset mod 16 as
// close as it can end to a guard page (GuardedSlot::below_upper), the 64
// bytes before it and the bytes up to the guard painted: a kernel that reads
// past the end faults, one that writes outside the array changes the paint.
constexpr unsigned char kPaint = test::GuardedSlot::kPaint;
// The same size must go to each GuardedSlot as the painted stretch in front of the array.
constexpr size_t kFrame = 64;

// Values whose results differ from their neighbours': small halves and
// fractions around the target's range, bounds, and random patterns.
std::vector<uint64_t> mixed_values(Target t, size_t n, size_t seed, int scale) {
    std::vector<uint64_t> out;
    // For the 8 and 16-bit targets the sweep runs from 4 below the lowest to just under 4 above
    // the highest value. For int8 the span is 263, so the values lie from -132 up to 131 and
    // saturate at both ends.
    const double span = double(test::highest(t) - test::lowest(t)) + 8.0;
    for (size_t i = 0; i < n; ++i) {
        const uint32_t w = test::pattern_word(seed + i);
        double v;
        switch (w % 5) {
        // Raw patterns, which can be NaNs, infinities or huge values. The continue skips the
        // scaling below, so the bits stay exactly as drawn.
        case 0: out.push_back(t == Target::int32 ? (uint64_t(w) << 32 | test::pattern_word(seed + i + 999)) : w); continue;
        // Quarter steps from -64 to 63.75, so ties are frequent. The default case also rounds down
        // to quarters for the same effect.
        case 1: v = double(int64_t(w % 512) - 256) * 0.25; break;
        default: v = double(test::lowest(t)) - 4.0 + std::fmod(double(w) * 0.37, span); v = std::floor(v * 4) / 4; break;
        }
        // The factor 2^scale cancels the conversion's division, so that the kernel still sees
        // quarters near the target's range.
        out.push_back(source_bits(t, std::ldexp(v, scale)));
    }
    return out;
}

// Runs each chosen count at pairs of source and destination offsets, and looks at the paint, the
// source and the results after each call. Counts 1 to 40 include each possible tail length for
// blocks of up to 40 elements; 100 and 1027 exercise the long loop.
TEST(NarrowConvert, EveryPlacementTouchesOnlyItsElements) {
    std::vector<int> counts;
    for (int n = 1; n <= 40; ++n) counts.push_back(n);
    counts.insert(counts.end(), {100, 1027});
    // Both slots are sized for the largest count: 1027 doubles of 8 bytes and 1027 int32 results
    // of 4. A larger entry in counts needs larger slots.
    test::GuardedSlot src(1027 * 8 + 192, kPaint, kFrame), dst(1027 * 4 + 192, kPaint, kFrame);
    test::for_each_simd_path([&](int path) {
        for (Conversion c : kConversions) {
            const size_t out = test::out_size(c.target);
            for (int scale : {0, 2}) {
                for (int n : counts) {
                    const std::vector<uint64_t> bits = mixed_values(c.target, size_t(n), size_t(n) * 31, scale);
                    const std::vector<unsigned char> bytes = source_bytes(c.target, bits);
                    std::vector<int64_t> want;
                    // The expected results do not depend on placement, so they are computed once
                    // for all offset pairs.
                    for (uint64_t b : bits) want.push_back(narrow_expected(c, b, scale));
                    // Short arrays get all 256 pairs of offsets, the two long ones 16 pairs.
                    const size_t offsets = n <= 40 ? 16 : 4;
                    for (size_t so = 0; so < offsets; ++so) {
                        for (size_t d = 0; d < offsets; ++d) {
                            unsigned char* s = src.below_upper(bytes.size(), so);
                            std::memcpy(s, bytes.data(), bytes.size());
                            unsigned char* o = dst.below_upper(size_t(n) * out, d);
                            test::run_narrow(path, c, s, o, n, scale);
                            // The paint is checked on both sides: a kernel may read the source but
                            // must leave it, and the bytes around it, as they were.
                            bool ok = dst.untouched_outside() && src.untouched_outside() &&
                                      std::memcmp(s, bytes.data(), bytes.size()) == 0;
                            for (int i = 0; ok && i < n; ++i) ok = test::result_at(c.target, o, size_t(i)) == want[size_t(i)];
                            if (!ok) {
                                ADD_FAILURE() << describe(c) << " scale " << scale << " count " << n << " src+" << so
                                              << " dst+" << d;
                                // This leaves the lambda, so the first failure ends the run for
                                // this path instead of repeating the message for the placements
                                // that follow.
                                return;
                            }
                        }
                    }
                }
            }
        }
    });
}

// Converting into the start of the source array gives what separate arrays
// give: each block is read before its results are stored, and NaNs are told
// from the block's own source lanes.
TEST(NarrowConvert, IntoTheStartOfTheSourceArray) {
    test::for_each_simd_path([](int path) {
        for (Conversion c : kConversions) {
            // In place works because a result is at most half as wide as its source: result i ends
            // no later than source i does, so a forward loop overwrites only elements it has
            // already read. A kernel that stores a block and then loads its source again, for
            // example to find NaNs, fails here.
            for (size_t n : {size_t(1), size_t(7), size_t(16), size_t(41), size_t(300)}) {
                std::vector<uint64_t> bits = mixed_values(c.target, n, n, 1);
                // NaNs at 3, 14, 25 and so on fall into varying lanes; a count of 1 has none.
                for (size_t i = 3; i < n; i += 11)
                    bits[i] = c.target == Target::int32 ? kDoubleNans[i % 5] : kFloatNans[i % 5];
                const std::vector<unsigned char> bytes = source_bytes(c.target, bits);
                for (size_t offset : {size_t(0), size_t(4), size_t(2)}) {
                    test::Area area(bytes.size() + offset + 64);
                    std::memcpy(area.at(offset), bytes.data(), bytes.size());
                    for (int scale : {0, 2}) {
                        // The source must be copied afresh for each scale, since the previous
                        // conversion has overwritten its start.
                        std::memcpy(area.at(offset), bytes.data(), bytes.size());
                        test::run_narrow(path, c, area.at(offset), area.at(offset), int(n), scale);
                        for (size_t i = 0; i < n; ++i)
                            EXPECT_EQ(test::result_at(c.target, area.at(offset), i), narrow_expected(c, bits[i], scale))
                                << describe(c) << " count " << n << " element " << i << " offset " << offset;
                    }
                }
            }
        }
    });
}

// ---- int64 to int32 ----
void shift_convert(int path, const std::vector<int64_t>& src, int32_t* dst, int shift) {
    // The count is taken from src, so dst must have room for src.size() results.
    test::kNarrowKernels[path].shift(src.data(), dst, int(src.size()), shift);
}

TEST(NarrowConvert, ShiftTable) {
    struct ShiftRow {
        std::vector<int64_t> x;
        int shift;
        std::vector<int32_t> want;
    };
    // The shift divides by 2^shift with halves away from zero, then saturates: 3 at shift 1 is 1.5
    // and gives 2, -1 at shift 2 is -0.25 and gives 0. 4294967294 halves to exactly INT32_MAX,
    // while 4294967295 rounds to 2^31 and has to be clamped. INT64_MIN at shift 32 is exactly
    // INT32_MIN.
    const ShiftRow rows[] = {
        {{1, 3, -1, -3}, 1, {1, 2, -1, -2}},
        {{-1, -2, 2}, 2, {0, -1, 1}},
        {{4294967294LL}, 1, {2147483647}},
        {{4294967295LL}, 1, {2147483647}},
        {{-4294967296LL, -4294967297LL}, 1, {INT32_MIN, INT32_MIN}},
        {{int64_t(1) << 62}, 31, {2147483647}},
        {{INT64_MIN, INT64_MAX}, 32, {INT32_MIN, INT32_MAX}},
    };
    test::for_each_simd_path([&](int path) {
        for (const ShiftRow& r : rows) {
            // The fill differs from all wanted results, so an element the kernel failed to write
            // is noticed.
            std::vector<int32_t> got(r.x.size(), 0x5a5a5a5a);
            shift_convert(path, r.x, got.data(), r.shift);
            EXPECT_EQ(got, r.want) << "shift " << r.shift;
            for (size_t i = 0; i < r.x.size(); ++i) EXPECT_EQ(test::shift_expected(r.x[i], r.shift), r.want[i]);
        }
    });
}

// Around 2^31 * 2^shift on both sides, around each half, and the extremes,
// for every shift, in blocks and alone, at every placement of a few counts.
TEST(NarrowConvert, ShiftMatchesTheMagnitudeReference) {
    test::for_each_simd_path([](int path) {
        for (int shift = 1; shift <= 32; ++shift) {
            // Adding the rounding half to INT64_MAX would overflow a signed 64-bit sum, so the
            // extremes show whether a kernel rounds without that overflow.
            std::vector<int64_t> x = {INT64_MAX, INT64_MIN, INT64_MAX - 1, INT64_MIN + 1, 0, 1, -1};
            // Bases and neighbours in wrapping arithmetic: at shift 32 some
            // lie beyond the int64 range and wrap to other test values.
            const uint64_t unit = uint64_t(1) << shift, half = unit / 2;
            // The quotients at the int32 bounds and one step beyond them, with a half added or
            // taken away, cover the last value that fits and the first that saturates.
            for (int64_t q : {int64_t(INT32_MAX), int64_t(INT32_MIN), int64_t(0), int64_t(5), int64_t(-7),
                              int64_t(INT32_MAX) + 1, int64_t(INT32_MIN) - 1}) {
                const uint64_t base = uint64_t(q) * unit;
                for (uint64_t around : {half, 0 - half, uint64_t(0)}) {
                    // The small offset is added as unsigned, so a negative k wraps and acts as a
                    // subtraction without signed overflow.
                    for (int k = -2; k <= 2; ++k) x.push_back(int64_t(base + around + uint64_t(int64_t(k))));
                }
            }
            for (size_t i = 0; i < 64; ++i)
                x.push_back(int64_t(uint64_t(test::pattern_word(i + size_t(shift) * 100)) << 32 | test::pattern_word(i)));
            std::vector<int32_t> got(x.size());
            shift_convert(path, x, got.data(), shift);
            for (size_t i = 0; i < x.size(); ++i) {
                EXPECT_EQ(got[i], test::shift_expected(x[i], shift)) << "shift " << shift << " x " << x[i];
                int32_t alone = 0;
                // The same element with a count of 1 has to agree with its result in the long
                // call, whatever its position there.
                test::kNarrowKernels[path].shift(&x[i], &alone, 1, shift);
                EXPECT_EQ(alone, got[i]) << "shift " << shift << " x " << x[i];
            }
        }
    });
}

TEST(NarrowConvert, ShiftSaturatesEachElementOfABlockByItself) {
    // At shift 4, 2^40 becomes 2^36 and saturates, while 12345 becomes 771.5625 and rounds to 772.
    const int64_t big = int64_t(1) << 40, small = 12345;
    // The mixtures put saturating lanes of either sign beside ordinary ones, so a clamp decided
    // for the whole block, or with the sign of another lane, gives a wrong element.
    const std::vector<std::vector<int64_t>> blocks = {
        {big, small, -small, -big}, {big, -big, small, big}, {-small, big, -big, small}, {big, big, big, big},
        {small, small, small, -big}, {-big, -big, small, -big},
    };
    test::for_each_simd_path([&](int path) {
        for (const auto& b : blocks) {
            std::vector<int64_t> x = b;
            x.insert(x.end(), b.begin(), b.begin() + 3);  // and a tail of 3
            std::vector<int32_t> got(x.size());
            shift_convert(path, x, got.data(), 4);
            for (size_t i = 0; i < x.size(); ++i) EXPECT_EQ(got[i], test::shift_expected(x[i], 4)) << i;
        }
    });
}

TEST(NarrowConvert, ShiftPlacementsCountZeroAndMxcsr) {
    test::GuardedSlot src(300 * 8 + 192, kPaint, kFrame), dst(300 * 4 + 192, kPaint, kFrame);
    test::for_each_simd_path([&](int path) {
        std::vector<int64_t> x;
        // The arithmetic right shift by 0 to 39 spreads the magnitudes, so that with a shift of 9
        // some elements saturate and others stay in range.
        for (size_t i = 0; i < 300; ++i)
            x.push_back(int64_t(uint64_t(test::pattern_word(i)) << 32 | test::pattern_word(i + 7)) >> (i % 40));
        // With a count of 0 there are no elements to compare, and the test comes down to the paint
        // and MXCSR staying as they were.
        for (int n : {0, 1, 2, 3, 4, 5, 7, 8, 9, 13, 17, 31, 300}) {
            for (size_t so = 0; so < 16; ++so) {
                for (size_t d = 0; d < 16; ++d) {
                    unsigned char* s = src.below_upper(size_t(n) * 8, so);
                    std::memcpy(s, x.data(), size_t(n) * 8);
                    unsigned char* o = dst.below_upper(size_t(n) * 4, d);
                    uint32_t after;
                    {
                        // The register must come back unchanged, DAZ included: unlike the
                        // floating-point forms, the shift form has no case in which DAZ may be
                        // cleared.
                        test::MxcsrScope csr(kTowardZero | kDaz | kFtz | kPrecision);
                        test::kNarrowKernels[path].shift(reinterpret_cast<const int64_t*>(s),
                                                         reinterpret_cast<int32_t*>(o), n, 9);
                        after = test::read_mxcsr();
                    }
                    ASSERT_EQ(after, kTowardZero | kDaz | kFtz | kPrecision);
                    ASSERT_TRUE(dst.untouched_outside() && src.untouched_outside()) << n << " " << so << " " << d;
                    for (int i = 0; i < n; ++i) {
                        int32_t r;
                        // The destination offset can be odd, so the result is copied out instead
                        // of being read through an int32_t pointer.
                        std::memcpy(&r, o + 4 * i, 4);
                        ASSERT_EQ(r, test::shift_expected(x[size_t(i)], 9)) << n << " " << so << " " << d << " " << i;
                    }
                }
            }
        }
    });
}

// In place: the results land in the first half of the source array.
TEST(NarrowConvert, ShiftIntoTheStartOfTheSourceArray) {
    test::for_each_simd_path([](int path) {
        std::vector<int64_t> x;
        for (size_t i = 0; i < 43; ++i) x.push_back(int64_t(uint64_t(test::pattern_word(i)) << 32) >> (i % 33));
        // The kernel overwrites the front of buf, so x is kept as the untouched source for the
        // reference.
        std::vector<int64_t> buf = x;
        test::kNarrowKernels[path].shift(buf.data(), reinterpret_cast<int32_t*>(buf.data()), int(buf.size()), 20);
        for (size_t i = 0; i < x.size(); ++i) {
            int32_t r;
            // The buffer's elements are int64_t; copying bytes reads the packed int32 results
            // without accessing them through the wrong type.
            std::memcpy(&r, reinterpret_cast<const unsigned char*>(buf.data()) + 4 * i, 4);
            EXPECT_EQ(r, test::shift_expected(x[i], 20)) << i;
        }
    });
}

}  // namespace
}  // namespace zel32
