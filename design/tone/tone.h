// The cosine tone generator of the FIR design: samples of A·cos(p + k·w)
// from a cosine recurrence seeded with the runtime cosine, and the caller's
// phase advanced past the last sample. No export reaches it; its statuses
// (STATUS_BAD_TONE_*) stay inside the library.
#pragma once

#include "common/routines.h"
#include "frame/paths.h"

// generate_tone checks, in this order: phase null (STATUS_NULL_POINTER),
// magnitude <= 0 (STATUS_BAD_TONE_MAGNITUDE), relFreq outside [0, 0.5)
// (STATUS_BAD_TONE_FREQUENCY), *phase outside [0, 2π) (STATUS_BAD_TONE_PHASE),
// values null (STATUS_NULL_POINTER), n < 1 (STATUS_BAD_SIZE). The range
// tests are ordered comparisons, so NaN passes them; the design checks its
// own inputs. On the SIMD paths HINT_FAST selects the blocked form.
#define ZEL32_TONE_ENTRIES(X, context)                                                          \
    X(context, Status, generate_tone,                                                          \
      (double* values, int n, double magnitude, double relFreq, double* phase, AlgorithmHint hint))

// x[k] = b·x[k−4] − x[k−8] for k = 0 .. count−1 (count >= 1), the eight
// doubles before x already written: four interleaved recurrences of step 4w,
// b = 2·cos 4w. Streaming stores when x is a multiple of 8 bytes.
#define ZEL32_TONE_KERNELS(X, context) X(context, void, tone_recurrence_fill, (double* x, int count, double b))

namespace zel32 {

ZEL32_DECLARE_ROUTINES(ZEL32_TONE_ENTRIES, generic, sse2, sse3, ssse3)
ZEL32_DECLARE_ROUTINES(ZEL32_TONE_KERNELS, sse2, sse3, ssse3)

// The SSE4.1 and AVX slots run the SSSE3 code.
ZEL32_FORWARD_ROUTINES(ZEL32_TONE_ENTRIES, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_TONE_KERNELS, ssse3, sse41, avx)

}  // namespace zel32
