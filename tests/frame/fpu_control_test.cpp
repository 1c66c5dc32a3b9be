#include <gtest/gtest.h>

#include <cfenv>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

#include "frame/fpu_control.h"
#include "support/bits.h"
#include "support/fpu.h"

namespace zel32 {
namespace {

using test::double_of;
using test::MxcsrScope;
using test::X87ControlScope;

// The encoding, one meaning per row: its FpControlFlags bit, its x87
// control-word bit and status-word bit (0: none).
struct Meaning {
    const char* what;
    uint32_t flag, control, status;
};
const Meaning kMeanings[] = {
    {"invalid", 0x10, 0x0001, 0x0001},   {"zero divide", 0x08, 0x0004, 0x0004},
    {"overflow", 0x04, 0x0008, 0x0008},  {"underflow", 0x02, 0x0010, 0x0010},
    {"inexact", 0x01, 0x0020, 0x0020},   {"denormal", 0x80000, 0x0002, 0x0002},
    {"infinity control", 0x40000, 0x1000, 0},
};

struct Field {
    const char* what;
    uint32_t flags, control;
};
const Field kRounding[] = {
    {"nearest", 0x000, 0x000}, {"down", 0x100, 0x400}, {"up", 0x200, 0x800}, {"toward zero", 0x300, 0xC00}};
const Field kPrecision[] = {{"64-bit", 0x00000, 0x300}, {"53-bit", 0x10000, 0x200}, {"24-bit", 0x20000, 0x000}};

// Precision 24-bit is hardware 0; a control word built from bits alone
// carries it.
constexpr uint32_t kPc64 = 0x300;

TEST(FpControlFlags, EachMeaningBothWays) {
    for (const Meaning& m : kMeanings) {
        EXPECT_EQ(x87_control_to_flags(m.control | kPc64), m.flag) << m.what;
        EXPECT_EQ(flags_to_x87_control(m.flag), m.control | kPc64) << m.what;
        if (m.status) {
            EXPECT_EQ(x87_status_to_flags(m.status), m.flag) << m.what;
        }
    }
    for (const Field& r : kRounding) {
        EXPECT_EQ(x87_control_to_flags(r.control | kPc64), r.flags) << r.what;
        EXPECT_EQ(flags_to_x87_control(r.flags), r.control | kPc64) << r.what;
    }
    for (const Field& p : kPrecision) {
        EXPECT_EQ(x87_control_to_flags(p.control), p.flags) << p.what;
        EXPECT_EQ(flags_to_x87_control(p.flags), p.control) << p.what;
    }
    // The reserved hardware precision reads as 64-bit; 0x30000 loads as 24-bit.
    EXPECT_EQ(x87_control_to_flags(0x100) & FP_PRECISION_MASK, 0u);
    EXPECT_EQ(flags_to_x87_control(0x30000), 0u);
    // The platform's start-up control word: everything masked, 53-bit, nearest.
    EXPECT_EQ(x87_control_to_flags(0x027F), 0x1Fu | FP_DENORMAL | FP_PRECISION_53);
}

TEST(FpControlFlags, EveryControlWordRoundTrips) {
    // Bits the encoding carries: exceptions, precision, rounding, infinity.
    for (uint32_t cw = 0; cw < 0x10000; ++cw) {
        if ((cw & 0x0300) == 0x0100) continue;  // reserved precision
        const uint32_t carried = cw & 0x1F3F;
        ASSERT_EQ(flags_to_x87_control(x87_control_to_flags(cw)), carried) << std::hex << cw;
    }
    // And every encoded combination comes back (0x30000 as 0x20000).
    const uint32_t singles = 0x1F | FP_DENORMAL | FP_INFINITY_CONTROL;
    for (uint32_t e = 0; e < 128; ++e) {
        uint32_t bits = 0;
        for (int i = 0, j = 0; i < 20; ++i) {
            if (singles & (1u << i)) bits |= ((e >> j++) & 1) ? (1u << i) : 0;
        }
        for (uint32_t r = 0; r < 4; ++r) {
            for (uint32_t p = 0; p < 4; ++p) {
                const uint32_t flags = bits | (r << 8) | (p << 16);
                const uint32_t back = (flags & ~FP_PRECISION_MASK) | (p == 3 ? FP_PRECISION_24 : p << 16);
                ASSERT_EQ(x87_control_to_flags(flags_to_x87_control(flags)), back) << std::hex << flags;
            }
        }
    }
}

TEST(FpControlFlags, StatusBitsOutsideTheEncodingAreIgnored) {
    // Stack fault, summary, condition codes, top of stack, busy.
    EXPECT_EQ(x87_status_to_flags(0x0040 | 0x0080 | 0x4700 | 0x3800 | 0x8000), 0u);
    EXPECT_EQ(x87_status_to_flags(0xFFFF), 0x1Fu | FP_DENORMAL);
}

// ---- the x87 control word --------------------------------------------------

TEST(X87Control, RawRoutinesAgreeWithFnstcw) {
    X87ControlScope scope(0x027F);
    load_x87_control(0x037F);
    EXPECT_EQ(get_x87_control(), 0x0000037Fu);
    EXPECT_EQ(test::read_x87_control(), 0x037F);
    load_x87_control(0xABCD0000u | 0x0E7F);  // only the low 16 bits
    EXPECT_EQ(test::read_x87_control(), 0x0E7F);

    load_x87_control(0x027F);
    EXPECT_EQ(update_x87_control(0xFC00, 0x0C00), 0x027Fu);  // value masked
    EXPECT_EQ(test::read_x87_control(), 0x0E7F);
    EXPECT_EQ(update_x87_control(0x0300, 0x0F00), 0x0E7Fu);
    EXPECT_EQ(test::read_x87_control(), 0x037F);

    load_x87_control(0x027F);
    EXPECT_EQ(set_x87_control_bits(0x0000, 0x0C00), 0x027Fu);  // already so: nothing loaded
    EXPECT_EQ(test::read_x87_control(), 0x027F);
    EXPECT_EQ(set_x87_control_bits(0x0F00, 0x0C00), 0x027Fu);  // value not masked: precision too
    EXPECT_EQ(test::read_x87_control(), 0x0F7F);
}

TEST(X87Control, AgreesWithFenv) {
    X87ControlScope x87(0x027F);
    MxcsrScope csr(test::kMxcsrDefault);
    const struct {
        int mode;
        uint32_t control, flags;
    } modes[] = {{FE_TONEAREST, 0x000, FP_ROUND_NEAREST},
                 {FE_DOWNWARD, 0x400, FP_ROUND_DOWN},
                 {FE_UPWARD, 0x800, FP_ROUND_UP},
                 {FE_TOWARDZERO, 0xC00, FP_ROUND_TOWARD_ZERO}};
    for (const auto& m : modes) {
        ASSERT_EQ(std::fesetround(m.mode), 0);
        EXPECT_EQ(get_x87_control() & 0xC00, m.control);
        EXPECT_EQ(x87_control_to_flags(get_x87_control()) & FP_ROUND_MASK, m.flags);
    }
    for (const auto& m : modes) {
        ASSERT_EQ(std::fesetround(FE_TONEAREST), 0);
        update_fp_control_flags(m.flags, FP_ROUND_MASK);
        EXPECT_EQ(std::fegetround(), m.mode);
    }
    std::fesetround(FE_TONEAREST);
}

TEST(X87Control, UpdateThroughFlags) {
    X87ControlScope scope(0x027F);
    // Rounding toward zero, the rest left as it was.
    const FpControlFlags before = x87_control_to_flags(0x027F);
    EXPECT_EQ(update_fp_control_flags(0x300, 0x300), before | FP_ROUND_TOWARD_ZERO);
    EXPECT_EQ(test::read_x87_control(), 0x0E7F);
    // Precision 0x30000 loads the 24-bit hardware precision.
    EXPECT_EQ(update_fp_control_flags(0x30000, 0x30000), (before & ~FP_PRECISION_MASK) | 0x30300u);
    EXPECT_EQ(test::read_x87_control() & 0x0300, 0x0000);
    // Bits outside the mask are not taken from value.
    // (Unmasking invalid is safe with its flag clear and no x87 work until
    // the scope restores the word.)
    load_x87_control(0x027F);
    clear_x87_status();
    EXPECT_EQ(update_fp_control_flags(0xFFFFFFFFu & ~FP_INVALID, FP_INVALID), before & ~FP_INVALID);
    EXPECT_EQ(test::read_x87_control(), 0x027E);
    load_x87_control(0x027F);
    EXPECT_EQ(update_fp_control_flags(FP_INFINITY_CONTROL | FP_PRECISION_64, FP_INFINITY_CONTROL | FP_PRECISION_MASK),
              (before & ~FP_PRECISION_MASK) | FP_INFINITY_CONTROL);
    EXPECT_EQ(test::read_x87_control(), 0x137F);
    // Nothing changes when the mask is empty.
    load_x87_control(0x0A7F);
    EXPECT_EQ(update_fp_control_flags(0xFFFFFFFFu, 0), x87_control_to_flags(0x0A7F));
    EXPECT_EQ(test::read_x87_control(), 0x0A7F);
}

// ---- the x87 status word ---------------------------------------------------

// x87 operations that raise one exception each (long double is x87 on
// every x86 target), with the status bit and flag they set.
long double raise_x87(int which) {
    volatile long double zero = 0.0L, one = 1.0L, three = 3.0L, big = LDBL_MAX, tiny = LDBL_MIN;
    volatile double denormal = std::numeric_limits<double>::denorm_min();
    switch (which) {
        case 0: return zero / zero;               // invalid
        case 1: return one / zero;                // zero divide
        case 2: return big * big;                 // overflow (and inexact)
        case 3: return tiny * tiny;               // underflow (and inexact)
        case 4: return one / three;               // inexact
        default: return static_cast<long double>(denormal);  // denormal operand
    }
}

TEST(X87Status, RaisedFlagsReadAndClear) {
    X87ControlScope scope(0x037F);
    const struct {
        const char* what;
        uint32_t status, flag;
        int fenv;
    } cases[] = {{"invalid", 0x01, FP_INVALID, FE_INVALID},     {"zero divide", 0x04, FP_ZERO_DIVIDE, FE_DIVBYZERO},
                 {"overflow", 0x08, FP_OVERFLOW, FE_OVERFLOW}, {"underflow", 0x10, FP_UNDERFLOW, FE_UNDERFLOW},
                 {"inexact", 0x20, FP_INEXACT, FE_INEXACT},    {"denormal", 0x02, FP_DENORMAL, 0}};
    for (int i = 0; i < 6; ++i) {
        const auto& c = cases[i];
        clear_x87_status();
        std::feclearexcept(FE_ALL_EXCEPT);
        EXPECT_EQ(get_x87_status() & 0x3F, 0u);
        EXPECT_EQ(get_fp_status_flags(), 0u);
        volatile long double sink = raise_x87(i);
        (void)sink;
        EXPECT_EQ(get_x87_status() & c.status, c.status) << c.what;
        EXPECT_NE(get_fp_status_flags() & c.flag, 0u) << c.what;
        if (c.fenv) {
            EXPECT_NE(std::fetestexcept(c.fenv), 0) << c.what;
        }
        EXPECT_EQ(x87_status_to_flags(get_x87_status()), get_fp_status_flags());
        const FpControlFlags flags = clear_fp_status_flags();
        EXPECT_NE(flags & c.flag, 0u) << c.what;
        EXPECT_EQ(get_x87_status() & 0xFF, 0u) << c.what << ": cleared";
        if (c.fenv) {
            EXPECT_EQ(std::fetestexcept(c.fenv), 0) << c.what;
        }
    }
    volatile long double sink = raise_x87(1);
    (void)sink;
    const uint32_t raw = clear_x87_status();
    EXPECT_EQ(raw & 0x04, 0x04u) << "read before clearing";
    EXPECT_EQ(get_x87_status() & 0xFF, 0u);
}

// ---- MXCSR -----------------------------------------------------------------

TEST(Mxcsr, RawRoutinesAgreeWithStmxcsr) {
    MxcsrScope scope(0x1F80);
    EXPECT_EQ(get_mxcsr(), test::read_mxcsr());
    load_mxcsr(0x7FA0);
    EXPECT_EQ(test::read_mxcsr(), 0x7FA0u);
    EXPECT_EQ(get_mxcsr(), 0x7FA0u);
    EXPECT_EQ(reset_mxcsr(), 0x7FA0u);
    EXPECT_EQ(test::read_mxcsr(), 0x1F80u);

    EXPECT_EQ(update_mxcsr(0xFFFF6000u, 0x6000), 0x1F80u);  // value masked
    EXPECT_EQ(test::read_mxcsr(), 0x7F80u);
    EXPECT_EQ(update_mxcsr(0x8000, 0xE000), 0x7F80u);
    EXPECT_EQ(test::read_mxcsr(), 0x9F80u);

    load_mxcsr(0x1F80);
    EXPECT_EQ(set_mxcsr_rounding(0x2000), 0x1F80u);
    EXPECT_EQ(test::read_mxcsr(), 0x3F80u);
    EXPECT_EQ(set_mxcsr_rounding(0x2000), 0x3F80u);  // already so
    EXPECT_EQ(test::read_mxcsr(), 0x3F80u);
    EXPECT_EQ(set_mxcsr_rounding(0x8000), 0x3F80u);  // rc not masked: FZ comes with it
    EXPECT_EQ(test::read_mxcsr(), 0x9F80u);
}

// Bits 16-31 are reserved and would fault if loaded: they are dropped.
TEST(Mxcsr, ReservedBitsAreNeverLoaded) {
    MxcsrScope scope(0x1F80);
    load_mxcsr(0xFFFF1F80u);
    EXPECT_EQ(test::read_mxcsr(), 0x1F80u);
    update_mxcsr(0xFFFF0000u, 0xFFFF0000u);
    EXPECT_EQ(test::read_mxcsr(), 0x1F80u);
    set_mxcsr_rounding(0x00016000u);
    EXPECT_EQ(test::read_mxcsr(), 0x7F80u);
}

TEST(Mxcsr, AgreesWithFenv) {
    MxcsrScope csr(test::kMxcsrDefault);
    X87ControlScope x87(0x027F);
    const struct {
        int mode;
        uint32_t rc;
    } modes[] = {{FE_DOWNWARD, 0x2000}, {FE_UPWARD, 0x4000}, {FE_TOWARDZERO, 0x6000}, {FE_TONEAREST, 0x0000}};
    for (const auto& m : modes) {
        ASSERT_EQ(std::fesetround(m.mode), 0);
        EXPECT_EQ(get_mxcsr() & 0x6000, m.rc);
    }
    // A float (SIMD) division by zero sets the MXCSR flag the platform sees.
    std::feclearexcept(FE_ALL_EXCEPT);
    load_mxcsr(0x1F80);
    volatile float zero = 0.0f, one = 1.0f;
    volatile float q = one / zero;
    (void)q;
    EXPECT_EQ(get_mxcsr() & 0x04, 0x04u);
    EXPECT_NE(std::fetestexcept(FE_DIVBYZERO), 0);
    reset_mxcsr();
    EXPECT_EQ(get_mxcsr(), 0x1F80u);
}

TEST(Mxcsr, DenormalsAreZeroProbe) {
    // The machine's own answer: DAZ sticks when loaded and makes a
    // denormal operand count as zero.
    MxcsrScope scope(0x1F80);
    const int supported = daz_supported();
    if (!supported) GTEST_SKIP() << "this processor has no DAZ";
    load_mxcsr(0x1FC0);
    EXPECT_EQ(get_mxcsr() & 0x40, 0x40u);
    volatile float denormal = 1e-40f, one = 1.0f;
    volatile float product = denormal * one;
    EXPECT_EQ(product, 0.0f);
    load_mxcsr(0x1F80);
    volatile float kept = denormal * one;
    EXPECT_NE(kept, 0.0f);
    EXPECT_EQ(daz_supported(), 1) << "the answer does not depend on MXCSR";
}

// ---- NaN and finiteness ------------------------------------------------------

TEST(DoubleClasses, NanAndFinite) {
    const struct {
        uint64_t bits;
        int nan, finite;
    } cases[] = {
        {0x7FF8000000000000ull, 1, 0},  // quiet NaN
        {0x7FF0000000000001ull, 1, 0},  // signalling NaN, lowest fraction bit
        {0x7FF4000000000000ull, 1, 0},  // signalling, top bit below the quiet bit
        {0x7FF1000000000000ull, 1, 0},  // signalling, a bit of the upper 16
        {0xFFF8000000000001ull, 1, 0},
        {0xFFF7FFFFFFFFFFFFull, 1, 0},
        {0x7FFFFFFFFFFFFFFFull, 1, 0},
        {0x7FF0000000000000ull, 0, 0},  // +infinity
        {0xFFF0000000000000ull, 0, 0},  // -infinity
        {0x7FEFFFFFFFFFFFFFull, 0, 1},  // largest finite
        {0x0000000000000001ull, 0, 1},  // smallest subnormal
        {0x8000000000000000ull, 0, 1},
        {0x0000000000000000ull, 0, 1},
        {0x3FF0000000000000ull, 0, 1},
        {0x7FE8000000000000ull, 0, 1},  // quiet-bit position set, exponent not all ones
        {0x0008000000000000ull, 0, 1},
    };
    for (const auto& c : cases) {
        const double x = double_of(c.bits);
        EXPECT_EQ(is_nan_double(x), c.nan) << std::hex << c.bits;
        EXPECT_EQ(is_finite_double(x), c.finite) << std::hex << c.bits;
        EXPECT_EQ(is_nan_double(x), std::isnan(x) ? 1 : 0) << std::hex << c.bits;
        EXPECT_EQ(is_finite_double(x), std::isfinite(x) ? 1 : 0) << std::hex << c.bits;
    }
    // Every exponent with a spread of fractions, against the platform.
    for (uint64_t e = 0; e < 0x800; ++e) {
        for (uint64_t f : {0ull, 1ull, 0x8000000000000ull, 0x4000000000000ull, 0xFFFFFFFFFFFFFull, 0x1000000000000ull}) {
            for (uint64_t s : {0ull, 1ull << 63}) {
                const double x = double_of(s | (e << 52) | f);
                ASSERT_EQ(is_nan_double(x), std::isnan(x) ? 1 : 0) << e << " " << f;
                ASSERT_EQ(is_finite_double(x), std::isfinite(x) ? 1 : 0) << e << " " << f;
            }
        }
    }
}

}  // namespace
}  // namespace zel32
