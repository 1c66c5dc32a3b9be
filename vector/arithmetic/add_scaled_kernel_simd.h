// The add_scaled_kernel of the SSE2 and SSSE3 paths (the SSE3 path runs the
// SSE2 one), on the loops of float_loops_simd.h.
// srcdst[i] := fl(fl(src[i] * value) + srcdst[i]) for src and srcdst both
// multiples of 4 bytes.
//
// Every aligned block is stored non-temporally, at any length, so
// accumulating into a vector leaves the caches to the caller's other data.
// Both vectors are prefetched 64 bytes ahead; a source that is not 16-byte
// aligned is read as two 8-byte halves per vector, which never splits a
// load across cache lines on 8-byte aligned data.
#pragma once

#include "common/address.h"
#include "vector/arithmetic/add_scaled.h"
#include "vector/arithmetic/float_loops_simd.h"

ZEL32_TARGET_BEGIN

void add_scaled_kernel(const float* src, float value, float* srcdst, int count) {
    const AddScaledOp op{value};
    const auto prefetch = [src, srcdst](size_t i) {
        _mm_prefetch(reinterpret_cast<const char*>(src + i + 16), _MM_HINT_T0);
        _mm_prefetch(reinterpret_cast<const char*>(srcdst + i + 16), _MM_HINT_T0);
    };
    float_shape(
        srcdst, count,
        [&](size_t from, size_t to) { singles(FloatSource<false>{srcdst}, FloatSource<false>{src}, op, srcdst, from, to); },
        [&](bool dst_aligned, size_t from, size_t to) ZEL32_INLINE_LOOP {
            if (!dst_aligned) {
                // Not reached from the entry, which keeps such arrays for its own loops.
                blocks<Store::unaligned>(FloatSource<false>{srcdst}, FloatSource<false>{src}, op, srcdst, from, to,
                                         prefetch);
            } else if (is_aligned<16>(src + from)) {
                blocks<Store::streaming>(FloatSource<true>{srcdst}, FloatSource<true>{src}, op, srcdst, from, to,
                                         prefetch);
            } else {
                blocks<Store::streaming>(FloatSource<true>{srcdst}, HalvesSource{src}, op, srcdst, from, to,
                                         prefetch);
            }
        });
}

ZEL32_TARGET_END
