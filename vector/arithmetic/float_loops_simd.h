// The loop shape shared by the element-wise float kernels. Its helpers are
// in the path's unnamed namespace, local to the including file, so no other file's helper of
// the same name, for this path or another, can be merged with them.
//
// Shape: short vectors element by element; a destination that is not even
// 4-byte aligned in 8-float blocks with unaligned accesses; otherwise an
// element-wise head up to 16-byte alignment, aligned 8-float blocks, and an
// element-wise tail. Within a block every load comes before the first
// store, so a destination equal to a source gives the element-wise result.
// Scalar accesses go through memcpy (load_element, store_element): the
// operations accept pointers that are not multiples of 4 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "common/address.h"
#include "common/element_access.h"
#include "common/target.h"

ZEL32_TARGET_BEGIN

// The loop bodies handed to float_shape (and to the complex shape) go
// inline into their kernel: a call per part costs more than the block loop
// of a short vector.
#define ZEL32_INLINE_LOOP __attribute__((always_inline))

namespace {

enum class Store { unaligned, aligned, streaming };

template <Store S>
inline void put(float* p, __m128 v) {
    if constexpr (S == Store::streaming) {
        _mm_stream_ps(p, v);
    } else if constexpr (S == Store::aligned) {
        _mm_store_ps(p, v);
    } else {
        _mm_storeu_ps(p, v);
    }
}

// Operands of a kernel: a vector read with aligned or unaligned loads, a
// vector read as two 8-byte halves, or a constant.
template <bool Aligned>
struct FloatSource {
    const float* p;
    __m128 vec(size_t i) const { return Aligned ? _mm_load_ps(p + i) : _mm_loadu_ps(p + i); }
    float at(size_t i) const { return load_element(p + i); }
};

struct HalvesSource {
    const float* p;
    __m128 vec(size_t i) const {
        const __m128 lo = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(p + i));
        return _mm_loadh_pi(lo, reinterpret_cast<const __m64*>(p + i + 2));
    }
    float at(size_t i) const { return load_element(p + i); }
};

struct ConstantSource {
    float value;
    __m128 v;
    explicit ConstantSource(float x) : value(x), v(_mm_set1_ps(x)) {}
    __m128 vec(size_t) const { return v; }
    float at(size_t) const { return value; }
};

// Element operations, first operand then second: x + y, x * y, and
// x + y * factor with the product rounded before the sum.
struct AddOp {
    static float at(float x, float y) { return x + y; }
    static __m128 vec(__m128 x, __m128 y) { return _mm_add_ps(x, y); }
};

struct MulOp {
    static float at(float x, float y) { return x * y; }
    static __m128 vec(__m128 x, __m128 y) { return _mm_mul_ps(x, y); }
};

struct AddScaledOp {
    float factor;
    __m128 f;
    explicit AddScaledOp(float x) : factor(x), f(_mm_set1_ps(x)) {}
    float at(float x, float y) const { return y * factor + x; }
    __m128 vec(__m128 x, __m128 y) const { return _mm_add_ps(_mm_mul_ps(y, f), x); }
};

// dst[i] := op(x[i], y[i]) one element at a time, in index order.
template <class X, class Y, class Op>
inline void singles(const X& x, const Y& y, const Op& op, float* dst, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) store_element(dst + i, op.at(x.at(i), y.at(i)));
}

// The same over blocks of Width floats (8, or a single vector of 4);
// before(i) runs at the start of each block (prefetches). Streaming loops
// end with a store fence, so a consumer that takes the vector over by an
// ordinary release and acquire sees the data.
template <Store S, size_t Width = 8, class X, class Y, class Op, class Before>
inline void blocks(const X& x, const Y& y, const Op& op, float* dst, size_t from, size_t to, Before before) {
    for (size_t i = from; i < to; i += Width) {
        before(i);
        if constexpr (Width == 8) {
            const __m128 x0 = x.vec(i), x1 = x.vec(i + 4);
            const __m128 y0 = y.vec(i), y1 = y.vec(i + 4);
            put<S>(dst + i, op.vec(x0, y0));
            put<S>(dst + i + 4, op.vec(x1, y1));
        } else {
            static_assert(Width == 4, "blocks are one or two vectors");
            put<S>(dst + i, op.vec(x.vec(i), y.vec(i)));
        }
    }
    if constexpr (S == Store::streaming) _mm_sfence();
}

inline void no_prefetch(size_t) {}

// The same as singles, but each store reaches memory before the next load
// is issued: for arrays that overlap at an offset which is not a multiple of
// 4 bytes, where the compiler's own overlap tests assume whole floats.
template <class X, class Y, class Op>
inline void ordered_singles(const X& x, const Y& y, const Op& op, float* dst, size_t from, size_t to) {
    for (size_t i = from; i < to; ++i) {
        store_element(dst + i, op.at(x.at(i), y.at(i)));
        __asm__ volatile("" ::: "memory");
    }
}

// Runs the shape over dst[0..count): singles(from, to) for the element-wise
// parts, run_blocks(dst_aligned, from, to) for the block loop.
template <class Singles, class Blocks>
ZEL32_INLINE_LOOP inline void float_shape(float* dst, int count, Singles singles_part, Blocks run_blocks) {
    const size_t n = size_t(count);
    if (n < 11) {
        singles_part(0, n);
        return;
    }
    const uintptr_t address = reinterpret_cast<uintptr_t>(dst);
    if ((address & 3) != 0) {
        const size_t end = n & ~size_t(7);
        run_blocks(false, 0, end);
        singles_part(end, n);
        return;
    }
    const size_t head = ((16 - (address & 15)) & 15) / 4;
    const size_t end = head + ((n - head) & ~size_t(7));
    singles_part(0, head);
    run_blocks(true, head, end);
    singles_part(end, n);
}

// The in-place kernels srcdst[i] := op(srcdst[i], src[i]): the source is
// prefetched 64 bytes ahead once per block, and read with aligned loads
// where it is 16-byte aligned.
template <class Op>
inline void inplace_kernel(const float* src, float* srcdst, int count) {
    const Op op{};
    const FloatSource<false> s{src};
    const FloatSource<false> d{srcdst};
    const auto prefetch = [src](size_t i) { _mm_prefetch(reinterpret_cast<const char*>(src + i + 16), _MM_HINT_T0); };
    float_shape(
        srcdst, count, [&](size_t from, size_t to) { singles(d, s, op, srcdst, from, to); },
        [&](bool dst_aligned, size_t from, size_t to) ZEL32_INLINE_LOOP {
            const bool src_aligned = is_aligned<16>(src + from);
            if (!dst_aligned) {
                if (src_aligned) {
                    blocks<Store::unaligned>(d, FloatSource<true>{src}, op, srcdst, from, to, prefetch);
                } else {
                    blocks<Store::unaligned>(d, s, op, srcdst, from, to, prefetch);
                }
            } else if (src_aligned) {
                blocks<Store::aligned>(FloatSource<true>{srcdst}, FloatSource<true>{src}, op, srcdst, from, to,
                                       prefetch);
            } else {
                blocks<Store::aligned>(FloatSource<true>{srcdst}, s, op, srcdst, from, to, prefetch);
            }
        });
}

}  // namespace

ZEL32_TARGET_END
