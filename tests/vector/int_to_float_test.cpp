/*
 * Converts integer arrays to float and double on the library's code paths and compares the stored
 * results, bit for bit, with values worked out one element at a time. The scaled int32 conversion
 * is called through the path table, the widening kernels through kWideners. Inputs come from
 * sample or every_value, and expected_bits gives the reference float for one rounding mode. That
 * mode is processor state shared by reference and tested code, so each sets it in a scope of its
 * own around the conversion, and the expected bytes are computed before the tested call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "convert_test_support.h"
#include "support/paths.h"
#include "vector/int_to_float.h"

namespace zel32 {
namespace {

using test::Area;
using test::bits_of;
using test::float_of;

// src * 2^-s (s the clamped scale) is exact in double; the test's own SSE
// conversion, under the mode being tested, rounds it once to float.
uint32_t expected_bits(int32_t v, int scale, const test::Rounding& r) {
    // An int32 needs at most 32 significant bits and a double holds 53, so nothing is rounded
    // here.
    double exact = double(v);
    if (scale != 0) {
        // The clamp keeps results inside the normal float range. The smallest nonzero input at
        // scale 126 gives 2^-126, the least normal float, and INT32_MIN at scale -96 gives -2^127,
        // which is still finite. The final cast therefore only rounds and never overflows or
        // underflows.
        const int s = scale < -96 ? -96 : scale > 126 ? 126 : scale;
        exact = std::ldexp(exact, -s);
    }
    // The mode starts after the exact double arithmetic, so it can affect the cast to float and
    // nothing before it.
    test::MxcsrScope mode(r.mxcsr);
    // Volatile makes the conversion happen at run time, inside the scope. A compiler could
    // otherwise fold it or move it out, and it would then round by the wrong mode.
    volatile double in = exact;
    volatile float out = static_cast<float>(in);
    return bits_of(out);
}

// Gives the same value for the same index, which callers rely on when they fill the source and
// compute the expected bytes in separate loops. The first 15 indices are the chosen values, later
// ones are pattern words.
int32_t sample(size_t i) {
    // A float has 24 significant bits, so rounding starts above 16777216. 16777217 is a tie that
    // goes down to 16777216 under ties-to-even, while 16777219 is a tie that goes up to 16777220.
    // 0x40000041 lies 65 above 2^30 where floats are 128 apart, just past the halfway point.
    static const int32_t special[] = {0, 1, -1, 3, 16777216, 16777217, 16777219, -16777217, -16777219, 33554435,
                                      INT32_MAX, INT32_MIN, INT32_MIN + 1, 0x7fffff81, 0x40000041};
    constexpr size_t kSpecial = sizeof special / sizeof special[0];
    return i < kSpecial ? special[i] : int32_t(test::pattern_word(i));
}

// Null pointers are reported before the count is looked at: a null source with count 0 gives the
// pointer status, not the size status. With both pointers valid, a count of 0 is an error and not
// an empty success.
TEST(IntToFloat, ArgumentChecksInOrderWriteNothing) {
    test::for_each_path([](int path) {
        // Source and destination share one area, 64 bytes apart, so a single check at the end
        // covers both.
        Area a(128);
        const int32_t* src = a.at<int32_t>(0);
        float* dst = a.at<float>(64);
        const auto f = test::table().int32_to_float_scaled[path];
        EXPECT_EQ(f(nullptr, dst, 0, 0), STATUS_NULL_POINTER);
        EXPECT_EQ(f(nullptr, nullptr, 5, 0), STATUS_NULL_POINTER);
        EXPECT_EQ(f(src, nullptr, 0, 0), STATUS_NULL_POINTER);
        EXPECT_EQ(f(src, dst, 0, 3), STATUS_BAD_SIZE);
        EXPECT_EQ(f(src, dst, -1, 3), STATUS_BAD_SIZE);
        EXPECT_TRUE(a.untouched_outside(0, 0));
    });
}

TEST(IntToFloat, ExactResultsOfChosenInputs) {
    struct Case {
        int32_t src;
        int scale;
        float expect;
    };
    // Scales past 126 or -96 must give the result of the limit itself, and INT32_MIN as a scale
    // also catches code that negates it before clamping. In the first row 16777217 is a tie that
    // rounds to the even 16777216.
    const Case cases[] = {
        {16777217, 0, 16777216.0f},
        {INT32_MIN, 0, -2147483648.0f},
        {3, 1, 1.5f},
        {1, 126, std::ldexp(1.0f, -126)},
        {1, 127, std::ldexp(1.0f, -126)},
        {1, 1000, std::ldexp(1.0f, -126)},
        {1, INT32_MAX, std::ldexp(1.0f, -126)},
        {1, -96, std::ldexp(1.0f, 96)},
        {1, -97, std::ldexp(1.0f, 96)},
        {1, -1000, std::ldexp(1.0f, 96)},
        {1, INT32_MIN, std::ldexp(1.0f, 96)},
        {INT32_MIN, -96, -std::ldexp(1.0f, 127)},
        {0, 50, 0.0f},
    };
    test::X87ControlScope x87;
    test::for_each_path([&](int path) {
        for (const Case& c : cases) {
            // No case expects -1, so a store that never happens shows up as a mismatch.
            float out = -1;
            EXPECT_EQ(test::table().int32_to_float_scaled[path](&c.src, &out, 1, c.scale), STATUS_OK);
            // Bits are compared because a float comparison would accept -0 for the expected +0.
            EXPECT_EQ(bits_of(out), bits_of(c.expect)) << c.src << " scale " << c.scale;
        }
    });
}

// Every rounding mode, scales inside and outside the clamp, counts and
// alignments around the vector path's head and block thresholds.
TEST(IntToFloat, RoundsOnceByTheCallersMode) {
    // 200 and -200 fall outside the clamp and must act as 126 and -96.
    const int scales[] = {0, 1, -5, 7, 30, 126, -96, 200, -200};
    const size_t counts[] = {1, 6, 7, 8, 9, 11, 12, 13, 37, 100};
    // The multiples of 4 are the four places a float can take within 16 bytes. From a 16-aligned
    // base, offset 2 never reaches a 16-byte boundary by whole floats, so no head loop can align
    // it.
    const size_t dst_offsets[] = {0, 4, 8, 12, 2};
    const size_t src_offsets[] = {0, 4, 8};
    test::for_each_path([&](int path) {
        for (const test::Rounding& r : test::kRoundings) {
            for (int scale : scales) {
                for (size_t n : counts) {
                    std::vector<unsigned char> expect(4 * n);
                    for (size_t i = 0; i < n; ++i) {
                        // Starting at sample n gives each count other inputs: count 1 converts
                        // sample 1, count 8 converts samples 8 to 15. The loop that fills the
                        // source must use the same index.
                        const uint32_t b = expected_bits(sample(i + n), scale, r);
                        std::memcpy(&expect[4 * i], &b, 4);
                    }
                    for (size_t so : src_offsets) {
                        Area src(4 * n + 64);
                        for (size_t i = 0; i < n; ++i) {
                            const int32_t v = sample(i + n);
                            std::memcpy(src.at(so + 4 * i), &v, 4);
                        }
                        for (size_t d : dst_offsets) {
                            SCOPED_TRACE(testing::Message() << r.name << " scale " << scale << " count " << n
                                                            << " src+" << so << " dst+" << d);
                            test::expect_written(d, expect, [&](unsigned char* p) {
                                // The mode covers just the tested call; the expected bytes were
                                // made earlier under the same entry r.
                                test::RoundingScope mode(r);
                                EXPECT_EQ(test::table().int32_to_float_scaled[path](
                                              src.at<int32_t>(so), reinterpret_cast<float*>(p), int(n), scale),
                                          STATUS_OK);
                            });
                        }
                    }
                }
            }
        }
    });
}

// Overlapping arrays convert as a loop that reads, converts and stores one
// element at a time from the first to the last.
TEST(IntToFloat, OverlappingArraysConvertOneByOneFirstToLast) {
    struct Layout {
        // With a positive shift, a store lands on a source element that has not been read yet. At
        // shift 1, the float bits of element 0 become the integer read for element 1, so each
        // result depends on the one before.
        ptrdiff_t shift;  // dst - src in elements
        size_t count;
    };
    // Shifts of 40 and -40 with count 40 make the arrays touch without overlapping, and 41 leaves
    // a gap of one element. Shift 0 converts in place.
    const Layout layouts[] = {{0, 100}, {1, 10}, {-1, 10}, {1, 100}, {-1, 100}, {3, 50}, {-5, 50}, {40, 40}, {-40, 40}, {41, 40}};
    test::X87ControlScope x87;
    test::for_each_path([&](int path) {
        for (const Layout& l : layouts) {
            for (int scale : {0, 3}) {
                SCOPED_TRACE(testing::Message() << "shift " << l.shift << " count " << l.count << " scale " << scale);
                // Sixty-four elements of margin on either side hold the furthest layouts: shift
                // -40 starts 24 elements into the area, and shift 41 with count 40 still ends
                // inside it.
                const size_t base = 64 * 4;
                Area got(4 * (l.count + 128)), want(4 * (l.count + 128));
                for (size_t i = 0; i < l.count + 128; ++i) {
                    const int32_t v = sample(i) >> (i % 9);
                    std::memcpy(got.at(4 * i), &v, 4);
                    std::memcpy(want.at(4 * i), &v, 4);
                }
                const size_t src = base, dst = size_t(ptrdiff_t(base) + 4 * l.shift);
                // The reference reads from the buffer it writes, one element at a time, so values
                // overwritten earlier in the loop are picked up just as the contract demands.
                // Reading all sources first would give other results for positive shifts.
                for (size_t i = 0; i < l.count; ++i) {
                    int32_t v;
                    std::memcpy(&v, want.at(src + 4 * i), 4);
                    // The tested call below sets no mode of its own, so the first rounding entry
                    // has to match the mode already in force.
                    const uint32_t b = expected_bits(v, scale, test::kRoundings[0]);
                    std::memcpy(want.at(dst + 4 * i), &b, 4);
                }
                EXPECT_EQ(test::table().int32_to_float_scaled[path](got.at<int32_t>(src), got.at<float>(dst),
                                                                    int(l.count), scale),
                          STATUS_OK);
                // The whole area is compared, so a stray write into the margins or a source
                // element wrongly changed also fails.
                EXPECT_EQ(0, std::memcmp(got.at(0), want.at(0), 4 * (l.count + 128)));
            }
        }
    });
}

// The widening kernels that no export calls, through each path's namespace.
struct Wideners {
    void (*from_int8)(const int8_t*, float*, int);
    void (*from_uint8)(const uint8_t*, float*, int);
    void (*from_int16)(const int16_t*, float*, int);
    void (*from_uint16)(const uint16_t*, float*, int);
    void (*to_double)(const int32_t*, double*, int);
    void (*from_int32)(const int32_t*, float*, int);
};
// The initializer is positional, so the order of the kernels here must follow the order of the
// fields in Wideners. The three int16, uint16 and narrower pairs differ in pointer type, which
// lets the compiler catch a swap.
#define ZEL32_WIDENERS(ns)                                                                              \
    Wideners {                                                                                          \
        ns::int8_to_float_kernel, ns::uint8_to_float_kernel, ns::int16_to_float_kernel,                 \
            ns::uint16_to_float_kernel, ns::int32_to_double_kernel, ns::int32_to_float_kernel           \
    }
const Wideners kWideners[kPathCount] = ZEL32_SIMD_PATH_TABLE(ZEL32_WIDENERS);
#undef ZEL32_WIDENERS

// The counts sit on both sides of 4, 8, 16 and 32, where a vector loop of such a width would hand
// over to its remainder.
const size_t kWidenCounts[] = {1, 2, 3, 4, 5, 7, 8, 9, 15, 16, 17, 31, 33, 40, 100};
const size_t kWidenDst[] = {0, 4, 8, 12, 2, 1};
const size_t kWidenSrc[] = {0, 1, 2, 4, 8};

// Runs convert over all the source values in one call, and over short runs
// of them at every count, source and destination alignment; the
// destination gets expect(value) per element.
template <class Src, class Dst, class Convert, class Expect>
void check_widening(const std::vector<Src>& values, Convert convert, Expect expect) {
    std::vector<size_t> counts(std::begin(kWidenCounts), std::end(kWidenCounts));
    // The full length is added as a last count, so from start 0 one call converts the whole list.
    counts.push_back(values.size());
    for (size_t n : counts) {
        // Five starts spread over the list: 256 values give a step of 52 and starts 0, 52, 104,
        // 156 and 208. The added 1 keeps the step above zero for lists shorter than five.
        for (size_t start = 0; start < values.size(); start += values.size() / 5 + 1) {
            // Runs near the end are cut short: count 100 from start 208 of 256 converts 48 values.
            // The run is never empty, since start is below the size.
            const size_t m = std::min(n, values.size() - start);
            std::vector<unsigned char> want(sizeof(Dst) * m);
            for (size_t i = 0; i < m; ++i) {
                const Dst d = expect(values[start + i]);
                std::memcpy(&want[sizeof(Dst) * i], &d, sizeof d);
            }
            for (size_t so : kWidenSrc) {
                Area src(sizeof(Src) * m + 64);
                std::memcpy(src.at(so), &values[start], sizeof(Src) * m);
                for (size_t d : kWidenDst) {
                    SCOPED_TRACE(testing::Message() << "count " << m << " from " << start << " src+" << so << " dst+" << d);
                    test::expect_written(d, want, [&](unsigned char* p) {
                        convert(src.at<Src>(so), reinterpret_cast<Dst*>(p), int(m));
                    });
                }
            }
        }
    }
}

template <class T>
std::vector<T> every_value() {
    std::vector<T> v;
    // The counter is wider than T because a counter of type T could not pass the maximum, and the
    // loop would not end.
    for (int64_t x = std::numeric_limits<T>::min(); x <= std::numeric_limits<T>::max(); ++x) v.push_back(T(x));
    return v;
}

TEST(IntToFloat, NarrowWideningIsExactForEveryValue) {
    test::for_each_simd_path([](int path) {
        const Wideners& w = kWideners[path];
        // Integers of up to 16 bits fit in a float's 24 significant bits, so the expected value is
        // exact in whatever mode the kernel runs.
        auto exact = [](auto v) { return float(v); };
        check_widening<int8_t, float>(every_value<int8_t>(), w.from_int8, exact);
        check_widening<uint8_t, float>(every_value<uint8_t>(), w.from_uint8, exact);
        check_widening<int16_t, float>(every_value<int16_t>(), w.from_int16, exact);
        check_widening<uint16_t, float>(every_value<uint16_t>(), w.from_uint16, exact);
    });
}

TEST(IntToFloat, Int32WideningToDoubleIsExactAndToFloatRoundsByMxcsr) {
    std::vector<int32_t> values;
    for (size_t i = 0; i < 3000; ++i) values.push_back(sample(i));
    test::for_each_simd_path([&](int path) {
        const Wideners& w = kWideners[path];
        check_widening<int32_t, double>(values, w.to_double, [](int32_t v) { return double(v); });
        for (const test::Rounding& r : test::kRoundings) {
            SCOPED_TRACE(r.name);
            // Wrapping the kernel puts the mode around its call alone, while check_widening and
            // its comparisons run in the ordinary mode.
            auto in_mode = [&](const int32_t* s, float* d, int n) {
                test::MxcsrScope mode(r.mxcsr);
                w.from_int32(s, d, n);
            };
            check_widening<int32_t, float>(values, in_mode,
                                           [&](int32_t v) { return float_of(expected_bits(v, 0, r)); });
        }
    });
}

}  // namespace
}  // namespace zel32
