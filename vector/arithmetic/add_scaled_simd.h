// What the add_scaled_inplace entry of a SIMD path runs, on the path's
// add_scaled_kernel. srcdst[i] := fl(fl(src[i] * value) + srcdst[i]).
#pragma once

#include "vector/arithmetic/add_scaled.h"
#include "vector/arithmetic/float_loops_simd.h"
#include "vector/arithmetic_target.h"
#if ZEL32_TARGET_ID != ZEL32_TARGET_ID_sse3
// The SSE3 path runs the SSE2 kernel (vector/arithmetic/add_scaled.h).
#include "vector/arithmetic/add_scaled_kernel_simd.h"
#endif

ZEL32_TARGET_BEGIN

namespace {

// Arrays that are both multiples of 4 bytes go to the kernel. Others are
// computed here with the same formula: element by element in index order,
// each store before the next load, when the arrays overlap or srcdst is not
// 4-byte aligned; else an element-wise head to 16-byte alignment of srcdst
// and blocks of kTuning.ADD_SCALED_ENTRY_BLOCK floats.
void add_scaled_at_any_address(const float* src, float value, float* srcdst, int count) {
    constexpr size_t kWidth = kTuning.ADD_SCALED_ENTRY_BLOCK;
    const uintptr_t sa = reinterpret_cast<uintptr_t>(src), da = reinterpret_cast<uintptr_t>(srcdst);
    if (((sa | da) & 3) == 0) {
        add_scaled_kernel(src, value, srcdst, count);
        return;
    }
    const AddScaledOp op{value};
    const FloatSource<false> x{srcdst};
    const FloatSource<false> y{src};
    const size_t n = size_t(count);
    const uintptr_t distance = sa > da ? sa - da : da - sa;
    const size_t head = ((16 - (da & 15)) & 15) / 4;
    if (distance < n * sizeof(float)) {
        ordered_singles(x, y, op, srcdst, 0, n);
        return;
    }
    if (n <= 6 || (da & 3) != 0 || n < head + kWidth) {
        singles(x, y, op, srcdst, 0, n);
        return;
    }
    // srcdst is 4-byte aligned here, so src is not and is never 16-byte aligned.
    const size_t end = n - (n - head) % kWidth;
    singles(x, y, op, srcdst, 0, head);
    blocks<Store::aligned, kWidth>(FloatSource<true>{srcdst}, y, op, srcdst, head, end, no_prefetch);
    singles(x, y, op, srcdst, end, n);
}

}  // namespace

ZEL32_TARGET_END
