// The complex products of the SIMD paths: kTuning.COMPLEX_MULTIPLY_BLOCK elements per block, and whether
// the three-operand kernel (from SSE3 on) streams its aligned products
// (kTuning.COMPLEX_MULTIPLY_STREAMS).
//
// Shape, keyed on the destination: up to a block's elements one at a time;
// a destination that is not 8-byte aligned in blocks with unaligned stores;
// otherwise one element first when it is 8 mod 16, then aligned blocks.
// Each source is read with aligned loads where it is 16-byte aligned. All
// loads of a block precede its stores.
#pragma once

#include "common/address.h"
#include "vector/arithmetic/complex_multiply.h"
#include "vector/arithmetic/float_loops_simd.h"
#include "vector/arithmetic_target.h"

ZEL32_TARGET_BEGIN

namespace {

// Product::of(cd, ab): the products of the elements in (c, d) by those in
// (a, b), lane pairs alike: (c*a - d*b, c*b + d*a).
#if defined(__SSE3__)
// (c, c) * (a, b) and (d, d) * (b, a), then one add-subtract.
struct Product {
    static __m128 of(__m128 cd, __m128 ab) {
        const __m128 ba = _mm_shuffle_ps(ab, ab, _MM_SHUFFLE(2, 3, 0, 1));
        return _mm_addsub_ps(_mm_mul_ps(_mm_moveldup_ps(cd), ab), _mm_mul_ps(_mm_movehdup_ps(cd), ba));
    }
};
#else
// Without an add-subtract instruction the real lanes take -d (the sign bit
// flipped) and everything is added: (c*a + (-d)*b, c*b + d*a).
struct Product {
    static __m128 of(__m128 cd, __m128 ab) {
        const __m128 cc = _mm_shuffle_ps(cd, cd, _MM_SHUFFLE(2, 2, 0, 0));
        const __m128 dd = _mm_shuffle_ps(cd, cd, _MM_SHUFFLE(3, 3, 1, 1));
        const __m128 ba = _mm_shuffle_ps(ab, ab, _MM_SHUFFLE(2, 3, 0, 1));
        const __m128 negate_real = _mm_castsi128_ps(_mm_set_epi32(0, int(0x80000000u), 0, int(0x80000000u)));
        return _mm_add_ps(_mm_mul_ps(cc, ab), _mm_mul_ps(_mm_xor_ps(dd, negate_real), ba));
    }
};
#endif

// One element as the low half of a vector (8-byte accesses).
inline __m128 load_element_pair(const ComplexFloat* p) {
    return _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
}
inline void store_element_pair(ComplexFloat* p, __m128 v) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_castps_si128(v));
}

template <bool Aligned>
inline __m128 load_two_elements(const ComplexFloat* p) {
    const float* f = reinterpret_cast<const float*>(p);
    return Aligned ? _mm_load_ps(f) : _mm_loadu_ps(f);
}

// (c, d) = src2[k] takes the destination's role, (a, b) = src1[k] the
// source's.
template <class Product>
inline void complex_singles(const ComplexFloat* src1, const ComplexFloat* src2, ComplexFloat* dst, size_t from,
                            size_t to) {
    for (size_t k = from; k < to; ++k) {
        store_element_pair(dst + k, Product::of(load_element_pair(src2 + k), load_element_pair(src1 + k)));
    }
}

// Blocks of Width elements (2: one vector, 4: two). With Prefetch, each
// block asks for both sources 256 bytes ahead. Streaming ends with a store
// fence, so the products are visible to a thread that takes the vector
// over by an ordinary release and acquire.
template <class Product, size_t Width, Store S, bool Aligned1, bool Aligned2, bool Prefetch = false>
inline void complex_blocks(const ComplexFloat* src1, const ComplexFloat* src2, ComplexFloat* dst, size_t from,
                           size_t to) {
    float* out = reinterpret_cast<float*>(dst);
    for (size_t k = from; k < to; k += Width) {
        if constexpr (Prefetch) {
            _mm_prefetch(reinterpret_cast<const char*>(src1 + k + 32), _MM_HINT_T0);
            _mm_prefetch(reinterpret_cast<const char*>(src2 + k + 32), _MM_HINT_T0);
        }
        if constexpr (Width == 4) {
            const __m128 ab0 = load_two_elements<Aligned1>(src1 + k), ab1 = load_two_elements<Aligned1>(src1 + k + 2);
            const __m128 cd0 = load_two_elements<Aligned2>(src2 + k), cd1 = load_two_elements<Aligned2>(src2 + k + 2);
            put<S>(out + 2 * k, Product::of(cd0, ab0));
            put<S>(out + 2 * k + 4, Product::of(cd1, ab1));
        } else {
            static_assert(Width == 2, "blocks are one or two vectors");
            put<S>(out + 2 * k, Product::of(load_two_elements<Aligned2>(src2 + k), load_two_elements<Aligned1>(src1 + k)));
        }
    }
    if constexpr (S == Store::streaming) _mm_sfence();
}

// dst[k] := src2[k] * src1[k] over the shape above. StreamAligned: when the
// destination after its head and both sources are 16-byte aligned, the
// blocks prefetch and store non-temporally.
template <class Product, size_t Width, bool StreamAligned = false>
ZEL32_INLINE_LOOP inline void complex_shape(const ComplexFloat* src1, const ComplexFloat* src2, ComplexFloat* dst, int count) {
    const size_t n = size_t(count);
    if (n <= Width) {
        complex_singles<Product>(src1, src2, dst, 0, n);
        return;
    }
    const uintptr_t address = reinterpret_cast<uintptr_t>(dst);
    const bool dst_aligned = (address & 7) == 0;
    const size_t head = dst_aligned && (address & 15) != 0 ? 1 : 0;
    const size_t end = n - (n - head) % Width;
    complex_singles<Product>(src1, src2, dst, 0, head);
    const bool a1 = is_aligned<16>(src1 + head), a2 = is_aligned<16>(src2 + head);
    const auto by_sources = [&](auto store) ZEL32_INLINE_LOOP {
        constexpr Store S = decltype(store)::value;
        if (a1 && a2) {
            complex_blocks<Product, Width, S, true, true>(src1, src2, dst, head, end);
        } else if (a1) {
            complex_blocks<Product, Width, S, true, false>(src1, src2, dst, head, end);
        } else if (a2) {
            complex_blocks<Product, Width, S, false, true>(src1, src2, dst, head, end);
        } else {
            complex_blocks<Product, Width, S, false, false>(src1, src2, dst, head, end);
        }
    };
    if (!dst_aligned) {
        by_sources(std::integral_constant<Store, Store::unaligned>{});
    } else if (StreamAligned && a1 && a2) {
        complex_blocks<Product, Width, Store::streaming, true, true, true>(src1, src2, dst, head, end);
    } else {
        by_sources(std::integral_constant<Store, Store::aligned>{});
    }
    complex_singles<Product>(src1, src2, dst, end, n);
}

}  // namespace

void multiply_complex_inplace_kernel(const ComplexFloat* src, ComplexFloat* srcdst, int count) {
    complex_shape<Product, kTuning.COMPLEX_MULTIPLY_BLOCK>(src, srcdst, srcdst, count);
}

#if defined(__SSE3__)
void multiply_complex_kernel(const ComplexFloat* src1, const ComplexFloat* src2, ComplexFloat* dst, int count) {
    complex_shape<Product, kTuning.COMPLEX_MULTIPLY_BLOCK, kTuning.COMPLEX_MULTIPLY_STREAMS>(src1, src2, dst, count);
}
#endif

ZEL32_TARGET_END
