// The narrow conversion kernels of each SIMD path for the tests (no export
// reaches them), and what each gives for one element, worked out on the
// source's bits with integer arithmetic: the value is sig * 2^exp, scaled by
// moving exp, rounded by the rule that the form and the caller's MXCSR
// select, and saturated to the target.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>

#include "convert_test_support.h"
#include "support/fpu.h"
#include "vector/convert/narrow_convert.h"

namespace zel32::test {

enum class Target { int8, uint8, int16, uint16, int32 };
enum class Mode { truncate, nearest, half_away };

struct Conversion {
    Target target;
    Mode mode;
};

inline const char* target_name(Target t) {
    static const char* const names[] = {"int8", "uint8", "int16", "uint16", "double->int32"};
    return names[int(t)];
}
inline const char* mode_name(Mode m) {
    static const char* const names[] = {"truncate", "nearest", "half away"};
    return names[int(m)];
}

inline size_t out_size(Target t) {
    static const size_t sizes[] = {1, 1, 2, 2, 4};
    return sizes[int(t)];
}
inline size_t in_size(Target t) { return t == Target::int32 ? 8 : 4; }

inline int64_t lowest(Target t) {
    static const int64_t v[] = {-128, 0, -32768, 0, INT32_MIN};
    return v[int(t)];
}
inline int64_t highest(Target t) {
    static const int64_t v[] = {127, 255, 32767, 65535, INT32_MAX};
    return v[int(t)];
}

// Every target in every form.
inline const Conversion kConversions[] = {
    {Target::int8, Mode::truncate},   {Target::int8, Mode::nearest},   {Target::int8, Mode::half_away},
    {Target::uint8, Mode::truncate},  {Target::uint8, Mode::nearest},  {Target::uint8, Mode::half_away},
    {Target::int16, Mode::truncate},  {Target::int16, Mode::nearest},  {Target::int16, Mode::half_away},
    {Target::uint16, Mode::truncate}, {Target::uint16, Mode::nearest}, {Target::uint16, Mode::half_away},
    {Target::int32, Mode::truncate},  {Target::int32, Mode::nearest},  {Target::int32, Mode::half_away},
};

struct NarrowKernels {
    void (*int8)(const float*, int8_t*, int, int, int);
    void (*uint8)(const float*, uint8_t*, int, int, int);
    void (*int16)(const float*, int16_t*, int, int, int);
    void (*uint16)(const float*, uint16_t*, int, int, int);
    void (*int32)(const double*, int32_t*, int, int, int);
    void (*int8_half_away)(const float*, int8_t*, int, int);
    void (*uint8_half_away)(const float*, uint8_t*, int, int);
    void (*int16_half_away)(const float*, int16_t*, int, int);
    void (*uint16_half_away)(const float*, uint16_t*, int, int);
    void (*int32_half_away)(const double*, int32_t*, int, int);
    void (*shift)(const int64_t*, int32_t*, int, int);
};

#define ZEL32_NARROW_ROW(ns)                                                                                  \
    NarrowKernels {                                                                                           \
        &ns::float_to_int8_kernel, &ns::float_to_uint8_kernel, &ns::float_to_int16_kernel,                    \
            &ns::float_to_uint16_kernel, &ns::double_to_int32_kernel, &ns::float_to_int8_half_away_kernel,    \
            &ns::float_to_uint8_half_away_kernel, &ns::float_to_int16_half_away_kernel,                       \
            &ns::float_to_uint16_half_away_kernel, &ns::double_to_int32_half_away_kernel,                     \
            &ns::int64_to_int32_shift_kernel                                                                  \
    }
inline const NarrowKernels kNarrowKernels[kPathCount] = ZEL32_SIMD_PATH_TABLE(ZEL32_NARROW_ROW);
#undef ZEL32_NARROW_ROW

// Runs the form of one target: the half-away kernel, or the other with the
// nearest flag. Entry names the kernel that runs, so that conversions with
// equal entries are known to run the same code.
using NarrowEntry = const void*;

template <class In, class Out>
inline NarrowEntry run_form(void (*flagged)(const In*, Out*, int, int, int), void (*half_away)(const In*, Out*, int, int),
                            Mode mode, const void* src, void* dst, int count, int scale) {
    if (count < 0) return mode == Mode::half_away ? reinterpret_cast<NarrowEntry>(half_away)
                                                 : reinterpret_cast<NarrowEntry>(flagged);
    const In* s = static_cast<const In*>(src);
    Out* d = static_cast<Out*>(dst);
    if (mode == Mode::half_away) {
        half_away(s, d, count, scale);
    } else {
        flagged(s, d, count, mode == Mode::nearest ? 1 : 0, scale);
    }
    return nullptr;
}

// With a negative count nothing runs and the entry comes back.
inline NarrowEntry run_narrow(int path, Conversion c, const void* src, void* dst, int count, int scale) {
    const NarrowKernels& k = kNarrowKernels[path];
    switch (c.target) {
    case Target::int8: return run_form(k.int8, k.int8_half_away, c.mode, src, dst, count, scale);
    case Target::uint8: return run_form(k.uint8, k.uint8_half_away, c.mode, src, dst, count, scale);
    case Target::int16: return run_form(k.int16, k.int16_half_away, c.mode, src, dst, count, scale);
    case Target::uint16: return run_form(k.uint16, k.uint16_half_away, c.mode, src, dst, count, scale);
    case Target::int32: return run_form(k.int32, k.int32_half_away, c.mode, src, dst, count, scale);
    }
    return nullptr;
}

inline NarrowEntry narrow_entry(int path, Conversion c) { return run_narrow(path, c, nullptr, nullptr, -1, 0); }

// Element i of a result array, widened.
inline int64_t result_at(Target t, const void* dst, size_t i) {
    const unsigned char* p = static_cast<const unsigned char*>(dst) + i * out_size(t);
    switch (t) {
    case Target::int8: return int8_t(*p);
    case Target::uint8: return *p;
    case Target::int16: { int16_t v; std::memcpy(&v, p, 2); return v; }
    case Target::uint16: { uint16_t v; std::memcpy(&v, p, 2); return v; }
    case Target::int32: { int32_t v; std::memcpy(&v, p, 4); return v; }
    }
    return 0;
}

// Integer roundings of an exact value.
enum class Rule { truncate, nearest_even, half_away, half_toward_zero };

constexpr int kRules = 4;
constexpr int64_t kBeyondEveryTarget = int64_t(1) << 40;

// (-1)^negative * sig * 2^exp rounded by each Rule, saturated to
// +-kBeyondEveryTarget.
inline std::array<int64_t, kRules> round_by_every_rule(bool negative, uint64_t sig, int64_t exp) {
    uint64_t whole = 0;
    bool above_half = false, exactly_half = false;
    if (sig == 0 || exp <= -64) {
        whole = 0;  // nothing, or below 2^-11: far below one half
    } else if (exp >= 0) {
        const bool beyond = exp >= 40 || (sig >> (40 - exp)) != 0;
        whole = beyond ? uint64_t(kBeyondEveryTarget) : sig << exp;
    } else {
        const int shift = int(-exp);
        const uint64_t rest = sig & ((uint64_t(1) << shift) - 1), half = uint64_t(1) << (shift - 1);
        whole = sig >> shift, above_half = rest > half, exactly_half = rest == half;
        if (whole > uint64_t(kBeyondEveryTarget)) whole = uint64_t(kBeyondEveryTarget);
    }
    const uint64_t magnitude[kRules] = {
        whole,                                                           // truncate
        whole + ((above_half || (exactly_half && (whole & 1) != 0)) ? 1 : 0),  // nearest even
        whole + ((above_half || exactly_half) ? 1 : 0),                  // half away
        whole + (above_half ? 1 : 0),                                    // half toward zero
    };
    std::array<int64_t, kRules> out;
    for (int r = 0; r < kRules; ++r) out[size_t(r)] = negative ? -int64_t(magnitude[r]) : int64_t(magnitude[r]);
    return out;
}

// The same by one rule, saturated to [lo, hi].
inline int64_t round_exact(bool negative, uint64_t sig, int64_t exp, Rule rule, int64_t lo, int64_t hi) {
    const int64_t v = round_by_every_rule(negative, sig, exp)[size_t(rule)];
    return v < lo ? lo : v > hi ? hi : v;
}

// The caller's MXCSR parts that shape a result.
struct Caller {
    uint32_t mxcsr = kMxcsrDefault;
    uint32_t rounding() const { return mxcsr & 0x6000; }
    bool daz() const { return (mxcsr & kMxcsrDaz) != 0; }
    bool ftz() const { return (mxcsr & kMxcsrFtz) != 0; }
};

// One source element as the kernels see it after the scaling: a NaN
// source, a NaN that only the scaling made (an infinity times a factor that
// became 0), or an exact value (-1)^negative * sig * 2^exp (an infinity as
// a huge exp). mode matters only for where DAZ stays in force.
struct Scaled {
    enum Kind { source_nan, scaling_nan, value } kind = value;
    bool negative = false;
    uint64_t sig = 0;
    int64_t exp = 0;
};

inline Scaled scaled_source(bool is_double, uint64_t bits, int64_t scale, Mode mode, Caller caller = {}) {
    const int mant_bits = is_double ? 52 : 23, exp_bits = is_double ? 11 : 8;
    const uint64_t mant = bits & ((uint64_t(1) << mant_bits) - 1);
    const uint32_t e = uint32_t(bits >> mant_bits) & ((1u << exp_bits) - 1);
    Scaled v;
    v.negative = ((bits >> (mant_bits + exp_bits)) & 1) != 0;
    // DAZ stays in force unless the nearest form switches the rounding.
    const bool daz_in_loop = caller.daz() && !(mode == Mode::nearest && caller.rounding() != 0);
    // Scales 127..149 have a denormal float factor: 0 when the caller flushes
    // it (FZ), when DAZ reads the step before it (from 128 on), or for the
    // double kernels, whose widening reads it under the caller's DAZ; a
    // float kernel that keeps DAZ for its loop reads it as 0 there too.
    bool zero_factor = false;
    if (scale >= 127 && scale <= 149) {
        zero_factor = caller.ftz() || (caller.daz() && (scale >= 128 || is_double)) || (!is_double && daz_in_loop);
    }
    if (e == (1u << exp_bits) - 1) {
        if (mant != 0) {
            v.kind = Scaled::source_nan;
        } else if (zero_factor) {
            v.kind = Scaled::scaling_nan;
        } else {
            v.sig = 1, v.exp = int64_t(1) << 40;
        }
        return v;
    }
    if ((e == 0 && (daz_in_loop || mant == 0)) || zero_factor) return v;  // 0
    v.sig = e != 0 ? (mant | (uint64_t(1) << mant_bits)) : mant;
    v.exp = (e != 0 ? int64_t(e) : 1) - (is_double ? 1075 : 150) - scale;
    return v;
}

// The rounding a form gives. The float half-away forms add 0.49999997 under
// the caller's rounding: rounded down (toward zero or down) an exact half
// stays below the next integer. The double form is exact under every one.
inline Rule rule_for(Conversion c, Caller caller = {}) {
    if (c.mode == Mode::truncate) return Rule::truncate;
    if (c.mode == Mode::nearest) return Rule::nearest_even;
    const bool rounds_down = caller.rounding() == 0x6000 || caller.rounding() == 0x2000;
    return c.target != Target::int32 && rounds_down ? Rule::half_toward_zero : Rule::half_away;
}

// A NaN source: 0 where the truncating/nearest forms zero it, else the clamp
// bound it became (the upper bound, or 0 for uint16's lower clamp). A NaN
// made by the scaling is no NaN source and keeps the bound in every form.
inline int64_t nan_result(Conversion c, Scaled::Kind kind) {
    const int64_t bound = c.target == Target::uint16 ? 0 : highest(c.target);
    return kind == Scaled::source_nan && c.mode != Mode::half_away ? 0 : bound;
}

// What one element of a float or double source (its bits, the low 32 for a
// float) gives for a conversion, scale and caller's MXCSR.
inline int64_t narrow_expected(Conversion c, uint64_t bits, int64_t scale, Caller caller = {}) {
    const Scaled v = scaled_source(c.target == Target::int32, bits, scale, c.mode, caller);
    if (v.kind != Scaled::value) return nan_result(c, v.kind);
    return round_exact(v.negative, v.sig, v.exp, rule_for(c, caller), lowest(c.target), highest(c.target));
}

// x / 2^shift rounded half away from zero, saturated to int32, worked out
// on the magnitude.
inline int32_t shift_expected(int64_t x, int shift) {
    const bool negative = x < 0;
    const uint64_t magnitude = negative ? 0 - uint64_t(x) : uint64_t(x);
    uint64_t q = magnitude >> shift;
    if (((magnitude >> (shift - 1)) & 1) != 0) ++q;
    if (negative) return q > uint64_t(1) << 31 ? INT32_MIN : int32_t(-int64_t(q));
    return q > uint64_t(INT32_MAX) ? INT32_MAX : int32_t(q);
}

}  // namespace zel32::test
