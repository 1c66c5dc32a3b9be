// Helpers of the FFT tests: each path's record routines by path index, and
// references computed in long double for the table contents.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "fft/record/record.h"
#include "fft/record/tables.h"
#include "fft/tuning.h"
#include "support/bits.h"
#include "support/paths.h"

namespace zel32::test {

struct FftRecordRoutines {
    Status (*sizes)(int32_t order, int32_t flag, AlgorithmHint hint, int32_t* spec, int32_t* init, int32_t* work);
    Status (*init)(FftSpec** out, int32_t order, int32_t flag, AlgorithmHint hint, void* memory, void* scratch);
    Status (*zero)(void* block, int32_t nbytes);
    void* (*twiddles)(int32_t order, const float* sine, int32_t sine_order, float* dest);
};

inline const FftRecordRoutines kFftRecord[kPathCount] = {
    {generic::fft_spec_sizes, generic::fft_spec_init, generic::zero_bytes, generic::build_fft_twiddles},
    {sse2::fft_spec_sizes, sse2::fft_spec_init, sse2::zero_bytes, sse2::build_fft_twiddles},
    {sse3::fft_spec_sizes, sse3::fft_spec_init, sse3::zero_bytes, sse3::build_fft_twiddles},
    {ssse3::fft_spec_sizes, ssse3::fft_spec_init, ssse3::zero_bytes, ssse3::build_fft_twiddles},
    {sse41::fft_spec_sizes, sse41::fft_spec_init, sse41::zero_bytes, sse41::build_fft_twiddles},
    {avx::fft_spec_sizes, avx::fft_spec_init, avx::zero_bytes, avx::build_fft_twiddles},
};

inline const FftTuning& fft_tuning(int path) { return kFftTuning[path]; }

// A record made by the path's own size query and initialisation in memory
// the test holds; its owner flag stays 0.
struct HeldRecord {
    HeldRecord(int path, int32_t order, int32_t flag, AlgorithmHint hint = HINT_NONE) {
        status = kFftRecord[path].sizes(order, flag, hint, &spec_bytes, &init_bytes, &work_bytes);
        if (status != STATUS_OK) return;
        memory.resize(static_cast<size_t>(spec_bytes));
        scratch.resize(static_cast<size_t>(init_bytes) + 1);
        status = kFftRecord[path].init(&spec, order, flag, hint, memory.data(), init_bytes > 0 ? scratch.data() : nullptr);
    }
    Status status;
    int32_t spec_bytes = 0, init_bytes = 0, work_bytes = 0;
    std::vector<unsigned char> memory, scratch;
    FftSpec* spec = nullptr;
};

// A block of exactly `bytes` at `offset` from a 64-byte boundary, canaries
// around it: where a record is laid out, to see that it stays inside.
class CanaryBlock {
public:
    static constexpr unsigned char kCanary = 0xC3;
    CanaryBlock(size_t bytes, size_t offset) : storage_(bytes + offset + 256, kCanary), bytes_(bytes) {
        unsigned char* base = storage_.data() + 64;
        base += (64 - reinterpret_cast<uintptr_t>(base) % 64) % 64;
        at_ = base + offset;
    }
    unsigned char* get() { return at_; }
    bool outside_intact() const {
        for (const unsigned char* p = storage_.data(); p < at_; ++p)
            if (*p != kCanary) return false;
        for (const unsigned char* p = at_ + bytes_; p < storage_.data() + storage_.size(); ++p)
            if (*p != kCanary) return false;
        return true;
    }

private:
    std::vector<unsigned char> storage_;
    size_t bytes_;
    unsigned char* at_;
};

constexpr int32_t kAllFlags[] = {SCALE_FORWARD_BY_N, SCALE_INVERSE_BY_N, SCALE_BY_SQRT_N, SCALE_NONE};

// Floats a TwiddleBlocks4 table of an order fills of its 2N-float room.
inline size_t blocks4_length(int order, bool odd_radix2_last) {
    const size_t n = size_t(1) << order;
    return ((order & 1) && !odd_radix2_last) ? 2 * n - 16 : 2 * n - 8;
}

// How far the header has grown beyond its 84 bytes with 4-byte pointers.
constexpr int32_t kHeaderGrowth = FFT_SPEC_HEADER_BYTES - 84;

// sin and cos of 2*pi*k/length in long double, k >= 0 an integer and
// length a multiple of 4: folded into the first quarter wave in integers,
// so that the zeros and ones of the axes are exact. Callers hold the x87
// precision control at 64 bits (X87ControlScope(0x037F)): threads on
// Windows start at 53.
inline long double turn_sin(uint64_t k, uint64_t length) {
    const uint64_t r = k % length, q = length / 4;
    const auto quarter = [&](uint64_t j) {
        return std::sin(6.283185307179586476925286766559L * static_cast<long double>(j) /
                        static_cast<long double>(length));
    };
    if (r <= q) return quarter(r);
    if (r <= 2 * q) return quarter(2 * q - r);
    if (r <= 3 * q) return -quarter(r - 2 * q);
    return -quarter(length - r);
}
inline long double turn_cos(uint64_t k, uint64_t length) { return turn_sin(k + length / 4, length); }

// The float nearest v (one rounding from long double).
inline float nearest_float(long double v) { return static_cast<float>(v); }

// Whether got is the float nearest v, or (allow_tie) its neighbour across a
// rounding tie that lies within a few double ulps of v: a table computed
// through doubles may land on either side there.
inline bool float_matches(float got, long double v, bool allow_tie) {
    const float want = nearest_float(v);
    if (got == want) return true;
    if (!allow_tie) return false;
    const uint32_t a = bits_of(got), b = bits_of(want);
    if ((a > b ? a - b : b - a) != 1) return false;
    const long double tie = (static_cast<long double>(got) + static_cast<long double>(want)) / 2;
    const long double double_ulp = std::ldexp(1.0L, std::ilogb(static_cast<double>(v)) - 52);
    return std::fabs(v - tie) <= 8 * double_ulp;
}

}  // namespace zel32::test
