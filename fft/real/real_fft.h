// Real FFT entry points: create, free and size a record, and transform N =
// 2^order real floats to their PackedRealSpectrum and back with it.
//
// PackedRealSpectrum (N floats): X[0] (DC), X[N/2] (Nyquist), then Re X[k],
// Im X[k] for k = 1 to N/2 - 1, X[k] = sum x[t] exp(-j 2 pi t k / N)
// unnormalised; the bins above N/2 are the conjugates of those below. For
// N = 1 it is X[0] alone, for N = 2 [X[0], X[1]].
//
// The transforms take their route from the record's order and the path
// (fft/real/real_tuning.h, fft/tuning.h): one straight-line real kernel up
// to REAL_FFT_SMALL_MAX_ORDER, otherwise the complex transform of half the
// length over the real data read as complex points, run by the path's own
// complex routines on this record, and the recombination. Each path's
// create builds the tables of its own routes, so a record is used on the
// path that made it.
#pragma once

#include "common/routines.h"
#include "fft/real/real_record.h"
#include "frame/paths.h"

// The transforms read src only before they write dst where src is dst, so
// both may be the same array (no other overlap). A work buffer, when the
// record needs one (the size query of i043 is not 0), is used from its first
// multiple of 32; without one the call allocates its own.
#define ZEL32_REAL_FFT_ENTRIES(X, context)                                                                   \
    X(context, Status ZEL32_CALL, real_fft_create_spec, (RealFftSpec** out, int order, int flag, AlgorithmHint hint)) \
    X(context, Status ZEL32_CALL, real_fft_forward,                                                           \
      (const float* src, float* dst, const RealFftSpec* spec, void* buffer))                                  \
    X(context, Status ZEL32_CALL, real_fft_inverse,                                                           \
      (const float* src, float* dst, const RealFftSpec* spec, void* buffer))

// Freeing and the work-size query read only the header: one routine for
// every path.
#define ZEL32_REAL_FFT_SHARED_ENTRIES(X, context)                          \
    X(context, Status ZEL32_CALL, real_fft_free_spec, (RealFftSpec* spec)) \
    X(context, Status ZEL32_CALL, real_fft_get_buffer_size, (const RealFftSpec* spec, int* bytes))

namespace zel32 {

ZEL32_DECLARE_ROUTINES(ZEL32_REAL_FFT_ENTRIES, generic, sse2, sse3, ssse3)
// The SSE4.1 and AVX slots run the SSSE3 entries, kernels and records.
ZEL32_FORWARD_ROUTINES(ZEL32_REAL_FFT_ENTRIES, ssse3, sse41, avx)

ZEL32_DECLARE_ROUTINES(ZEL32_REAL_FFT_SHARED_ENTRIES, generic)
ZEL32_FORWARD_ROUTINES(ZEL32_REAL_FFT_SHARED_ENTRIES, generic, sse2, sse3, ssse3, sse41, avx)

}  // namespace zel32
