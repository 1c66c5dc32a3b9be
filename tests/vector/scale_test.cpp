#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "support/bits.h"
#include "support/fpu.h"
#include "support/guarded.h"
#include "support/paths.h"
#include "support/random.h"
#include "vector/arithmetic/scale.h"
#include "tuning_counts.h"

namespace zel32 {
namespace {

using test::kDoubleInf;
using test::kDoubleNaN;
using test::for_each_path;
using test::table;

using test::bits_of;
using test::kInf;
using test::kNaN;
using test::same_result;


bool is_simd(int path) { return path != PATH_GENERIC; }

// --- Placement -------------------------------------------------------------

constexpr unsigned char kCanary = 0xCD;
constexpr size_t kMargin = 48;

// A copy of some bytes placed `offset` bytes above a guard page, or
// (against_guard) ending right at one, the rest of its buffer holding the
// canary, so a kernel that touches one byte outside the vector is caught.
class Placed : public test::GuardedSlot {
public:
    Placed(const void* data, size_t bytes, size_t offset, bool against_guard = false)
        : GuardedSlot(offset + bytes + kMargin, kCanary) {
        unsigned char* at = against_guard ? at_upper(bytes) : above_lower(bytes, offset);
        if (bytes > 0) std::memcpy(at, data, bytes);
    }
    template <typename T = unsigned char>
    T* as() const {
        return reinterpret_cast<T*>(data());
    }
    bool canaries_intact() const { return untouched_outside(); }
    template <typename T>
    std::vector<T> read(size_t n) const {
        std::vector<T> out(n);
        std::memcpy(out.data(), data(), n * sizeof(T));
        return out;
    }
    bool unchanged(const void* values) const { return std::memcmp(data(), values, bytes()) == 0; }
};

// --- Data ------------------------------------------------------------------

// Mixed magnitudes and signs (exponents within +-max_exponent), with the
// specials at every stride-th element.
template <typename T>
std::vector<T> mixed_data(size_t n, int max_exponent, const std::vector<T>& specials, size_t stride, unsigned seed) {
    std::vector<T> out = test::mixed_magnitudes<T>(n, max_exponent, seed);
    for (size_t i = 0; i < n; ++i)
        if (!specials.empty() && i % stride == stride / 2) out[i] = specials[(i / stride) % specials.size()];
    return out;
}

std::vector<float> float_data(size_t n, bool specials = true) {
    std::vector<float> s;
    if (specials)
        s = {0.0f, -0.0f, kInf, -kInf, kNaN, 1.0e-42f, -std::numeric_limits<float>::max(),
             std::numeric_limits<float>::min()};
    return mixed_data<float>(n, 40, s, 13, 1234);
}

// Doubles keep away from results below the normal range, where the x87 path
// rounds twice.
std::vector<double> double_data(size_t n) {
    return mixed_data<double>(n, 600, {0.0, -0.0, kDoubleInf, -kDoubleInf, kDoubleNaN,
                                       std::numeric_limits<double>::max(), -1.0e-200},
                              11, 99);
}

// --- Argument checks -------------------------------------------------------

// Runs one of the three operations on a path with a given factor.
struct Op {
    const char* name;
    Status (*call)(int path, double factor, void* p, int count);
};

const Op kOps[] = {
    {"floats",
     [](int path, double f, void* p, int n) {
         return table().scale_floats_inplace[path](static_cast<float>(f), static_cast<float*>(p), n);
     }},
    {"complex",
     [](int path, double f, void* p, int n) {
         return table().scale_complex_inplace[path](static_cast<float>(f), 0.0f, static_cast<ComplexFloat*>(p), n);
     }},
    {"doubles",
     [](int path, double f, void* p, int n) {
         return table().scale_doubles_inplace[path](f, static_cast<double*>(p), n);
     }},
};

TEST(Scale, NullPointerComesBeforeTheCountAndNothingIsTouched) {
    const std::vector<float> data = float_data(64);
    for_each_path([&](int path) {
        for (const Op& op : kOps) {
            SCOPED_TRACE(op.name);
            for (double factor : {0.5, 1.0, 0.0, -0.0}) {
                for (int count : {INT_MIN, -1, 0, 1, 11, 1000}) {
                    EXPECT_EQ(op.call(path, factor, nullptr, count), STATUS_NULL_POINTER) << count;
                }
                Placed buf(data.data(), data.size() * 4, 4);
                for (int count : {INT_MIN, -5, -1, 0}) {
                    EXPECT_EQ(op.call(path, factor, buf.as(), count), STATUS_BAD_SIZE) << count;
                }
                EXPECT_TRUE(buf.unchanged(data.data()));
                EXPECT_TRUE(buf.canaries_intact());
            }
        }
    });
}

// --- Special factors ------------------------------------------------------

const int kSpecialCounts[] = {1, 3, 7, 10, 11, 37, 1001};

TEST(Scale, UnitFactorLeavesEveryBitOfFloatsAndDoubles) {
    // Signalling and quiet NaNs with payloads, denormals, zeros, infinities.
    const uint32_t kFloatBits[] = {0x7F800001, 0xFFA00000, 0x7FC12345, 0x00000001, 0x80000000, 0xFF800000, 0x3F800000};
    const uint64_t kDoubleBits[] = {0x7FF0000000000001, 0xFFF4000000000000, 0x7FF8123456789ABC, 0x0000000000000001,
                                    0x8000000000000000, 0xFFF0000000000000, 0x3FF0000000000000};
    for_each_path([&](int path) {
        for (int count : kSpecialCounts) {
            std::vector<uint32_t> f(static_cast<size_t>(count));
            std::vector<uint64_t> d(static_cast<size_t>(count));
            for (size_t i = 0; i < f.size(); ++i) f[i] = kFloatBits[i % 7];
            for (size_t i = 0; i < d.size(); ++i) d[i] = kDoubleBits[i % 7];
            for (size_t offset : {0, 4, 1}) {
                Placed fb(f.data(), size_t(count) * 4, offset);
                EXPECT_EQ(table().scale_floats_inplace[path](1.0f, fb.as<float>(), count), STATUS_OK);
                EXPECT_TRUE(fb.unchanged(f.data())) << count << " floats at " << offset;
                Placed db(d.data(), size_t(count) * 8, offset);
                EXPECT_EQ(table().scale_doubles_inplace[path](1.0, db.as<double>(), count), STATUS_OK);
                EXPECT_TRUE(db.unchanged(d.data())) << count << " doubles at " << offset;
            }
        }
    });
}

TEST(Scale, ZeroFactorOfEitherSignClearsEveryBit) {
    const std::vector<float> f = float_data(1001);
    std::vector<double> d(1001);
    for (size_t i = 0; i < d.size(); ++i) d[i] = f[i];
    for_each_path([&](int path) {
        for (int count : kSpecialCounts) {
            for (size_t offset : {0, 4, 1}) {
                for (bool negative : {false, true}) {
                    SCOPED_TRACE(std::to_string(count) + (negative ? " by -0" : " by +0") + " at " +
                                 std::to_string(offset));
                    Placed fb(f.data(), size_t(count) * 4, offset);
                    EXPECT_EQ(table().scale_floats_inplace[path](negative ? -0.0f : 0.0f, fb.as<float>(), count),
                              STATUS_OK);
                    Placed db(d.data(), size_t(count) * 8, offset);
                    EXPECT_EQ(table().scale_doubles_inplace[path](negative ? -0.0 : 0.0, db.as<double>(), count),
                              STATUS_OK);
                    const std::vector<unsigned char> zeros(size_t(count) * 8, 0);
                    EXPECT_TRUE(fb.unchanged(zeros.data()));
                    EXPECT_TRUE(db.unchanged(zeros.data()));
                    EXPECT_TRUE(fb.canaries_intact());
                    EXPECT_TRUE(db.canaries_intact());
                }
            }
        }
    });
}

TEST(Scale, NanFactorMakesEveryElementNan) {
    const std::vector<float> f = float_data(2 * 1001);  // also 1001 complex elements
    std::vector<double> d(1001);
    for (size_t i = 0; i < d.size(); ++i) d[i] = f[i];
    for_each_path([&](int path) {
        for (int count : kSpecialCounts) {
            SCOPED_TRACE(count);
            Placed fb(f.data(), size_t(count) * 4, 0);
            EXPECT_EQ(table().scale_floats_inplace[path](kNaN, fb.as<float>(), count), STATUS_OK);
            for (float x : fb.read<float>(size_t(count))) EXPECT_TRUE(std::isnan(x));
            Placed db(d.data(), size_t(count) * 8, 0);
            EXPECT_EQ(table().scale_doubles_inplace[path](kDoubleNaN, db.as<double>(), count), STATUS_OK);
            for (double x : db.read<double>(size_t(count))) EXPECT_TRUE(std::isnan(x));
            // Either part of a complex constant spreads to both parts.
            for (ComplexFloat c : {ComplexFloat{kNaN, 2.0f}, ComplexFloat{2.0f, kNaN}}) {
                Placed cb(f.data(), size_t(count) * 8, 0);
                EXPECT_EQ(table().scale_complex_inplace[path](c.re, c.im, cb.as<ComplexFloat>(), count), STATUS_OK);
                for (float x : cb.read<float>(size_t(count) * 2)) EXPECT_TRUE(std::isnan(x));
            }
        }
    });
}

TEST(Scale, ComplexHasNoSpecialFactor) {
    // (1, 0) still multiplies: 0 * inf in the imaginary part is NaN.
    const ComplexFloat in[] = {{kInf, 0.0f}, {2.5f, -1.0f}, {kInf, 0.0f}, {-0.0f, 3.0f}};
    for_each_path([&](int path) {
        for (int count : {1, 4}) {
            Placed buf(in, size_t(count) * 8, 0);
            EXPECT_EQ(table().scale_complex_inplace[path](1.0f, 0.0f, buf.as<ComplexFloat>(), count), STATUS_OK);
            const std::vector<ComplexFloat> out = buf.read<ComplexFloat>(size_t(count));
            EXPECT_EQ(out[0].re, kInf);
            EXPECT_TRUE(std::isnan(out[0].im));
            if (count == 4) {
                EXPECT_EQ(out[1].re, 2.5f);
                EXPECT_EQ(out[1].im, -1.0f);
                EXPECT_TRUE(std::isnan(out[2].im));
                EXPECT_EQ(out[3].im, 3.0f);
            }
        }
        // (0, 0): signed zeros for finite parts, NaN where a part is infinite.
        const ComplexFloat z[] = {{2.0f, 3.0f}, {-2.0f, 3.0f}, {kInf, 1.0f}};
        Placed buf(z, sizeof z, 0);
        EXPECT_EQ(table().scale_complex_inplace[path](0.0f, 0.0f, buf.as<ComplexFloat>(), 3), STATUS_OK);
        const std::vector<ComplexFloat> out = buf.read<ComplexFloat>(3);
        EXPECT_EQ(bits_of(out[0].re), 0u);            // +0 + -0
        EXPECT_EQ(bits_of(out[0].im), 0u);
        EXPECT_EQ(bits_of(out[1].re), 0x80000000u);   // -0 + -0
        EXPECT_EQ(bits_of(out[1].im), 0u);
        EXPECT_TRUE(std::isnan(out[2].re));
        EXPECT_TRUE(std::isnan(out[2].im));
    });
}

// --- Every count and placement against a reference -------------------------

struct Placement {
    size_t offset;
    bool against_guard;
};

// Element offsets 0 to 3, offsets that are not a multiple of the element
// size, and the end of the vector against a guard page.
std::vector<Placement> placements(size_t element_bytes, std::vector<size_t> odd_offsets) {
    std::vector<Placement> out;
    for (size_t k = 0; k < 4; ++k) out.push_back({k * element_bytes, false});
    for (size_t off : odd_offsets) out.push_back({off, false});
    out.push_back({0, true});
    return out;
}

std::vector<int> sweep_counts(int large) {
    std::vector<int> out;
    for (int n = 1; n <= 40; ++n) out.push_back(n);
    for (int n : {257, 4099, large}) out.push_back(n);
    return out;
}

// Runs `call` over the first `count` elements of `data` (width scalars each)
// at every placement on every path and compares each scalar with
// expect(path, i), which gives the wanted value of scalar i.
template <typename T, typename Call, typename Expect>
void sweep(const std::vector<T>& data, size_t width, const std::vector<int>& counts,
           const std::vector<Placement>& where, Call call, Expect expect) {
    for (int count : counts) {
        const size_t scalars = size_t(count) * width;
        for (const Placement& pl : where) {
            SCOPED_TRACE("count " + std::to_string(count) + " at offset " + std::to_string(pl.offset) +
                         (pl.against_guard ? " against the guard" : ""));
            for_each_path([&](int path) {
                Placed buf(data.data(), scalars * sizeof(T), pl.offset, pl.against_guard);
                ASSERT_EQ(call(path, buf.as(), count), STATUS_OK);
                ASSERT_TRUE(buf.canaries_intact());
                const std::vector<T> out = buf.read<T>(scalars);
                for (size_t i = 0; i < scalars; ++i) {
                    const T want = expect(path, i);
                    if (!same_result(want, out[i])) {
                        ADD_FAILURE() << "scalar " << i << " of " << data[i] << ": got " << out[i] << " want "
                                      << want;
                        return;
                    }
                }
            });
        }
    }
}

// Crosses every path's cache-sparing threshold after the longest head: the
// first 32-byte block of floats or doubles, or 16-byte vector of complex
// elements, past the largest threshold, plus the head (3 floats, 1 double,
// 1 complex element).
constexpr size_t kSparingBytes = test::largest_tuning_value(&ArithmeticTuning::SCALE_SPARING_BYTES);
constexpr int kLargeFloats = int((kSparingBytes / 32 + 1) * 8 + 3);
constexpr int kLargeDoubles = int((kSparingBytes / 32 + 1) * 4 + 1);
constexpr int kLargeComplex = int((kSparingBytes / 16 + 1) * 2 + 1);

TEST(Scale, FloatsEqualTheSingleProductAtEveryCountAndPlacement) {
    test::X87ControlScope x87;
    test::MxcsrScope mxcsr(test::kMxcsrDefault);
    const std::vector<float> data = float_data(kLargeFloats);
    for (float v : {0.999f, -3.75f, 1.0e-30f, 6.0e20f}) {
        SCOPED_TRACE(v);
        // A product of two floats is exact in double: one rounding to float.
        sweep(data, 1, sweep_counts(kLargeFloats), placements(4, {1, 2}),
              [&](int path, void* p, int n) { return table().scale_floats_inplace[path](v, static_cast<float*>(p), n); },
              [&](int, size_t i) { return static_cast<float>(double(data[i]) * v); });
    }
}

TEST(Scale, DoublesEqualTheDoubleProductAtEveryCountAndPlacement) {
    test::X87ControlScope x87;  // 53 bits: the x87 product rounds as the SIMD one
    test::MxcsrScope mxcsr(test::kMxcsrDefault);
    const std::vector<double> data = double_data(kLargeDoubles);
    for (double v : {0.999, -3.75, 1.0e-8, 6.0e9}) {
        SCOPED_TRACE(v);
        sweep(data, 1, sweep_counts(kLargeDoubles), placements(8, {4, 1}),
              [&](int path, void* p, int n) { return table().scale_doubles_inplace[path](v, static_cast<double*>(p), n); },
              [&](int, size_t i) { return data[i] * v; });
    }
}

// The SIMD paths round each product to float and then their sum.
float simd_complex_part(const float* x, ComplexFloat c, size_t i) {
    const float a = x[i & ~size_t(1)], b = x[i | 1];
    volatile float p1, p2;
    if ((i & 1) == 0) {
        p1 = a * c.re;
        p2 = b * -c.im;
    } else {
        p1 = b * c.re;
        p2 = a * c.im;
    }
    volatile float sum = p1 + p2;
    return sum;
}

// The x87 path forms both products exactly and rounds their difference or
// sum at its precision control (53 bits here), then to float.
float x87_complex_part(const float* x, ComplexFloat c, size_t i) {
    const double a = x[i & ~size_t(1)], b = x[i | 1];
    return static_cast<float>((i & 1) == 0 ? c.re * a - c.im * b : c.im * a + c.re * b);
}

TEST(Scale, ComplexMatchesEachPathsRoundingAtEveryCountAndPlacement) {
    test::X87ControlScope x87;
    test::MxcsrScope mxcsr(test::kMxcsrDefault);
    const std::vector<float> data = float_data(size_t(kLargeComplex) * 2);
    const ComplexFloat kConstants[] = {{0.999f, 0.0f}, {0.6f, -0.8f}, {-3.75f, 1.5e-3f},
                                       {1.0f, 0.0f},   {0.0f, 0.0f},  {-0.0f, 2.0f}};
    for (ComplexFloat c : kConstants) {
        SCOPED_TRACE(std::to_string(c.re) + ", " + std::to_string(c.im));
        sweep(data, 2, sweep_counts(kLargeComplex), placements(8, {4, 1}),
              [&](int path, void* p, int n) {
                  return table().scale_complex_inplace[path](c.re, c.im, static_cast<ComplexFloat*>(p), n);
              },
              [&](int path, size_t i) {
                  return is_simd(path) ? simd_complex_part(data.data(), c, i) : x87_complex_part(data.data(), c, i);
              });
    }
}

float ulp(float x) {
    x = std::fabs(x);
    return std::nextafter(x, kInf) - x;
}

// The two roundings differ from each other by at most an ulp of the result
// where the products have one sign, and by at most two ulps of the larger
// product where they cancel; at either x87 precision.
TEST(Scale, ComplexOnTheX87PathStaysWithinTheRoundingOfTheSimdPaths) {
    const std::vector<float> data = float_data(2000, false);
    const ComplexFloat c = {0.7071068f, -0.3826834f};
    const int count = 1000;
    for (uint16_t cw : {uint16_t(0x027F), uint16_t(0x037F)}) {
        test::X87ControlScope x87(cw);
        test::MxcsrScope mxcsr(test::kMxcsrDefault);
        Placed gen(data.data(), data.size() * 4, 0);
        ASSERT_EQ(table().scale_complex_inplace[PATH_GENERIC](c.re, c.im, gen.as<ComplexFloat>(), count), STATUS_OK);
        const std::vector<float> g = gen.read<float>(data.size());
        for_each_path([&](int path) {
            if (!is_simd(path)) return;
            Placed buf(data.data(), data.size() * 4, 0);
            ASSERT_EQ(table().scale_complex_inplace[path](c.re, c.im, buf.as<ComplexFloat>(), count), STATUS_OK);
            const std::vector<float> s = buf.read<float>(data.size());
            for (size_t i = 0; i < data.size(); ++i) {
                const float a = data[i & ~size_t(1)], b = data[i | 1];
                const float q1 = (i & 1) == 0 ? a * c.re : b * c.re;
                const float q2 = (i & 1) == 0 ? b * -c.im : a * c.im;
                const bool cancel = std::signbit(q1) != std::signbit(q2);
                const float tol = cancel ? 2 * ulp(std::max(std::fabs(q1), std::fabs(q2)))
                                         : ulp(std::max(std::fabs(s[i]), std::fabs(g[i])));
                ASSERT_LE(std::fabs(s[i] - g[i]), tol) << "control word " << std::hex << cw << std::dec
                                                       << ", scalar " << i;
            }
        });
    }
}

// --- The caller's MXCSR ----------------------------------------------------

TEST(Scale, SimdPathsFlushDenormalResultsUnderFlushToZero) {
    test::X87ControlScope x87;
    // The x87 path does not read MXCSR: it keeps the denormal product.
    const float denormal = static_cast<float>(double(1.0e-20f) * 1.0e-20f);
    ASSERT_NE(denormal, 0.0f);
    test::MxcsrScope mxcsr(test::kMxcsrDefault | test::kMxcsrFtz);
    for (int count : {3, 40}) {  // the element loop and the block loop
        const std::vector<float> f(size_t(count), 1.0e-20f);
        const std::vector<double> d(size_t(count), 1.0e-200);
        const std::vector<float> cf(size_t(count) * 2, 1.0e-20f);
        for_each_path([&](int path) {
            SCOPED_TRACE(count);
            Placed fb(f.data(), f.size() * 4, 0);
            EXPECT_EQ(table().scale_floats_inplace[path](1.0e-20f, fb.as<float>(), count), STATUS_OK);
            for (float x : fb.read<float>(f.size())) EXPECT_EQ(bits_of(x), bits_of(is_simd(path) ? 0.0f : denormal));
            // (a, a) * (c, 0) = (ac + a(-0), ac + a0): the products flush.
            Placed cb(cf.data(), cf.size() * 4, 0);
            EXPECT_EQ(table().scale_complex_inplace[path](1.0e-20f, 0.0f, cb.as<ComplexFloat>(), count), STATUS_OK);
            for (float x : cb.read<float>(cf.size())) EXPECT_EQ(bits_of(x), bits_of(is_simd(path) ? 0.0f : denormal));
            Placed db(d.data(), d.size() * 8, 0);
            EXPECT_EQ(table().scale_doubles_inplace[path](1.0e-120, db.as<double>(), count), STATUS_OK);
            for (double x : db.read<double>(d.size())) {
                if (is_simd(path)) EXPECT_EQ(bits_of(x), 0u);
                else EXPECT_TRUE(x > 0.0 && x < std::numeric_limits<double>::min());
            }
        });
    }
}

}  // namespace
}  // namespace zel32
