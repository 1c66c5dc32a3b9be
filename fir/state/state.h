// The FIR filter state (FirState): its header, the four kinds of record, the
// creators of each path, release, and the 64-bit size arithmetic of the
// blocks they allocate.
//
// A record and all its arrays are one 32-byte-aligned block: the header,
// then the arrays back to back, each a multiple of 16 bytes long (the FFT
// buffer excepted, which is a multiple of 32), so every array is 16-byte
// aligned. Single rate (FIR_ID_SINGLE): taps, delay, 16 spare bytes, the
// broadcast table (SIMD paths), then with an FFT the taps' spectrum, the FFT
// buffer and the FFT block, and last the scratch area. Multirate
// (FIR_ID_MULTIRATE): taps, tap bank, phase table, delay, scratch.
//
// Delay line: the caller gives delay_length samples newest first; the record
// keeps them oldest first from delay + delay_offset, so the newest past
// sample is the last one.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/routines.h"
#include "fir/fir_tuning.h"
#include "frame/paths.h"

// Fields a kind does not use are zero in a fresh record (its header is
// cleared before it is filled) and are read by nothing for that kind.
struct alignas(16) FirState {
    uint32_t id;            // one of the four FIR_ID_* values
    float* taps;            // the taps reversed: element k is tap T-1-k
    float* delay;           // the delay area: the line, then staged input
    int32_t tap_count;      // T
    int32_t up_factor;      // U (multirate)
    int32_t staged_inputs;  // input samples copied behind the line before a call reads its source directly
    int32_t down_factor;    // D (multirate)
    int32_t staged_outputs; // outputs a multirate call computes from the staged buffer
    RealFftSpec* fft_spec;  // single rate from FIR_FFT_MIN_TAPS taps: the state's own real FFT
    float* taps_spectrum;   // with fft_spec: the packed spectrum of the zero-padded taps
    int32_t fft_length;     // with fft_spec: F; -1 otherwise
    int32_t delay_offset;   // where the line starts inside the delay area (0 after every block call)
    int32_t* phase_table;   // multirate: the input offsets of the groups
    float* tap_bank;        // multirate: the tap bank; single rate on the SIMD paths: the broadcast table
    int32_t taps_per_group; // padded bank: E, quads per group
    int32_t mode;           // multirate: a FirMode
    int32_t delay_length;   // past inputs kept: T single rate, ceil(T/U) multirate
    float* fft_block;       // with fft_spec: F floats in which frames are transformed
    void* fft_buffer;       // with fft_spec: the transforms' work buffer, null when they need none
    int32_t owns_memory;    // 1: release frees the block
    int32_t up_phase;
    int32_t down_phase;
};

static_assert(sizeof(FirState) % 16 == 0, "the arrays behind the header stay 16-byte aligned");
static_assert(sizeof(void*) != 4 || sizeof(FirState) == 96, "with 4-byte pointers: 22 words and 8 bytes of padding");

namespace zel32 {

// The ids: 'F', 'I' and two digits, 'F' in the most significant byte.
constexpr uint32_t FIR_ID_SINGLE = 0x46493031;
constexpr uint32_t FIR_ID_MULTIRATE = 0x46493033;
constexpr uint32_t FIR_ID_DIRECT_HISTORY = 0x46493333;
constexpr uint32_t FIR_ID_POLYPHASE_DIRECT = 0x46493334;

// The route of a FIR_ID_MULTIRATE record.
enum FirMode : int32_t {
    FIR_MODE_PADDED_BANK = 1,
    FIR_MODE_INDEXED_DECIMATE = 2,
    FIR_MODE_INDEXED_RESAMPLE = 3,
};

// Single-rate states of at least this many taps carry a real FFT and the
// spectrum of their taps.
constexpr int32_t FIR_FFT_MIN_TAPS = 64;
// The area at the end of every record's block, allocated with it and used by
// nothing.
constexpr int32_t FIR_SCRATCH_BYTES = 16384;
// The spare bytes between the single-rate delay area and the broadcast table.
constexpr int32_t FIR_SPARE_BYTES = 16;
// Layout choice of the multirate creation, on the ratio T / (T + 3D): above
// the first (one up factor) or the second (larger up factors) the padded
// bank, otherwise the indexed one.
constexpr float FIR_BANK_RATIO_DECIMATE = 0.5f;
constexpr double FIR_BANK_RATIO_RESAMPLE = 0.3;
// The largest block a creator asks for: the allocator takes an int32 size.
constexpr int64_t FIR_MAX_BLOCK_BYTES = INT32_MAX;

// Bytes of each area of a single-rate record, all in 64 bits: T taps, FFT
// length F (0 without an FFT), FFT buffer of buffer bytes (what the real
// FFT's buffer-size query reports). block is the header plus every area.
struct FirSingleRateLayout {
    int64_t taps;
    int64_t delay;
    int64_t broadcast;
    int64_t spectrum;  // also the FFT block's size
    int64_t buffer;
    int64_t block;
};
FirSingleRateLayout fir_single_rate_layout(const FirTuning& tuning, int32_t tap_count, int64_t fft_length,
                                           int64_t buffer_bytes);

// The order c + 1 of the FFT of a single-rate state of T >= FIR_FFT_MIN_TAPS
// taps, c the least integer of at least 2 with 2^c > T; 32 for the largest T.
int32_t fir_fft_order(int32_t tap_count);

// The multirate sizes for T taps, up factor U and down factor D, all in 64
// bits: L = ceil(T/U), R the least multiple of U not below T + 3D, E = R/U,
// s the staged inputs and g the staged outputs; the area sizes in bytes and
// the temporary table in int32 elements. fits: the block and the temporary
// table can be allocated and every count fits its int32 field.
enum class FirBankLayout { padded, indexed };
struct FirMultirateLayout {
    int64_t delay_length;    // L
    int64_t row_length;      // R
    int64_t taps_per_group;  // E
    int64_t staged_inputs;   // s
    int64_t staged_outputs;  // g
    int64_t taps;
    int64_t bank;
    int64_t table;
    int64_t delay;
    int64_t block;
    int64_t temp_ints;
    bool fits;
};
FirMultirateLayout fir_multirate_layout(FirBankLayout layout, int32_t tap_count, int32_t up_factor,
                                        int32_t down_factor);

// The temporary int32 tables of the multirate creators: n <= 0, or more than
// the allocator can take, gives null. Release with free_aligned.
int32_t* allocate_ints(int32_t n);

}  // namespace zel32

// The creation entry (i049) and the creators of each path. The creators
// expect what fir_create_state has checked: taps and out valid, T >= 1,
// U, D >= 1, 0 <= up_phase < U, 0 <= down_phase < D, delay null or holding
// delay_length values newest first.
#define ZEL32_FIR_CREATE_ENTRIES(X, context)                                                                  \
    X(context, Status ZEL32_CALL, fir_create_state,                                                           \
      (FirState** out, const float* taps, int tap_count, int up_factor, int up_phase, int down_factor,         \
       int down_phase, const float* delay))

#define ZEL32_FIR_CREATORS(X, context)                                                                         \
    X(context, Status, fir_create_single_rate,                                                                 \
      (FirState** out, const float* taps, int32_t tap_count, const float* delay))                              \
    X(context, Status, build_single_rate_state,                                                                \
      (FirState** out, const float* taps, int32_t tap_count, const float* delay))                              \
    X(context, FirState*, build_padded_bank_state,                                                             \
      (const float* taps, int32_t tap_count, int32_t up_factor, int32_t up_phase, int32_t down_factor,          \
       int32_t down_phase, const float* delay, Status* status, uint32_t id))                                   \
    X(context, FirState*, build_indexed_bank_state,                                                            \
      (const float* taps, int32_t tap_count, int32_t up_factor, int32_t up_phase, int32_t down_factor,          \
       int32_t down_phase, const float* delay, Status* status, uint32_t id))

// Release (i048) reads only the header: one routine for every path.
#define ZEL32_FIR_SHARED_ENTRIES(X, context) X(context, Status ZEL32_CALL, fir_free_state, (FirState * state))

namespace zel32 {

ZEL32_DECLARE_ROUTINES(ZEL32_FIR_CREATE_ENTRIES, generic, sse2, sse3, ssse3)
ZEL32_DECLARE_ROUTINES(ZEL32_FIR_CREATORS, generic, sse2, sse3, ssse3)
// The SSE4.1 and AVX slots build the records of the SSSE3 path, whose
// layouts and real FFT they share.
ZEL32_FORWARD_ROUTINES(ZEL32_FIR_CREATE_ENTRIES, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_FIR_CREATORS, ssse3, sse41, avx)

ZEL32_DECLARE_ROUTINES(ZEL32_FIR_SHARED_ENTRIES, generic)
ZEL32_FORWARD_ROUTINES(ZEL32_FIR_SHARED_ENTRIES, generic, sse2, sse3, ssse3, sse41, avx)

}  // namespace zel32
