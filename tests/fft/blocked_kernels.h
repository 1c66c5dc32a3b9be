// The medium-order SIMD kernels as tests call them, directly on each path:
// the routines by path index, each order's BitrevIndexTable and
// TwiddleBlocks4 built by the record's own builders, and work buffers whose
// untouched bytes are seen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "fft/bitrev/bitrev.h"
#include "fft/radix/blocked.h"
#include "fft/record/tables.h"
#include "fft/tuning.h"
#include "support/bits.h"

namespace zel32::test {

struct BlockedRoutines {
    void (*bitrev_inplace)(ComplexFloat*, int, const int32_t*);
    void (*bitrev_copy)(const ComplexFloat*, ComplexFloat*, int, const int32_t*);
    void (*passes[2])(ComplexFloat*, int, const float*, float*, int);
    void (*medium[2])(const ComplexFloat*, ComplexFloat*, int, const float*, const int32_t*, float*);
};

#define ZEL32_BLOCKED_ROUTINES_OF(path)                                                              \
    BlockedRoutines {                                                                                \
        path::bitrev_complex_inplace, path::bitrev_complex_copy,                                     \
            {path::fft_radix_passes_forward, path::fft_radix_passes_inverse},                         \
            {path::fft_medium_forward, path::fft_medium_inverse},                                    \
    }

inline const BlockedRoutines kRoutines[kPathCount] = {
    {},
    ZEL32_BLOCKED_ROUTINES_OF(sse2),
    ZEL32_BLOCKED_ROUTINES_OF(sse3),
    ZEL32_BLOCKED_ROUTINES_OF(ssse3),
    ZEL32_BLOCKED_ROUTINES_OF(sse41),
    ZEL32_BLOCKED_ROUTINES_OF(avx),
};

// An order's BitrevIndexTable and TwiddleBlocks4 as a record of the path
// holds them, built by the record's own builders on 32-byte boundaries.
class Tables {
public:
    Tables(int path, int order) : storage_(size_t(1) << (order + 2)) {
        const size_t n = size_t(1) << order;
        std::vector<float> sine;
        const float* sine_table = FFT_SINE_TABLE_1024;
        int sine_order = FFT_SINE_TABLE_1024_ORDER;
        if (order > 10) {
            sine.resize(n / 4 + 16);
            float* at = static_cast<float*>(align(sine.data()));
            build_sine_table(order, at);
            sine_table = at;
            sine_order = order;
        }
        bitrev_ = static_cast<int32_t*>(align(storage_.data()));
        twiddles_ = static_cast<float*>(build_bitrev_index(order, bitrev_));
        build_twiddle_blocks4(order, sine_table, sine_order, kFftTuning[path].ODD_RADIX2_LAST, twiddles_);
    }
    const int32_t* bitrev() const { return bitrev_; }
    const float* twiddles() const { return twiddles_; }

private:
    static void* align(void* p) { return reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(p) + 31) & ~uintptr_t(31)); }
    std::vector<float> storage_;  // N/4 + 1 entries, 2N floats, slack
    int32_t* bitrev_;
    float* twiddles_;
};

// A work buffer of n points (8n bytes) on a 16-byte boundary whose bytes
// are all a NaN pattern no transform of finite data writes.
class Work {
public:
    static constexpr uint32_t kMark = 0xFFC0DEADu;
    explicit Work(size_t n) : storage_(2 * n + 8, test::float_of(kMark)) {
        at_ = storage_.data() + ((16 - reinterpret_cast<uintptr_t>(storage_.data()) % 16) % 16) / 4;
        floats_ = 2 * n;
    }
    float* get() { return at_; }
    size_t marks() const {
        size_t count = 0;
        for (size_t i = 0; i < floats_; ++i) count += test::bits_of(at_[i]) == kMark;
        return count;
    }
    bool untouched() const { return marks() == floats_; }

private:
    std::vector<float> storage_;
    float* at_;
    size_t floats_;
};

// Where the source and destination of a kernel lie: byte offsets from a
// 64-byte boundary, or one array for both.
struct Placement {
    const char* name;
    bool in_place;
    size_t src_offset, dst_offset;
    bool work_untouched;  // the destination serves as the work area
};

constexpr Placement kPlacements[] = {
    {"out of place, aligned", false, 0, 0, true},
    {"out of place, source offset", false, 8, 0, true},
    {"out of place, destination offset", false, 0, 8, false},
    {"in place, aligned", true, 0, 0, false},
    {"in place, offset", true, 8, 8, false},
};

// Split arrays: the real and the imaginary parts of complex points.
using Floats = std::vector<float>;

inline Floats real_parts(const std::vector<ComplexFloat>& x) {
    Floats out(x.size());
    for (size_t i = 0; i < x.size(); ++i) out[i] = x[i].re;
    return out;
}

inline Floats imaginary_parts(const std::vector<ComplexFloat>& x) {
    Floats out(x.size());
    for (size_t i = 0; i < x.size(); ++i) out[i] = x[i].im;
    return out;
}

inline std::vector<ComplexFloat> joined(const Floats& re, const Floats& im) {
    std::vector<ComplexFloat> out(re.size());
    for (size_t i = 0; i < re.size(); ++i) out[i] = {re[i], im[i]};
    return out;
}

}  // namespace zel32::test
