// Moving a run of floats to a place that may overlap it: the FIR filters
// slide their delay line to the start of the delay area with it.
//
// move_floats checks its arguments and moves 4*count bytes so that dst ends
// up holding the former contents of src whatever the overlap: ascending when
// src lies above dst, descending when below, nothing when they are equal.
// The generic path moves byte by byte; the SIMD paths call their own
// move_bytes_kernel, whose every step loads all the bytes it moves before it
// stores any of them.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/routines.h"
#include "frame/paths.h"

#define ZEL32_FIR_MOVE_ENTRIES(X, context) \
    X(context, Status, move_floats, (const float* src, float* dst, int32_t count))

// nbytes is at least 1; the length is pointer-sized so that 4*count of any
// int32 count is representable.
#define ZEL32_FIR_MOVE_KERNELS(X, context) \
    X(context, void, move_bytes_kernel, (const void* src, void* dst, size_t nbytes))

namespace zel32 {

ZEL32_DECLARE_ROUTINES(ZEL32_FIR_MOVE_ENTRIES, generic, sse2, sse3, ssse3)
ZEL32_DECLARE_ROUTINES(ZEL32_FIR_MOVE_KERNELS, sse2, sse3, ssse3)

// The SSE4.1 and AVX slots run the SSSE3 code.
ZEL32_FORWARD_ROUTINES(ZEL32_FIR_MOVE_ENTRIES, ssse3, sse41, avx)
ZEL32_FORWARD_ROUTINES(ZEL32_FIR_MOVE_KERNELS, ssse3, sse41, avx)

}  // namespace zel32
