// The add_floats and add_constant_inplace kernels of the SIMD paths, on the
// loops of float_loops_simd.h: add_floats streams its sums above kTuning.ADD_FLOATS_STREAM_BLOCKS
// aligned 8-float blocks, add_constant_inplace prefetches above
// kTuning.ADD_CONSTANT_PREFETCH_FLOATS block floats.
#pragma once

#include "common/address.h"
#include "vector/arithmetic/add.h"
#include "vector/arithmetic/float_loops_simd.h"
#include "vector/arithmetic_target.h"

ZEL32_TARGET_BEGIN

// dst[i] := a[i] + b[i]; one block loop per combination of the sources'
// 16-byte alignment, so aligned data use aligned loads.
void add_floats_kernel(const float* a, const float* b, float* dst, int count) {
    const AddOp op{};
    float_shape(
        dst, count, [&](size_t from, size_t to) { singles(FloatSource<false>{a}, FloatSource<false>{b}, op, dst, from, to); },
        [&](bool dst_aligned, size_t from, size_t to) ZEL32_INLINE_LOOP {
            const auto run = [&](auto store, auto x, auto y) ZEL32_INLINE_LOOP {
                blocks<decltype(store)::value>(x, y, op, dst, from, to, no_prefetch);
            };
            const auto by_sources = [&](auto store) ZEL32_INLINE_LOOP {
                const bool a16 = is_aligned<16>(a + from), b16 = is_aligned<16>(b + from);
                if (a16 && b16) {
                    run(store, FloatSource<true>{a}, FloatSource<true>{b});
                } else if (a16) {
                    run(store, FloatSource<true>{a}, FloatSource<false>{b});
                } else if (b16) {
                    run(store, FloatSource<false>{a}, FloatSource<true>{b});
                } else {
                    run(store, FloatSource<false>{a}, FloatSource<false>{b});
                }
            };
            if (!dst_aligned) {
                by_sources(std::integral_constant<Store, Store::unaligned>{});
            } else if ((to - from) / 8 > kTuning.ADD_FLOATS_STREAM_BLOCKS) {
                by_sources(std::integral_constant<Store, Store::streaming>{});
            } else {
                by_sources(std::integral_constant<Store, Store::aligned>{});
            }
        });
}

// srcdst[i] := srcdst[i] + value. Above the threshold the next block is
// prefetched as non-temporal data; the stores stay ordinary, since the
// vector is read back anyway.
void add_constant_kernel(float value, float* srcdst, int count) {
    const AddOp op{};
    const ConstantSource c{value};
    float_shape(
        srcdst, count, [&](size_t from, size_t to) { singles(FloatSource<false>{srcdst}, c, op, srcdst, from, to); },
        [&](bool dst_aligned, size_t from, size_t to) ZEL32_INLINE_LOOP {
            const auto prefetch = [srcdst](size_t i) {
                _mm_prefetch(reinterpret_cast<const char*>(srcdst + i + 8), _MM_HINT_NTA);
            };
            const bool far = to - from > kTuning.ADD_CONSTANT_PREFETCH_FLOATS;
            if (!dst_aligned) {
                if (far) {
                    blocks<Store::unaligned>(FloatSource<false>{srcdst}, c, op, srcdst, from, to, prefetch);
                } else {
                    blocks<Store::unaligned>(FloatSource<false>{srcdst}, c, op, srcdst, from, to, no_prefetch);
                }
            } else if (far) {
                blocks<Store::aligned>(FloatSource<true>{srcdst}, c, op, srcdst, from, to, prefetch);
            } else {
                blocks<Store::aligned>(FloatSource<true>{srcdst}, c, op, srcdst, from, to, no_prefetch);
            }
        });
}

ZEL32_TARGET_END
