// Shared pieces of the element-wise arithmetic tests: arrays placed at any
// address between guard pages, test values, rounding environments, and the
// one-rounding references the results are checked against.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "support/bits.h"
#include "support/fpu.h"
#include "support/guarded.h"
#include "support/paths.h"

namespace zel32::test {

inline std::vector<uint32_t> bit_patterns(const std::vector<float>& v) {
    std::vector<uint32_t> out(v.size());
    for (size_t i = 0; i < v.size(); ++i) out[i] = bits_of(v[i]);
    return out;
}

// Placement of an array: kAtEnd puts its last byte just below a guard page;
// any other value is the distance in bytes above the lower guard page.
constexpr size_t kAtEnd = ~size_t(0);
// Element offsets 0 to 3 (16-byte alignment classes) and byte misalignments.
constexpr size_t kOffsets[] = {0, 4, 8, 12, 1, 2, 3};

// An array of floats placed between guard pages. The 64 bytes on either
// side of it (as far as the guards allow) are painted, so stray stores show
// up as well as stray accesses beyond the guards.
class Slot : public GuardedSlot {
public:
    explicit Slot(size_t capacity_bytes) : GuardedSlot(capacity_bytes + 64, kPaint, 64) {}

    float* place(size_t floats, size_t offset) {
        const size_t bytes = floats * sizeof(float);
        return reinterpret_cast<float*>(offset == kAtEnd ? at_upper(bytes) : above_lower(bytes, offset));
    }

    float get(size_t i) const {
        float v;
        std::memcpy(&v, data() + 4 * i, sizeof v);
        return v;
    }
    void set(size_t i, float v) { std::memcpy(data() + 4 * i, &v, sizeof v); }
    void fill(const std::vector<float>& values) {
        for (size_t i = 0; i < values.size(); ++i) set(i, values[i]);
    }
    std::vector<float> read(size_t floats) const {
        std::vector<float> out(floats);
        for (size_t i = 0; i < floats; ++i) out[i] = get(i);
        return out;
    }
};

// Test values: mostly finite floats of random sign, significand and exponent
// in [min_exp, max_exp]; with specials, now and then a zero of either sign,
// an infinity, a quiet NaN or a denormal.
class Values {
public:
    explicit Values(uint32_t seed, int min_exp = -12, int max_exp = 12, bool specials = true)
        : rng_(seed), min_exp_(min_exp), max_exp_(max_exp), specials_(specials) {}

    float next() {
        const uint32_t r = rng_();
        if (specials_ && r % 16 == 0) {
            static const uint32_t kSpecial[] = {0x00000000u, 0x80000000u, 0x7F800000u, 0xFF800000u,
                                                0x7FC00000u, 0x00000003u, 0x807FFFFFu, 0x00400000u};
            return float_of(kSpecial[(r >> 4) % 8]);
        }
        const uint32_t span = uint32_t(max_exp_ - min_exp_ + 1);
        const uint32_t exponent = uint32_t(127 + min_exp_) + rng_() % span;
        return float_of((rng_() & 0x80000000u) | (exponent << 23) | (rng_() & 0x7FFFFFu));
    }

    std::vector<float> make(size_t n) {
        std::vector<float> v(n);
        for (float& x : v) x = next();
        return v;
    }

private:
    std::mt19937 rng_;
    int min_exp_, max_exp_;
    bool specials_;
};

// A value the compiler cannot fold: references for constant inputs must be
// computed at run time, under the rounding mode the test has set.
inline float at_run_time(float x) {
    volatile float v = x;
    return v;
}

// References. A sum or product of two floats formed in double and converted
// to float is the single rounding of the exact result in every rounding
// mode: the exact product fits a double, and double has more than twice
// float's precision, so rounding twice to nested grids rounds once.
inline float one_rounding_sum(float x, float y) { return float(double(x) + double(y)); }
inline float one_rounding_product(float x, float y) { return float(double(x) * double(y)); }

// The arrays of one operation, each between guard pages: its sources, then
// its destination last (for an in-place operation, the source it rewrites).
class Arrays {
public:
    Arrays(int arrays, size_t capacity_bytes) {
        for (int a = 0; a < arrays; ++a) slots_.emplace_back(new Slot(capacity_bytes));
    }
    int size() const { return int(slots_.size()); }
    Slot& operator[](int a) { return *slots_[size_t(a)]; }

private:
    std::vector<std::unique_ptr<Slot>> slots_;
};

using Contents = std::vector<std::vector<float>>;

// One call. Each array holds `floats` floats placed at its offset and filled
// from values; run(pointers, k) calls the operation, k being a random scalar
// for the operations that take one. Afterwards float i of the destination
// must be want(before, i, k), before holding each array's contents before
// the call; the sources must be unchanged and nothing around any array may
// have changed. Reports the first difference and returns false.
template <class Run, class Want>
bool check_call(Arrays& arrays, size_t floats, const size_t* offsets, Values& values, Run&& run, Want&& want,
                const std::string& where) {
    const int last = arrays.size() - 1;
    Contents before(size_t(arrays.size()));
    float* pointers[3] = {};
    for (int a = 0; a <= last; ++a) {
        pointers[a] = arrays[a].place(floats, offsets[a]);
        before[size_t(a)] = values.make(floats);
        arrays[a].fill(before[size_t(a)]);
    }
    const float k = values.next();
    const Status status = run(pointers, k);
    if (status != STATUS_OK) {
        ADD_FAILURE() << where << ": status " << status;
        return false;
    }
    for (size_t i = 0; i < floats; ++i) {
        const float expected = want(before, i, k), actual = arrays[last].get(i);
        if (!same_result(expected, actual)) {
            ADD_FAILURE() << where << ", float " << i << ": want " << expected << " (0x" << std::hex
                          << bits_of(expected) << "), got " << actual << " (0x" << bits_of(actual) << std::dec << ")";
            return false;
        }
    }
    for (int a = 0; a <= last; ++a) {
        if (a < last && bit_patterns(arrays[a].read(floats)) != bit_patterns(before[size_t(a)])) {
            ADD_FAILURE() << where << ": source " << a << " changed";
            return false;
        }
        if (!arrays[a].untouched_outside()) {
            ADD_FAILURE() << where << ": bytes around array " << a << " changed";
            return false;
        }
    }
    return true;
}

inline std::string describe(int count, const size_t* offsets, int arrays) {
    std::string s = "count " + std::to_string(count) + ", offsets";
    for (int a = 0; a < arrays; ++a) s += offsets[a] == kAtEnd ? " end" : " " + std::to_string(offsets[a]);
    return s;
}

// check_call for counts 1 to 40 with every combination of kOffsets for the
// arrays and once more with every array ending at a guard page, in every
// rounding mode. run(pointers, count, k); floats_per_count is 2 for complex
// elements.
template <class Run, class Want>
void check_small_cases(int arrays, Values& values, Run&& run, Want&& want, size_t floats_per_count = 1) {
    Arrays slots(arrays, 40 * 4 * floats_per_count + 16);
    const size_t n_offsets = sizeof kOffsets / sizeof kOffsets[0];
    size_t combos = 1;
    for (int a = 0; a < arrays; ++a) combos *= n_offsets;
    for (const Rounding& r : kRoundings) {
        RoundingScope scope(r);
        for (int count = 1; count <= 40; ++count) {
            for (size_t c = 0; c <= combos; ++c) {
                size_t offsets[3] = {kAtEnd, kAtEnd, kAtEnd};
                if (c < combos) {
                    size_t rest = c;
                    for (int a = 0; a < arrays; ++a, rest /= n_offsets) offsets[a] = kOffsets[rest % n_offsets];
                }
                const auto call = [&](float* const* p, float k) { return run(p, count, k); };
                if (!check_call(slots, size_t(count) * floats_per_count, offsets, values, call, want,
                                std::string(r.name) + ", " + describe(count, offsets, arrays))) {
                    return;
                }
            }
        }
    }
}

// check_call for one long count at each listed placement (an offset per
// array), rounding to nearest.
template <class Run, class Want>
void check_long(int arrays, int count, const std::vector<std::vector<size_t>>& placements, Values& values, Run&& run,
                Want&& want, size_t floats_per_count = 1) {
    const size_t floats = size_t(count) * floats_per_count;
    Arrays slots(arrays, floats * 4 + 16);
    RoundingScope scope(kNearest);
    for (const std::vector<size_t>& offsets : placements) {
        const auto call = [&](float* const* p, float k) { return run(p, count, k); };
        if (!check_call(slots, floats, offsets.data(), values, call, want, describe(count, offsets.data(), arrays))) {
            return;
        }
    }
}

// The checks of an operation on a source and a destination, called as
// call(src, dst, count) on arrays of 8 floats: either pointer null gives
// STATUS_NULL_POINTER whatever the count, then a count below 1 gives
// STATUS_BAD_SIZE, and a failed call writes nothing.
template <class Call>
void expect_source_destination_checks(Call&& call) {
    float src[8] = {2, 2, 2, 2, 2, 2, 2, 2}, dst[8];
    struct Case {
        bool src_null, dst_null;
        int count;
        Status want;
    };
    const Case cases[] = {
        {true, false, 0, STATUS_NULL_POINTER},      {false, true, -1, STATUS_NULL_POINTER},
        {true, true, 4, STATUS_NULL_POINTER},       {true, false, INT32_MIN, STATUS_NULL_POINTER},
        {false, false, 0, STATUS_BAD_SIZE},         {false, false, -3, STATUS_BAD_SIZE},
        {false, false, INT32_MIN, STATUS_BAD_SIZE}, {false, false, 3, STATUS_OK},
    };
    for (const Case& c : cases) {
        std::fill(dst, dst + 8, 3.0f);
        EXPECT_EQ(call(c.src_null ? nullptr : src, c.dst_null ? nullptr : dst, c.count), c.want)
            << "count " << c.count << (c.src_null ? ", null source" : "") << (c.dst_null ? ", null destination" : "");
        EXPECT_EQ(dst[0] != 3.0f, c.want == STATUS_OK) << "count " << c.count;
        EXPECT_EQ(dst[7], 3.0f);
    }
}

}  // namespace zel32::test
