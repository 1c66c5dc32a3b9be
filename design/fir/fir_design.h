// Window-method design of linear-phase FIR filters in double precision:
// low-pass (i046) and band-pass (i047) taps. The ideal response comes from
// the tone generator of the same path (its cosines started at a phase that
// turns them into the needed sines), the window from the path's double
// windows; the taps are exactly symmetric.
#pragma once

#include <cstdint>

#include "common/routines.h"
#include "frame/paths.h"

#define ZEL32_FIR_DESIGN_ENTRIES(X, context)                                                         \
    X(context, Status ZEL32_CALL, design_fir_lowpass,                                              \
      (double cutoff, double* taps, int len, WindowType window, int normalize))                    \
    X(context, Status ZEL32_CALL, design_fir_bandpass,                                             \
      (double low, double high, double* taps, int len, WindowType window, int normalize))

// A 32-byte-aligned block of n doubles from the aligned-block allocator,
// released with free_aligned; null when n <= 0 or when 8n bytes do not fit
// the allocator's 32-bit size (the count is 64-bit so the size never wraps).
#define ZEL32_FIR_DESIGN_SHARED(X, context) X(context, double*, allocate_doubles, (int64_t n))

namespace zel32 {

ZEL32_DECLARE_ROUTINES(ZEL32_FIR_DESIGN_ENTRIES, generic, sse2, sse3, ssse3)
ZEL32_DECLARE_ROUTINES(ZEL32_FIR_DESIGN_SHARED, generic)

// The SSE4.1 and AVX slots run the SSSE3 code; one allocation routine
// serves every path.
ZEL32_FORWARD_ROUTINES(ZEL32_FIR_DESIGN_ENTRIES, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_FIR_DESIGN_SHARED, generic, sse2, sse3, ssse3, sse41, avx)

}  // namespace zel32
