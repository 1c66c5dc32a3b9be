// The complex FFT record (FftSpec): its header, the size query and the
// initialisation that lays the record out in a block and builds its tables.
//
// A record lives in one block: the header at the first multiple of 32 at or
// after the block's start, then its tables. Orders 0 to 5 have no tables;
// orders 6 to the path's FFT_MEDIUM_MAX_ORDER hold a bit-reversal table
// directly behind the header and a twiddle table at the next multiple of 32
// behind that. The real FFT's record shares this header with its own id.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/routines.h"
#include "fft/tuning.h"
#include "frame/paths.h"

// The header, in this field order with natural alignment: 84 bytes with
// 4-byte pointers; wider pointers grow it, and every size derived from it
// grows with it. Fields nobody writes stay 0, as initialisation clears the
// whole header first.
struct FftSpec {
    int32_t id;             // FFT_SPEC_ID in a live record, 0 otherwise
    int32_t order;          // N = 2^order points
    int32_t scale_forward;  // 1: the forward result is multiplied by scale_factor
    int32_t scale_inverse;  // 1: the inverse result is multiplied by scale_factor
    float scale_factor;     // 1/N, 1/sqrt(N), or 0.0 without scaling
    AlgorithmHint hint;     // the create call's hint; kept, never read
    int32_t work_bytes;     // work buffer the transforms need, 0: none
    int32_t owns_memory;    // 1: freeing the record releases its block
    int32_t reserved;
    int32_t* bitrev_table;  // null for orders 0 to 5
    float* twiddles;        // null for orders 0 to 5
    float* combine_twiddles;
    float* combine_twiddles_outer;
    float* forward_recombine_table;  // the real FFT's record only
    float* inverse_recombine_table;  // the real FFT's record only
    float* column_twiddles[3];
    float* split_twiddles[3];
};

namespace zel32 {

constexpr int32_t FFT_SPEC_ID = 4;

// The header; the record of orders 0 to 5 (header and the slack of placing
// it on a multiple of 32); and the fixed part of every larger record's size
// beside its tables: the header, the record's placement slack and the
// slack of the tables' own alignment.
constexpr int32_t FFT_SPEC_HEADER_BYTES = int32_t(sizeof(FftSpec));
constexpr int32_t FFT_SMALL_SPEC_BYTES = FFT_SPEC_HEADER_BYTES + 32;
constexpr int32_t FFT_SPEC_FIXED_BYTES = FFT_SPEC_HEADER_BYTES + 44;

static_assert(offsetof(FftSpec, reserved) == 32 && offsetof(FftSpec, bitrev_table) == 36 + (sizeof(void*) - 4),
              "the 32-bit fields come first, then the pointers at their natural alignment");
static_assert(sizeof(FftSpec) == 36 + 12 * sizeof(void*) + (sizeof(void*) - 4), "no padding behind the pointers");
static_assert(sizeof(void*) != 4 || (FFT_SPEC_HEADER_BYTES == 84 && FFT_SMALL_SPEC_BYTES == 116 &&
                                     FFT_SPEC_FIXED_BYTES == 128),
              "with 4-byte pointers the header is 21 words");
static_assert(sizeof(void*) != 8 || (FFT_SPEC_HEADER_BYTES == 136 && FFT_SMALL_SPEC_BYTES == 168 &&
                                     FFT_SPEC_FIXED_BYTES == 180),
              "with 8-byte pointers the pointers sit on 8-byte boundaries");

// The size query and the initialisation of each path.
#define ZEL32_FFT_RECORD_ROUTINES(X, context)                                                                 \
    X(context, Status, fft_spec_sizes,                                                                        \
      (int32_t order, int32_t flag, AlgorithmHint hint, int32_t* spec_bytes, int32_t* init_bytes,             \
       int32_t* work_bytes))                                                                                  \
    X(context, Status, fft_spec_init,                                                                         \
      (FftSpec** out, int32_t order, int32_t flag, AlgorithmHint hint, void* memory, void* scratch))

ZEL32_DECLARE_ROUTINES(ZEL32_FFT_RECORD_ROUTINES, generic, sse2, sse3, ssse3)
// The SSE4.1 and AVX slots build the records of the SSSE3 path, whose
// limits and tables they share.
ZEL32_FORWARD_ROUTINES(ZEL32_FFT_RECORD_ROUTINES, ssse3, sse41, avx)

// The shared bodies behind each path's routines: the path's row decides the
// medium limit, the table formats and the work size; zero clears the header.
Status fft_spec_sizes_for(const FftTuning& tuning, int32_t order, int32_t flag, int32_t* spec_bytes,
                          int32_t* init_bytes, int32_t* work_bytes);
Status fft_spec_init_for(const FftTuning& tuning, Status (*zero)(void*, int32_t), FftSpec** out, int32_t order,
                         int32_t flag, AlgorithmHint hint, void* memory, void* scratch);

// The scaling fields of a record of 2^order points for a create flag: 1/N
// one way, 1/sqrt(N) both ways, or none. A bad flag writes nothing and
// answers false. The complex and the real records share it.
bool fft_spec_set_scaling(FftSpec* spec, int32_t flag, int32_t order);

// The size queries and the initialisations accept orders 0 to 30 before
// they look at anything else, and then refuse those whose N exceeds
// FFT_MAX_POINTS.
constexpr int32_t FFT_ORDER_LIMIT = 30;
constexpr int64_t FFT_MAX_POINTS = 0x0FFFFFFF;

namespace {

// The first multiple of 32 at or after p: where a record starts in its
// block, where each table starts, and where a caller's work buffer is used.
inline void* align_up_32(const void* p) {
    return reinterpret_cast<void*>((reinterpret_cast<uintptr_t>(p) + 31) & ~uintptr_t(31));
}

constexpr int64_t round_down_32(int64_t x) { return x & ~int64_t(31); }

// Room for the bit-reversal table of N points: N + 32 bytes from N = 32 on.
constexpr int64_t bitrev_room(int64_t n) { return round_down_32(4 * (n / 4) + 35); }

inline bool valid_scale_flag(int32_t flag) {
    return flag == SCALE_NONE || flag == SCALE_BY_SQRT_N || flag == SCALE_FORWARD_BY_N || flag == SCALE_INVERSE_BY_N;
}

}  // namespace

}  // namespace zel32
