// Sizes and initialisation of the real FFT record. One plain body serves
// every path; a path's routines pass its rows and builders.
#define ZEL32_TARGET generic

#include "fft/real/real_record.h"

#include "fft/real/real_tables.h"
#include "fft/record/split_tables.h"
#include "fft/record/tables.h"

namespace zel32 {

namespace {

// Orders whose recombination tables come from the fixed sine table.
constexpr int32_t kFixedSineMaxOrder = FFT_SINE_TABLE_1024_ORDER;

// Room for one recombination table of N floats: 2N bytes (N/4 bins of two
// floats), from a multiple of 32.
constexpr int64_t recombine_room(int64_t n) { return round_down_32(8 * (n / 4) + 31); }

// Room for the sine table of order n in the scratch: N/4 + 1 floats and the
// slack of placing it on a multiple of 32.
constexpr int64_t sine_room(int64_t n) { return round_down_32(4 * (n / 4) + 35); }

// The complex part of order c: the bytes of its tables behind the bit
// reversal, of its creation scratch beyond the sine table, and of its work
// buffer; the bit-reversal room. None up to FFT_SMALL_MAX_ORDER; the medium
// form (twiddle room 8M + 32, the SIMD paths' work buffer of 8M) up to
// FFT_MEDIUM_MAX_ORDER; the path's split tables above.
struct ComplexPart {
    int64_t tables = 0, scratch = 0, work = 0, bitrev = 0;
};

ComplexPart complex_part(const RealFftRecordPath& path, int32_t c) {
    const FftTuning& tuning = *path.fft;
    ComplexPart part;
    if (c <= tuning.FFT_SMALL_MAX_ORDER) return part;
    const int64_t m = int64_t(1) << c;
    part.bitrev = bitrev_room(m);
    if (c > tuning.FFT_MEDIUM_MAX_ORDER) {
        int32_t tables, scratch, work;
        path.split_sizes(c, &tables, &scratch, &work);
        part.tables = tables;
        part.scratch = scratch;
        part.work = work;
        return part;
    }
    part.tables = round_down_32(8 * m + 39);
    part.work = tuning.MEDIUM_WORK_BYTES_PER_POINT == 0 ? 0
                                                        : round_down_32(tuning.MEDIUM_WORK_BYTES_PER_POINT * m + 31);
    return part;
}

// Counts are computed in 64 bits. The largest record, of order 27, holds
// the split tables of order 26 beside 2 x 2^28 bytes of recombination
// tables; every count of every path fits an int32.
constexpr bool counts_fit_int32() {
    for (int path = 0; path < kPathCount; ++path) {
        const FftTuning& tuning = kFftTuning[path];
        for (int32_t c = tuning.FFT_SMALL_MAX_ORDER + 1; c < FFT_MAX_ORDER; ++c) {
            const int64_t m = int64_t(1) << c;
            FftSplitCounts part{round_down_32(8 * m + 39), 0, round_down_32(8 * m + 31)};
            if (c > tuning.FFT_MEDIUM_MAX_ORDER) part = fft_split_counts(tuning, c);
            const int64_t spec = part.spec_bytes + bitrev_room(m) + 2 * recombine_room(2 * m) + REAL_FFT_FIXED_BYTES;
            const int64_t init = sine_room(2 * m) + part.init_bytes + 32;
            if (spec > INT32_MAX || init > INT32_MAX || part.work_bytes + 32 > INT32_MAX) return false;
        }
    }
    return true;
}
static_assert(counts_fit_int32(), "record sizes fit an int32");

}  // namespace

// The order range, the outputs, the flag, then N: a failed query writes
// nothing. The hint has no say in any size.
Status real_fft_spec_sizes_for(const RealFftRecordPath& path, int32_t order, int32_t flag, int32_t* spec_bytes,
                               int32_t* init_bytes, int32_t* work_bytes) {
    if (order < 0 || order > FFT_ORDER_LIMIT) return STATUS_BAD_ORDER;
    if (spec_bytes == nullptr || init_bytes == nullptr || work_bytes == nullptr) return STATUS_NULL_POINTER;
    if (!valid_scale_flag(flag)) return STATUS_BAD_SCALING;
    const int64_t n = int64_t(1) << order;
    if (n > FFT_MAX_POINTS) return STATUS_BAD_ORDER;
    if (order <= path.real->REAL_FFT_SMALL_MAX_ORDER) {
        *spec_bytes = FFT_SMALL_SPEC_BYTES;
        *init_bytes = 0;
        *work_bytes = 0;
        return STATUS_OK;
    }
    const ComplexPart part = complex_part(path, order - 1);
    // The tables behind the header, then the fixed part (the header rounded
    // up to 32 and the record's placement slack); the sine table of an order above 10 and the complex
    // part's own scratch; a work buffer gets 32 bytes for aligning the
    // caller's block.
    const int64_t spec = part.tables + part.bitrev + 2 * recombine_room(n) + REAL_FFT_FIXED_BYTES;
    const int64_t init = order > kFixedSineMaxOrder ? sine_room(n) + part.scratch + 32 : 0;
    const int64_t work = part.work > 0 ? part.work + 32 : 0;
    *spec_bytes = int32_t(spec);
    *init_bytes = int32_t(init);
    *work_bytes = int32_t(work);
    return STATUS_OK;
}

// The id is written last: a record whose initialisation fails for any
// reason never carries a live id, so nothing can take it for one.
Status real_fft_spec_init_for(const RealFftRecordPath& path, RealFftSpec** holder, int32_t order, int32_t flag,
                              AlgorithmHint hint, void* memory, void* scratch) {
    if (holder == nullptr) return STATUS_NULL_POINTER;
    if (order < 0 || order > FFT_ORDER_LIMIT) return STATUS_BAD_ORDER;
    if ((int64_t(1) << order) > FFT_MAX_POINTS) return STATUS_BAD_ORDER;
    if (memory == nullptr) return STATUS_NULL_POINTER;

    RealFftSpec* const spec = static_cast<RealFftSpec*>(align_up_32(memory));
    path.zero(spec, FFT_SPEC_HEADER_BYTES);
    spec->owns_memory = 0;
    spec->order = order;
    spec->hint = hint;
    if (!fft_spec_set_scaling(spec, flag, order)) return STATUS_BAD_SCALING;

    if (order > path.real->REAL_FFT_SMALL_MAX_ORDER) {
        // Orders up to 10 read the fixed sine table; larger ones build the
        // sine table of their own order in the scratch.
        SineSource source;
        if (!record_sine_source(order, scratch, &source)) return STATUS_NULL_POINTER;
        const float* const sine = source.table;
        const int32_t sine_order = source.order;
        void* const sine_end = source.rest;
        unsigned char* const header_end = reinterpret_cast<unsigned char*>(spec) + FFT_SPEC_HEADER_BYTES;
        void* next = align_up_32(header_end);
        const int32_t c = order - 1;
        const int64_t m = int64_t(1) << c;
        const FftTuning& fft = *path.fft;
        if (c > fft.FFT_SMALL_MAX_ORDER) {
            // The complex tables of order c as the path's complex record of
            // that order has them, read from this record's sine table: the
            // bit-reversal table directly behind the header, then the
            // twiddles, or the split tables behind the bit-reversal room
            // (their builders' scratch is the scratch behind the sine table).
            int32_t* const bitrev = reinterpret_cast<int32_t*>(header_end);
            spec->bitrev_table = bitrev;
            if (c > fft.FFT_MEDIUM_MAX_ORDER) {
                next = path.split_tables(spec, c, sine, sine_order, static_cast<unsigned char*>(next) + bitrev_room(m),
                                         sine_end);
            } else {
                spec->twiddles = static_cast<float*>(fft.BITREV_FORMAT == kBitrevPairList
                                                         ? build_bitrev_pairs(c, bitrev)
                                                         : build_bitrev_index(c, bitrev));
                next = path.twiddles(c, sine, sine_order, spec->twiddles);
                spec->work_bytes = int32_t(fft.MEDIUM_WORK_BYTES_PER_POINT * m);
            }
        }
        spec->forward_recombine_table = static_cast<float*>(next);
        spec->inverse_recombine_table =
            static_cast<float*>(path.forward_table(order, sine, sine_order, spec->forward_recombine_table));
        path.inverse_table(order, sine, sine_order, spec->inverse_recombine_table);
    }

    spec->id = REAL_FFT_SPEC_ID;
    *holder = spec;
    return STATUS_OK;
}

}  // namespace zel32

// The generic path's routines; each SIMD path builds its own in its
// object (real_record_<path>.cpp).
#include "fft/real/real_record_paths.h"
