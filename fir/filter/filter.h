// Filtering one block through a FirState (i050): the entry checks its
// arguments, then routes by the record's id (and a multirate record's mode)
// to the single-rate direct form or FFT overlap-save, one of the three
// multirate filters, or one of the two filters whose source carries its own
// history.
#pragma once

#include <cstdint>

#include "common/routines.h"
#include "fir/state/state.h"
#include "frame/paths.h"

namespace zel32 {

// A single-rate block of at least this many samples is filtered by
// overlap-save when its state has an FFT: below it the direct form's few
// hundred products per output cost less than the transforms of a frame.
constexpr int32_t FIR_FFT_MIN_COUNT = 512;

}  // namespace zel32

#define ZEL32_FIR_FILTER_ENTRIES(X, context) \
    X(context, Status ZEL32_CALL, fir_filter_block, (const float* src, float* dst, int count, FirState* state))

namespace zel32 {

ZEL32_DECLARE_ROUTINES(ZEL32_FIR_FILTER_ENTRIES, generic, sse2, sse3, ssse3)
// The SSE4.1 and AVX slots run the SSSE3 filters.
ZEL32_FORWARD_ROUTINES(ZEL32_FIR_FILTER_ENTRIES, ssse3, sse41, avx)

}  // namespace zel32
