// Complex FIR kernels of the SIMD paths: complex samples through complex
// taps that the caller has already expanded, a direct form over a block
// whose source carries its own history, and a polyphase form driven by a
// bank of tap rows and a table of window steps. Nothing in the library
// calls them and no export reaches them; they check no argument.
//
// fir_complex_block_kernel(table, src, dst, count, T):
//   y[n] = sum over k < T of c_k * src[n + T - 1 - k], n < count. table
//   holds T records of eight floats, 16-byte aligned, tap k in record k:
//   (re, re, re, re, -im, im, -im, im). src holds count + T - 1 samples
//   (the T - 1 history samples first); no sample or record beyond them is
//   read. T >= 1, count >= 0.
//
// fir_complex_polyphase_kernel(bank, src, dst, count, steps, U, start, L, S):
//   count outputs (even, >= 0) in cycles of 4U, output j of a cycle with
//   the L taps of bank row j. The bank is 16-byte aligned, two halves of 4U
//   rows of S slots (S = L rounded up to even, 8 bytes a slot; the second
//   half 32*U*S bytes after the first): tap i = (re, im) of a row is
//   (re, -im) in slot i of the first half and (im, re) in the second, and
//   the filler slot L of an odd L is zero. steps holds byte distances
//   between windows (8 bytes a sample): with U >= 2, 4U + 1 entries (base
//   to output 0's window, output to output within a cycle, last window to
//   the next cycle's base); with U = 1 two (base to the first window, one
//   window to the next). y[m] = sum over i < L of h_i * x(window(m) + 8i),
//   the base of the first cycle being src + start. Returns the position,
//   in samples from src, at which a following call continues: the next
//   cycle's base after whole cycles (U = 1: start + count * steps[1] / 8),
//   the last window after a partial cycle. Only samples inside the windows
//   are read.
#pragma once

#include <cstdint>

#include "common/routines.h"
#include "frame/paths.h"

#define ZEL32_COMPLEX_FIR_KERNELS(X, context)                                                                  \
    X(context, void, fir_complex_block_kernel,                                                                 \
      (const float* table, const ComplexFloat* src, ComplexFloat* dst, int count, int tap_count))            \
    X(context, int32_t, fir_complex_polyphase_kernel,                                                          \
      (const float* bank, const ComplexFloat* src, ComplexFloat* dst, int count, const int32_t* steps, int up, \
       int start, int taps, int row_slots))

namespace zel32 {

// SSE and SSE2 instructions only: one object serves every SIMD slot; the
// generic path has none.
ZEL32_DECLARE_ROUTINES(ZEL32_COMPLEX_FIR_KERNELS, sse2)
ZEL32_FORWARD_ROUTINES(ZEL32_COMPLEX_FIR_KERNELS, sse2, sse3, ssse3, sse41, avx)

}  // namespace zel32
