// The SIMD scaling kernels. Above kTuning.SCALE_SPARING_BYTES in the block loop the kernels spare the
// cache (prefetchnta for floats and doubles, non-temporal stores for complex
// elements). Only the memory traffic depends on it, never the results.
//
// Scalar elements go through memcpy and vector halves through movlps/movhps,
// so any byte address is accepted. The thresholds in elements: floats above
// kTuning.SCALE_SPARING_BYTES / 4 in blocks, doubles above / 8, complex vectors above
// / 16 (non-temporal stores there, and only at 8-byte aligned addresses).
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "common/element_access.h"
#include "common/target.h"
#include "vector/arithmetic/scale.h"
#include "vector/arithmetic_target.h"

ZEL32_TARGET_BEGIN

namespace {

// Element by element, first to last: short vectors, alignment heads, tails.
template <typename T>
void scale_singly(T value, unsigned char* p, size_t n) {
    for (; n > 0; --n, p += sizeof(T)) store<T>(p, load<T>(p) * value);
}

inline void prefetch_nta(const unsigned char* p) {
    _mm_prefetch(reinterpret_cast<const char*>(p), _MM_HINT_NTA);
}

// How each real element type fills a vector; a block is two vectors, 32
// bytes: 8 floats or 4 doubles.
struct FloatLanes {
    using T = float;
    using V = __m128;
    static constexpr size_t kShortest = 11;       // fewer go element by element
    static constexpr size_t kPrefetchAhead = 64;  // bytes past the block's start
    static V splat(T x) { return _mm_set1_ps(x); }
    static V mul(V a, V b) { return _mm_mul_ps(a, b); }
    static V load_aligned(const unsigned char* p) { return _mm_load_ps(reinterpret_cast<const float*>(p)); }
    static void store_aligned(unsigned char* p, V x) { _mm_store_ps(reinterpret_cast<float*>(p), x); }
    // For addresses that are not a multiple of the element size.
    static V load_misaligned(const unsigned char* p) { return _mm_loadu_ps(reinterpret_cast<const float*>(p)); }
    static void store_misaligned(unsigned char* p, V x) { _mm_storeu_ps(reinterpret_cast<float*>(p), x); }
};

struct DoubleLanes {
    using T = double;
    using V = __m128d;
    static constexpr size_t kShortest = 5;
    static constexpr size_t kPrefetchAhead = 32;  // the next block
    static V splat(T x) { return _mm_set1_pd(x); }
    static V mul(V a, V b) { return _mm_mul_pd(a, b); }
    static V load_aligned(const unsigned char* p) { return _mm_load_pd(reinterpret_cast<const double*>(p)); }
    static void store_aligned(unsigned char* p, V x) { _mm_store_pd(reinterpret_cast<double*>(p), x); }
    // Each double as its own 8-byte half (movlps/movhps).
    static V load_misaligned(const unsigned char* p) {
        const double* d = reinterpret_cast<const double*>(p);
        return _mm_loadh_pd(_mm_loadl_pd(_mm_setzero_pd(), d), d + 1);
    }
    static void store_misaligned(unsigned char* p, V x) {
        _mm_storel_pi(reinterpret_cast<__m64*>(p), _mm_castpd_ps(x));
        _mm_storeh_pi(reinterpret_cast<__m64*>(p + 8), _mm_castpd_ps(x));
    }
};

template <typename L, bool kAligned, bool kPrefetch>
void scale_blocks(typename L::V v, unsigned char* p, size_t blocks) {
    for (; blocks > 0; --blocks, p += 32) {
        if (kPrefetch) prefetch_nta(p + L::kPrefetchAhead);
        if (kAligned) {
            const typename L::V x0 = L::load_aligned(p), x1 = L::load_aligned(p + 16);
            L::store_aligned(p, L::mul(x0, v));
            L::store_aligned(p + 16, L::mul(x1, v));
        } else {
            const typename L::V x0 = L::load_misaligned(p), x1 = L::load_misaligned(p + 16);
            L::store_misaligned(p, L::mul(x0, v));
            L::store_misaligned(p + 16, L::mul(x1, v));
        }
    }
}

// Short vectors element by element. Otherwise, at an address that is a
// multiple of the element size, elements singly up to a 16-byte boundary and
// then aligned blocks; at any other address misaligned blocks from the
// start. The last partial block goes singly. Above kTuning.SCALE_SPARING_BYTES of
// blocks each block prefetches non-temporally ahead; the stores stay
// ordinary ones.
template <typename L>
void scale_real(typename L::T value, unsigned char* p, size_t n) {
    using T = typename L::T;
    constexpr size_t kPerBlock = 32 / sizeof(T);
    if (n < L::kShortest) {
        scale_singly(value, p, n);
        return;
    }
    const bool aligned = reinterpret_cast<uintptr_t>(p) % sizeof(T) == 0;
    if (aligned) {
        const size_t head = ((16 - (reinterpret_cast<uintptr_t>(p) & 15)) & 15) / sizeof(T);
        scale_singly(value, p, head);
        p += head * sizeof(T);
        n -= head;
    }
    const size_t blocks = n / kPerBlock;
    const bool prefetch = blocks * 32 > kTuning.SCALE_SPARING_BYTES;
    const typename L::V v = L::splat(value);
    if (aligned) {
        if (prefetch) scale_blocks<L, true, true>(v, p, blocks);
        else scale_blocks<L, true, false>(v, p, blocks);
    } else {
        if (prefetch) scale_blocks<L, false, true>(v, p, blocks);
        else scale_blocks<L, false, false>(v, p, blocks);
    }
    scale_singly(value, p + blocks * 32, n % kPerBlock);
}

// x = (a0, b0, a1, b1), re = (cr, cr, cr, cr), im = (ci, -ci, ci, -ci):
// x*re + swap(x*im) = (a0cr - b0ci, b0cr + a0ci, ...). Each product is
// rounded before the addition, the same in every lane and every branch.
inline __m128 complex_times(__m128 x, __m128 re, __m128 im) {
    __m128 t = _mm_mul_ps(x, im);
    t = _mm_shuffle_ps(t, t, _MM_SHUFFLE(2, 3, 0, 1));
    return _mm_add_ps(_mm_mul_ps(x, re), t);
}

// One element through the low two lanes, with 8-byte loads and stores.
inline void scale_complex_one(__m128 re, __m128 im, unsigned char* p) {
    const __m128 x = _mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(p));
    _mm_storel_pi(reinterpret_cast<__m64*>(p), complex_times(x, re, im));
}

enum class Store { unaligned, aligned, streaming };

// Vectors of two elements.
template <Store kStore>
void scale_complex_vectors(__m128 re, __m128 im, unsigned char* p, size_t vectors) {
    for (; vectors > 0; --vectors, p += 16) {
        float* f = reinterpret_cast<float*>(p);
        if (kStore == Store::unaligned) {
            _mm_storeu_ps(f, complex_times(_mm_loadu_ps(f), re, im));
        } else if (kStore == Store::aligned) {
            _mm_store_ps(f, complex_times(_mm_load_ps(f), re, im));
        } else {
            _mm_stream_ps(f, complex_times(_mm_load_ps(f), re, im));
        }
    }
}

}  // namespace

void scale_floats_kernel(float value, float* srcdst, int count) {
    scale_real<FloatLanes>(value, reinterpret_cast<unsigned char*>(srcdst), size_t(count));
}

void scale_doubles_kernel(double value, double* srcdst, int count) {
    scale_real<DoubleLanes>(value, reinterpret_cast<unsigned char*>(srcdst), size_t(count));
}

// The streaming stores end without a fence: the hand-over of the vector to
// another thread orders them.
void scale_complex_kernel(float cr, float ci, ComplexFloat* srcdst, int count) {
    const __m128 re = _mm_set1_ps(cr);
    const __m128 sign_of_odd = _mm_castsi128_ps(_mm_set_epi32(INT32_MIN, 0, INT32_MIN, 0));
    const __m128 im = _mm_xor_ps(_mm_set1_ps(ci), sign_of_odd);
    unsigned char* p = reinterpret_cast<unsigned char*>(srcdst);
    size_t n = size_t(count);
    if (n < 3) {
        for (; n > 0; --n, p += 8) scale_complex_one(re, im, p);
        return;
    }
    if ((reinterpret_cast<uintptr_t>(p) & 7) != 0) {
        scale_complex_vectors<Store::unaligned>(re, im, p, n / 2);
    } else {
        if ((reinterpret_cast<uintptr_t>(p) & 15) != 0) {
            scale_complex_one(re, im, p);
            p += 8;
            n -= 1;
        }
        if (n / 2 > kTuning.SCALE_SPARING_BYTES / 16) scale_complex_vectors<Store::streaming>(re, im, p, n / 2);
        else scale_complex_vectors<Store::aligned>(re, im, p, n / 2);
    }
    if (n % 2 != 0) scale_complex_one(re, im, p + (n - 1) * 8);
}

ZEL32_TARGET_END
