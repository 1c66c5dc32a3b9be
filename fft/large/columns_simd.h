// The column blocks of the large transforms (fft/large/columns.h), one body
// for every SIMD path (common/target.h names it), over the butterflies and
// group loads of fft/radix/blocked_butterflies_simd.h, so the medium passes
// and these round alike.
//
// The row and step loops are counted: the drivers never pass an empty row
// or block, so the counts give the steps a loop that runs at least once
// would.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/address.h"
#include "common/target.h"
#include "fft/fft_target.h"
#include "fft/large/columns.h"
#include "fft/radix/blocked_butterflies_simd.h"

ZEL32_TARGET_BEGIN

namespace {

// Floats from the start of point p of an interleaved or blocked array.
inline size_t floats_at(int points) { return 2 * static_cast<size_t>(points); }

template <bool kAligned>
inline __m128 load_vector(const float* p) {
    return kAligned ? _mm_load_ps(p) : _mm_loadu_ps(p);
}

// A 16-byte vector to the strided side: one aligned store, or two 8-byte
// halves where the side is not 16-byte aligned.
template <bool kAligned>
inline void store_vector(float* p, __m128 v) {
    if (kAligned) {
        _mm_store_ps(p, v);
    } else {
        _mm_storel_pi(reinterpret_cast<__m64*>(p), v);
        _mm_storeh_pi(reinterpret_cast<__m64*>(p + 2), v);
    }
}

// Rows a large stride apart defeat the processor's own prefetching: each
// row asks for the lines of the row GATHER_PREFETCH_ROWS ahead.
inline void prefetch_row(const float* p, size_t row) {
    for (size_t c = 0; c < row; c += 16) _mm_prefetch(reinterpret_cast<const char*>(p + c), _MM_HINT_T0);
}

template <bool kAligned>
void gather_rows(const float* src, float* dst, size_t stride, int rows, size_t row) {
    const int ahead = kTuning.GATHER_PREFETCH_ROWS;
    for (int r = 0; r < rows; ++r, src += stride) {
        if (ahead > 0 && r + ahead < rows) prefetch_row(src + static_cast<size_t>(ahead) * stride, row);
        for (size_t c = 0; c < row; c += 16, dst += 16) {
            const __m128 v0 = load_vector<kAligned>(src + c), v1 = load_vector<kAligned>(src + c + 4),
                         v2 = load_vector<kAligned>(src + c + 8), v3 = load_vector<kAligned>(src + c + 12);
            _mm_store_ps(dst, v0);
            _mm_store_ps(dst + 4, v1);
            _mm_store_ps(dst + 8, v2);
            _mm_store_ps(dst + 12, v3);
        }
    }
}

// Each 64-byte step of the block is two blocked groups; interleaved, the
// low and high halves of each group's real and imaginary vectors pair up.
template <bool kInterleave, bool kAligned>
void scatter_rows(float* dst, const float* src, size_t stride, int rows, size_t row) {
    for (int r = 0; r < rows; ++r, dst += stride) {
        for (size_t c = 0; c < row; c += 16, src += 16) {
            __m128 v0 = _mm_load_ps(src), v1 = _mm_load_ps(src + 4), v2 = _mm_load_ps(src + 8),
                   v3 = _mm_load_ps(src + 12);
            if (kInterleave) {
                const __m128 re0 = v0, re1 = v2;
                v0 = _mm_unpacklo_ps(re0, v1);
                v1 = _mm_unpackhi_ps(re0, v1);
                v2 = _mm_unpacklo_ps(re1, v3);
                v3 = _mm_unpackhi_ps(re1, v3);
            }
            store_vector<kAligned>(dst + c, v0);
            store_vector<kAligned>(dst + c + 4, v1);
            store_vector<kAligned>(dst + c + 8, v2);
            store_vector<kAligned>(dst + c + 12, v3);
        }
    }
}

// One radix-4 pass: in each group the quarters a points apart take the
// radix-4 butterfly of the medium passes (the second quarter times w^2k,
// the third times w^k: the quarters hold their sub-transforms in
// bit-reversed order).
template <bool kInverse>
void span_radix4(const float* src, float* dst, size_t a, int groups, const float* twiddles) {
    const size_t quarter = 2 * a;
    for (int g = 0; g < groups; ++g, src += 4 * quarter, dst += 4 * quarter) {
        const float* w = twiddles;
        for (size_t u = 0; u < quarter; u += 8, w += 24) {
            Quad x0 = load_group(src + u), x1 = load_group(src + quarter + u), x2 = load_group(src + 2 * quarter + u),
                 x3 = load_group(src + 3 * quarter + u);
            radix4<kInverse>(x0, x1, x2, x3, w);
            store_group(dst + u, x0);
            store_group(dst + quarter + u, x1);
            store_group(dst + 2 * quarter + u, x2);
            store_group(dst + 3 * quarter + u, x3);
        }
    }
}

template <bool kInverse>
void span_radix2(const float* src, float* dst, size_t a, int groups, const float* twiddles) {
    const size_t half = 2 * a;
    for (int g = 0; g < groups; ++g, src += 2 * half, dst += 2 * half) {
        const float* w = twiddles;
        for (size_t u = 0; u < half; u += 8, w += 8) {
            const Quad x = load_group(src + u);
            const Quad t = twiddle<kInverse>(load_group(src + half + u), _mm_load_ps(w), _mm_load_ps(w + 4));
            store_group(dst + u, add(x, t));
            store_group(dst + half + u, sub(x, t));
        }
    }
}

}  // namespace

void gather_strided_rows(const float* src, float* dst, int stride, int rows, int cols) {
    if (is_aligned<16>(src)) gather_rows<true>(src, dst, floats_at(stride), rows, floats_at(cols));
    else gather_rows<false>(src, dst, floats_at(stride), rows, floats_at(cols));
}

void scatter_strided_rows(float* dst, const float* src, int stride, int rows, int cols, int mode) {
    const bool aligned = is_aligned<16>(dst);
    if (mode == kScatterInterleave) {
        if (aligned) scatter_rows<true, true>(dst, src, floats_at(stride), rows, floats_at(cols));
        else scatter_rows<true, false>(dst, src, floats_at(stride), rows, floats_at(cols));
    } else {
        if (aligned) scatter_rows<false, true>(dst, src, floats_at(stride), rows, floats_at(cols));
        else scatter_rows<false, false>(dst, src, floats_at(stride), rows, floats_at(cols));
    }
}

void fft_span_radix4_forward(const float* src, float* dst, int a, int f, const float* twiddles) {
    span_radix4<false>(src, dst, static_cast<size_t>(a), f, twiddles);
}

void fft_span_radix4_inverse(const float* src, float* dst, int a, int f, const float* twiddles) {
    span_radix4<true>(src, dst, static_cast<size_t>(a), f, twiddles);
}

void fft_span_radix2_forward(const float* src, float* dst, int a, int f, const float* twiddles) {
    span_radix2<false>(src, dst, static_cast<size_t>(a), f, twiddles);
}

void fft_span_radix2_inverse(const float* src, float* dst, int a, int f, const float* twiddles) {
    span_radix2<true>(src, dst, static_cast<size_t>(a), f, twiddles);
}

// Split-complex forms: each 64-byte step of the block holds the blocked
// groups of re[c..c+3], im[c..c+3] and re[c+4..c+7], im[c+4..c+7].
void gather_split_strided_rows(const float* re, const float* im, float* dst, int stride, int rows, int cols) {
    const bool aligned = is_aligned<16>(re) && is_aligned<16>(im);
    const size_t step = static_cast<size_t>(stride), row = static_cast<size_t>(cols);
    for (int r = 0; r < rows; ++r, re += step, im += step) {
        for (size_t c = 0; c < row; c += 8, dst += 16) {
            const __m128 r0 = aligned ? _mm_load_ps(re + c) : _mm_loadu_ps(re + c);
            const __m128 i0 = aligned ? _mm_load_ps(im + c) : _mm_loadu_ps(im + c);
            const __m128 r1 = aligned ? _mm_load_ps(re + c + 4) : _mm_loadu_ps(re + c + 4);
            const __m128 i1 = aligned ? _mm_load_ps(im + c + 4) : _mm_loadu_ps(im + c + 4);
            _mm_store_ps(dst, r0);
            _mm_store_ps(dst + 4, i0);
            _mm_store_ps(dst + 8, r1);
            _mm_store_ps(dst + 12, i1);
        }
    }
}

void scatter_split_strided_rows(float* re, float* im, const float* src, int stride, int rows, int cols) {
    const bool aligned = is_aligned<16>(re) && is_aligned<16>(im);
    const size_t step = static_cast<size_t>(stride), row = static_cast<size_t>(cols);
    for (int r = 0; r < rows; ++r, re += step, im += step) {
        for (size_t c = 0; c < row; c += 8, src += 16) {
            const __m128 r0 = _mm_load_ps(src), i0 = _mm_load_ps(src + 4), r1 = _mm_load_ps(src + 8),
                         i1 = _mm_load_ps(src + 12);
            if (aligned) {
                store_vector<true>(re + c, r0);
                store_vector<true>(im + c, i0);
                store_vector<true>(re + c + 4, r1);
                store_vector<true>(im + c + 4, i1);
            } else {
                store_vector<false>(re + c, r0);
                store_vector<false>(im + c, i0);
                store_vector<false>(re + c + 4, r1);
                store_vector<false>(im + c + 4, i1);
            }
        }
    }
}

ZEL32_TARGET_END
