// The real FFT record (RealFftSpec): the complex FFT's header with its own
// id, the size query and the initialisation that lays the record out in a
// block and builds its tables.
//
// A record of real order n (N = 2^n floats) serves the complex transform of
// order c = n - 1 (M = N/2 points) of the real data read as complex points,
// and the recombination between that spectrum and the real one. So it
// holds, in one block from its first multiple of 32:
// - the header (scaling of the real length, the work size of the complex
//   transform, the table pointers);
// - when c > 5, the complex tables of order c exactly as a complex record
//   of that order on the same path has them: the bit-reversal table
//   directly behind the header, the twiddle table (or the large-order
//   tables) from the next multiple of 32;
// - above the path's REAL_FFT_SMALL_MAX_ORDER, the forward and the inverse
//   recombination table of order n, each from a multiple of 32.
// Up to REAL_FFT_SMALL_MAX_ORDER the record is the header alone. Every
// table of one record is read from one sine table: the fixed order-10 table
// up to n = 10, above it a table of order n built in the creation scratch.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/routines.h"
#include "fft/real/real_tuning.h"
#include "fft/record/record.h"
#include "frame/paths.h"

// The complex header itself, under the real record's name: the complex
// routines take a RealFftSpec wherever they take an FftSpec, and read its
// complex tables and scaling fields. In a real record the two recombination
// pointers are set; a complex record leaves them null.
struct RealFftSpec : FftSpec {};

static_assert(sizeof(RealFftSpec) == sizeof(FftSpec), "the real record adds no field to the header");

namespace zel32 {

constexpr int32_t REAL_FFT_SPEC_ID = 6;

// The fixed part of every real record above the small limit beside its
// tables: the header up to its next multiple of 32, where the first
// recombination table starts when there are no complex tables, and the 32
// bytes of placing the record on a multiple of 32 in its block. 128 bytes
// with 4-byte pointers, as the complex record's fixed part; wider pointers
// round the header up further.
constexpr int32_t REAL_FFT_FIXED_BYTES = ((FFT_SPEC_HEADER_BYTES + 31) & ~31) + 32;
static_assert(sizeof(void*) != 4 || REAL_FFT_FIXED_BYTES == FFT_SPEC_FIXED_BYTES,
              "with 4-byte pointers the header is 84 bytes and 12 bytes short of a multiple of 32");

// The size query and the initialisation of each path (the bodies below
// with the path's row and builders).
#define ZEL32_REAL_FFT_RECORD_ROUTINES(X, context)                                                         \
    X(context, Status, real_fft_spec_sizes,                                                                \
      (int32_t order, int32_t flag, AlgorithmHint hint, int32_t* spec_bytes, int32_t* init_bytes,          \
       int32_t* work_bytes))                                                                               \
    X(context, Status, real_fft_spec_init,                                                                 \
      (RealFftSpec * *holder, int32_t order, int32_t flag, AlgorithmHint hint, void* memory, void* scratch)) \
    X(context, void*, build_real_forward_table, (int32_t order, const float* sine, int32_t sine_order, float* dest)) \
    X(context, void*, build_real_inverse_table, (int32_t order, const float* sine, int32_t sine_order, float* dest))

ZEL32_DECLARE_ROUTINES(ZEL32_REAL_FFT_RECORD_ROUTINES, generic, sse2, sse3, ssse3)
// The SSE4.1 and AVX slots build the records of the SSSE3 path, whose
// limits and tables they share.
ZEL32_FORWARD_ROUTINES(ZEL32_REAL_FFT_RECORD_ROUTINES, ssse3, sse41, avx)

// What a path brings to the shared bodies: its rows, its header clearing
// and its builders of the complex twiddles and the recombination tables.
struct RealFftRecordPath {
    const FftTuning* fft;
    const RealFftTuning* real;
    Status (*zero)(void* block, int32_t nbytes);
    void* (*twiddles)(int32_t order, const float* sine, int32_t sine_order, float* dest);
    void* (*forward_table)(int32_t order, const float* sine, int32_t sine_order, float* dest);
    void* (*inverse_table)(int32_t order, const float* sine, int32_t sine_order, float* dest);
};

Status real_fft_spec_sizes_for(const RealFftRecordPath& path, int32_t order, int32_t flag, int32_t* spec_bytes,
                               int32_t* init_bytes, int32_t* work_bytes);
Status real_fft_spec_init_for(const RealFftRecordPath& path, RealFftSpec** holder, int32_t order, int32_t flag,
                              AlgorithmHint hint, void* memory, void* scratch);

}  // namespace zel32
