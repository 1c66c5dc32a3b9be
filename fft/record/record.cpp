// Sizes and initialisation of the complex FFT record. One plain body serves
// every path; a path's routines pass its row of kFftTuning (medium limit,
// table formats, work size) and its own header clearing.
#include "fft/record/record.h"

#include <cmath>

#include "common/x87.h"
#include "fft/record/tables.h"
#include "vector/copy_fill/fill.h"

namespace zel32 {

namespace {

// Counts are computed in 64 bits; the largest record fits an int32.
static_assert(round_down_32(8 * (int64_t(1) << FFT_MAX_ORDER) + 39) + bitrev_room(int64_t(1) << FFT_MAX_ORDER) +
                      FFT_SPEC_FIXED_BYTES <=
                  INT32_MAX,
              "record sizes fit an int32");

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
    // The large orders' split tables are not built yet: no size for them.
    if (order > tuning.FFT_MEDIUM_MAX_ORDER) return STATUS_BAD_ORDER;
    // Twiddle room (8N + 32), then the bit-reversal room, the header and the
    // slack; the sine table of an order above 10 is built in the scratch;
    // a work buffer gets 32 bytes for aligning the caller's block.
    int64_t spec = round_down_32(8 * n + 39);
    int64_t init = 0;
    int64_t work = tuning.medium_work_bytes_per_point == 0
                       ? 0
                       : round_down_32(tuning.medium_work_bytes_per_point * n + 31);
    const int64_t t = bitrev_room(n);
    spec += t + FFT_SPEC_FIXED_BYTES;
    if (order > FFT_SINE_TABLE_1024_ORDER) init += t + 32;
    if (work > 0) work += 32;
    *spec_bytes = int32_t(spec);
    *init_bytes = int32_t(init);
    *work_bytes = int32_t(work);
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
        const float* sine = FFT_SINE_TABLE_1024;
        int32_t sine_order = FFT_SINE_TABLE_1024_ORDER;
        if (order > FFT_SINE_TABLE_1024_ORDER) {
            if (scratch == nullptr) return STATUS_NULL_POINTER;
            float* const built = static_cast<float*>(align_up_32(scratch));
            build_sine_table(order, built);
            sine = built;
            sine_order = order;
        }
        // The large orders' split tables are not built yet.
        if (order > tuning.FFT_MEDIUM_MAX_ORDER) return STATUS_BAD_ORDER;
        int32_t* const bitrev = reinterpret_cast<int32_t*>(reinterpret_cast<unsigned char*>(spec) + FFT_SPEC_HEADER_BYTES);
        spec->bitrev_table = bitrev;
        void* const twiddles = tuning.bitrev_format == kBitrevPairList ? build_bitrev_pairs(order, bitrev)
                                                                        : build_bitrev_index(order, bitrev);
        spec->twiddles = static_cast<float*>(twiddles);
        build_fft_twiddles_for(tuning, order, sine, sine_order, spec->twiddles);
        spec->work_bytes = int32_t(tuning.medium_work_bytes_per_point * n);
    }

    spec->id = FFT_SPEC_ID;
    *out = spec;
    return STATUS_OK;
}

namespace generic {
namespace { constexpr const FftTuning& kTuning = kFftTuning[PATH_GENERIC]; }
#include "fft/record/record_paths.h"
}  // namespace generic

namespace sse2 {
namespace { constexpr const FftTuning& kTuning = kFftTuning[PATH_SSE2]; }
#include "fft/record/record_paths.h"
}  // namespace sse2

namespace sse3 {
namespace { constexpr const FftTuning& kTuning = kFftTuning[PATH_SSE3]; }
#include "fft/record/record_paths.h"
}  // namespace sse3

namespace ssse3 {
namespace { constexpr const FftTuning& kTuning = kFftTuning[PATH_SSSE3]; }
#include "fft/record/record_paths.h"
}  // namespace ssse3

}  // namespace zel32
