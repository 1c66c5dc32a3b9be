// A scalar model of the SIMD paths' medium transforms, one point at a time
// in textbook order: bit reversal by index, then the radix passes with the
// butterflies written out operation by operation, every float operation
// rounded on its own (tests compute floats in SSE). It shares no code with
// the kernels, so it checks their bits independently of their vector
// layout, loop forms and blocking.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "zel32.h"

namespace zel32::test {

struct ModelPoint {
    float re, im;
};

inline ModelPoint model_add(ModelPoint a, ModelPoint b) { return {a.re + b.re, a.im + b.im}; }
inline ModelPoint model_sub(ModelPoint a, ModelPoint b) { return {a.re - b.re, a.im - b.im}; }

inline ModelPoint model_twiddle(ModelPoint x, float wr, float wi, bool inverse) {
    if (inverse) return {wr * x.re + wi * x.im, wr * x.im - wi * x.re};
    return {wr * x.re - wi * x.im, wr * x.im + wi * x.re};
}

inline void model_dft4(ModelPoint& x0, ModelPoint& x1, ModelPoint& x2, ModelPoint& x3, bool inverse) {
    const ModelPoint u0 = model_add(x0, x1), u1 = model_sub(x0, x1), u2 = model_add(x2, x3), u3 = model_sub(x2, x3);
    x0 = model_add(u0, u2);
    x2 = model_sub(u0, u2);
    const ModelPoint minus_j = {u1.re + u3.im, u1.im - u3.re};
    const ModelPoint plus_j = {u1.re - u3.im, u1.im + u3.re};
    x1 = inverse ? plus_j : minus_j;
    x3 = inverse ? minus_j : plus_j;
}

inline float model_bits(uint32_t u) {
    float f;
    std::memcpy(&f, &u, 4);
    return f;
}

inline size_t model_reverse(size_t x, int bits) {
    size_t r = 0;
    for (int i = 0; i < bits; ++i) r |= ((x >> i) & 1) << (bits - 1 - i);
    return r;
}

// The transform of x (natural order) with a TwiddleBlocks4 table of its
// order. eight: the 8-point start of odd orders (and of N = 8 on every
// path), whose table sections begin at span 32.
inline std::vector<ModelPoint> model_transform(const std::vector<ModelPoint>& x, const float* table, bool eight,
                                               bool inverse) {
    const size_t n = x.size();
    int order = 0;
    while ((size_t(1) << order) < n) ++order;
    std::vector<ModelPoint> a(n);
    for (size_t i = 0; i < n; ++i) a[model_reverse(i, order)] = x[i];

    const float w8re[4] = {1.0f, model_bits(0x3F3504F4u), 0.0f, model_bits(0xBF3504F4u)};
    const float w8im[4] = {0.0f, model_bits(0xBF3504F4u), -1.0f, model_bits(0xBF3504F4u)};
    size_t span;
    if (eight) {
        for (size_t s = 0; s < n; s += 8) {
            model_dft4(a[s], a[s + 1], a[s + 2], a[s + 3], inverse);
            model_dft4(a[s + 4], a[s + 5], a[s + 6], a[s + 7], inverse);
            for (size_t k = 0; k < 4; ++k) {
                const ModelPoint t = model_twiddle(a[s + 4 + k], w8re[k], w8im[k], inverse);
                const ModelPoint p = a[s + k];
                a[s + k] = model_add(p, t);
                a[s + 4 + k] = model_sub(p, t);
            }
        }
        span = 32;
    } else {
        for (size_t s = 0; s < n; s += 4) model_dft4(a[s], a[s + 1], a[s + 2], a[s + 3], inverse);
        span = 16;
    }
    const size_t base = span;
    size_t done = eight ? 8 : 4;
    for (; span <= n; span *= 4) {
        const float* section = table + (span - base) / 2;
        const size_t l = span / 4;
        for (size_t s = 0; s < n; s += span) {
            for (size_t k = 0; k < l; ++k) {
                const float* w = section + 24 * (k / 4) + k % 4;
                ModelPoint& pa = a[s + k];
                ModelPoint& pb = a[s + k + l];
                ModelPoint& pc = a[s + k + 2 * l];
                ModelPoint& pd = a[s + k + 3 * l];
                pb = model_twiddle(pb, w[8], w[12], inverse);
                pc = model_twiddle(pc, w[0], w[4], inverse);
                pd = model_twiddle(pd, w[16], w[20], inverse);
                model_dft4(pa, pb, pc, pd, inverse);
            }
        }
        done = span;
    }
    if (done < n) {
        const float* section = table + n - 8;
        for (size_t k = 0; k < n / 2; ++k) {
            const float* w = section + 8 * (k / 4) + k % 4;
            const ModelPoint t = model_twiddle(a[k + n / 2], w[0], w[4], inverse);
            const ModelPoint p = a[k];
            a[k] = model_add(p, t);
            a[k + n / 2] = model_sub(p, t);
        }
    }
    return a;
}

}  // namespace zel32::test
