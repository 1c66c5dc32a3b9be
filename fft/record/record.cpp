// Sizes and initialisation of the complex FFT record. One plain body serves
// every path; a path's routines pass its row of kFftTuning (medium limit,
// table formats, work size) and its own header clearing.
#define ZEL32_TARGET generic

#include "fft/record/record.h"

#include <cmath>

#include "common/x87.h"
#include "fft/record/split_tables.h"
#include "fft/record/tables.h"
#include "vector/copy_fill/fill.h"

namespace zel32 {

namespace {

// The three counts of an order above 5 on a path: the tables of the medium
// route (twiddle room 8N + 32; the SIMD paths' work buffer) or the
// large-order tables, then the bit-reversal room, the header and the slack;
// the sine table of an order above 10 is built in the scratch; a work
// buffer gets 32 bytes for aligning the caller's block. In 64 bits: the
// largest record, about 1.2 GB at order 27, still fits an int32.
constexpr FftSplitCounts record_counts(const FftTuning& tuning, int32_t order) {
    const int64_t n = int64_t(1) << order;
    FftSplitCounts c{round_down_32(8 * n + 39), 0,
                     tuning.MEDIUM_WORK_BYTES_PER_POINT == 0
                         ? 0
                         : round_down_32(tuning.MEDIUM_WORK_BYTES_PER_POINT * n + 31)};
    if (order > tuning.FFT_MEDIUM_MAX_ORDER) c = fft_split_counts(tuning, order);
    const int64_t t = bitrev_room(n);
    c.spec_bytes += t + FFT_SPEC_FIXED_BYTES;
    if (order > FFT_SINE_TABLE_1024_ORDER) c.init_bytes += t + 32;
    if (c.work_bytes > 0) c.work_bytes += 32;
    return c;
}

constexpr bool counts_fit_int32() {
    for (int path = 0; path < kPathCount; ++path) {
        for (int32_t order = kFftTuning[path].FFT_SMALL_MAX_ORDER + 1; order <= FFT_MAX_ORDER; ++order) {
            const FftSplitCounts c = record_counts(kFftTuning[path], order);
            if (c.spec_bytes > INT32_MAX || c.init_bytes > INT32_MAX || c.work_bytes > INT32_MAX) return false;
        }
    }
    return true;
}
static_assert(counts_fit_int32(), "record sizes fit an int32");

// 1/sqrt(N) in double precision, rounded to float: the float nearest
// 1/sqrt(N), which for odd orders has the bits of 0.70710677 (0x3F3504F3)
// scaled by a power of two. The x87 steps round where a double is formed.
float inverse_sqrt_factor(int32_t n) {
    const double root = generic::x87_store_double(std::sqrt(static_cast<double>(n)));
    return generic::x87_store_float(generic::x87_store_double(1.0L / root));
}

}  // namespace

bool fft_spec_set_scaling(FftSpec* spec, int32_t flag, int32_t order) {
    const int64_t n = int64_t(1) << order;
    switch (flag) {
        case SCALE_FORWARD_BY_N:
        case SCALE_INVERSE_BY_N:
            spec->scale_forward = flag == SCALE_FORWARD_BY_N;
            spec->scale_inverse = flag == SCALE_INVERSE_BY_N;
            spec->scale_factor = static_cast<float>(1.0 / static_cast<double>(n));  // exactly 2^-order
            return true;
        case SCALE_BY_SQRT_N:
            spec->scale_forward = 1;
            spec->scale_inverse = 1;
            spec->scale_factor = inverse_sqrt_factor(int32_t(n));
            return true;
        case SCALE_NONE:
            return true;  // the factor stays 0.0
        default:
            return false;
    }
}

Status fft_spec_sizes_for(const FftTuning& tuning, int32_t order, int32_t flag, int32_t* spec_bytes,
                          int32_t* init_bytes, int32_t* work_bytes) {
    if (order < 0 || order > FFT_ORDER_LIMIT) return STATUS_BAD_ORDER;
    if (spec_bytes == nullptr || init_bytes == nullptr || work_bytes == nullptr) return STATUS_NULL_POINTER;
    if (!valid_scale_flag(flag)) return STATUS_BAD_SCALING;
    const int64_t n = int64_t(1) << order;
    if (n > FFT_MAX_POINTS) return STATUS_BAD_ORDER;
    if (order <= tuning.FFT_SMALL_MAX_ORDER) {
        *spec_bytes = FFT_SMALL_SPEC_BYTES;
        *init_bytes = 0;
        *work_bytes = 0;
        return STATUS_OK;
    }
    const FftSplitCounts c = record_counts(tuning, order);
    *spec_bytes = int32_t(c.spec_bytes);
    *init_bytes = int32_t(c.init_bytes);
    *work_bytes = int32_t(c.work_bytes);
    return STATUS_OK;
}

// The id is written last: a record whose initialisation fails for any
// reason never carries a live id, so nothing can take it for one.
Status fft_spec_init_for(const FftTuning& tuning, Status (*zero)(void*, int32_t), FftSpec** out, int32_t order,
                         int32_t flag, AlgorithmHint hint, void* memory, void* scratch) {
    if (out == nullptr) return STATUS_NULL_POINTER;
    if (order < 0 || order > FFT_ORDER_LIMIT) return STATUS_BAD_ORDER;
    const int64_t n = int64_t(1) << order;
    if (n > FFT_MAX_POINTS) return STATUS_BAD_ORDER;
    if (memory == nullptr) return STATUS_NULL_POINTER;

    FftSpec* const spec = static_cast<FftSpec*>(align_up_32(memory));
    zero(spec, FFT_SPEC_HEADER_BYTES);
    spec->order = order;
    spec->hint = hint;
    spec->owns_memory = 0;
    if (!fft_spec_set_scaling(spec, flag, order)) return STATUS_BAD_SCALING;

    if (order > tuning.FFT_SMALL_MAX_ORDER) {
        // Orders up to 10 read the fixed sine table; larger ones build the
        // sine table of their own order in the scratch.
        SineSource source;
        if (!record_sine_source(order, scratch, &source)) return STATUS_NULL_POINTER;
        const float* const sine = source.table;
        const int32_t sine_order = source.order;
        void* const sine_end = source.rest;
        unsigned char* const header_end = reinterpret_cast<unsigned char*>(spec) + FFT_SPEC_HEADER_BYTES;
        int32_t* const bitrev = reinterpret_cast<int32_t*>(header_end);
        spec->bitrev_table = bitrev;
        if (order > tuning.FFT_MEDIUM_MAX_ORDER) {
            // The large-order tables start behind the bit-reversal room; the
            // builders' scratch is the rest of the scratch behind the sine
            // table.
            void* const area = align_up_32(header_end + bitrev_room(n));
            build_split_tables_for(tuning, spec, order, sine, sine_order, area, sine_end);
        } else {
            void* const twiddles = tuning.BITREV_FORMAT == kBitrevPairList ? build_bitrev_pairs(order, bitrev)
                                                                            : build_bitrev_index(order, bitrev);
            spec->twiddles = static_cast<float*>(twiddles);
            build_fft_twiddles_for(tuning, order, sine, sine_order, spec->twiddles);
            spec->work_bytes = int32_t(tuning.MEDIUM_WORK_BYTES_PER_POINT * n);
        }
    }

    spec->id = FFT_SPEC_ID;
    *out = spec;
    return STATUS_OK;
}

}  // namespace zel32

// The generic path's routines; each SIMD path builds its own in its
// object (record_<path>.cpp).
#include "fft/record/record_paths.h"
