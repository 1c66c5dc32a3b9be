// Radix-2 combining passes of the generic path's unsplit large levels: a
// block of L points holding L/S consecutive S-point transforms (each in
// natural order, computed from bit-reversed data) becomes the L-point
// transform through the remaining radix-2 decimation-in-time stages, spans
// S, 2S, ... L/2, in place.
//
// table holds the first L/4 powers w_L^m = (cos(2 pi m/L), -sin(2 pi m/L)),
// m < L/4; the second half of each span's twiddles is the first half turned
// by -j (+j for the inverse, which conjugates). Spans are worked in chunks
// of chunk/2 twiddles, each chunk over every block pair of the span before
// the next, so a chunk's twiddles stay in the cache. Nothing is checked: L
// and S are powers of two, S <= L, S a multiple of chunk.
#pragma once

#include <cstdint>

#include "common/routines.h"
#include "frame/paths.h"

namespace zel32 {

#define ZEL32_FFT_COMBINE_ROUTINES(X, context)                                                               \
    X(context, void, fft_combine_radix2_forward,                                                              \
      (ComplexFloat * data, int32_t length, int32_t span, const float* table, int32_t chunk))                 \
    X(context, void, fft_combine_radix2_inverse,                                                              \
      (ComplexFloat * data, int32_t length, int32_t span, const float* table, int32_t chunk))

// Only the generic path's large levels are left unsplit.
ZEL32_DECLARE_ROUTINES(ZEL32_FFT_COMBINE_ROUTINES, generic)

}  // namespace zel32
