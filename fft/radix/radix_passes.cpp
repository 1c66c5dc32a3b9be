// Radix passes of the generic path over bit-reversed data.
//
// A 4-point first stage, then for odd orders a radix-2 pass of span 8 and
// radix-4 passes of spans 32, 128, ...; for even orders a radix-4 pass of
// span 16 and passes of spans 64, 256, ... Each pass runs over the whole
// array before the next, computing each butterfly in the x87 unit and
// rounding every value to float as it goes back into data.
//
// A radix-4 butterfly of span S = 4L at k combines the points k, k + L,
// k + 2L, k + 3L of its segment: A, and B, C, D by W^2k, W^k, W^3k (the
// quarters of a bit-reversed segment hold the sub-transforms of residues 0,
// 2, 1, 3). The inverse conjugates every twiddle and exchanges +j and -j.
// The span-8 and span-16 passes need only the eighth-turn constants of one
// table entry, used as c (1 -+ j) products with the sum formed first.
#include "fft/radix/radix_passes.h"

#include "common/x87_complex.h"
#include "fft/bitrev/bitrev.h"

namespace zel32 {
namespace generic {

namespace {

// c (1 - j) z forward and c (1 + j) z inverse, c = cos(pi/4): W8 and its
// conjugate. The sums first, one product a part.
template <bool kInverse>
inline X87Complex times_eighth(long double c, X87Complex z) {
    return kInverse ? X87Complex{c * (z.re - z.im), c * (z.re + z.im)}
                    : X87Complex{c * (z.re + z.im), c * (z.im - z.re)};
}

// s (1 + j) z forward and s (1 - j) z inverse, s = -sin(pi/4): W8^3 and its
// conjugate.
template <bool kInverse>
inline X87Complex times_three_eighths(long double s, X87Complex z) {
    return kInverse ? X87Complex{s * (z.re + z.im), s * (z.im - z.re)}
                    : X87Complex{s * (z.re - z.im), s * (z.re + z.im)};
}

// One radix-4 butterfly on the points p[0], p[L], p[2L], p[3L] with the
// second, third and fourth already twiddled.
template <bool kInverse>
inline void butterfly4(ComplexFloat* p, int quarter, X87Complex a, X87Complex b, X87Complex c, X87Complex d) {
    const X87Complex ab_sum = a + b, ab_diff = a - b, cd_sum = c + d;
    const X87Complex cd_turn = rot<kInverse>(c - d);
    store_x87(p, cd_sum + ab_sum);
    store_x87(p + quarter, ab_diff + cd_turn);
    store_x87(p + 2 * quarter, ab_sum - cd_sum);
    store_x87(p + 3 * quarter, ab_diff - cd_turn);
}

template <bool kInverse>
void first_stage(ComplexFloat* data, int points) {
    for (ComplexFloat* p = data; p < data + points; p += 4) {
        const X87Complex x0 = load_x87(p), x1 = load_x87(p + 1), x2 = load_x87(p + 2), x3 = load_x87(p + 3);
        const X87Complex a = x0 + x1, b = x0 - x1, c = x2 + x3;
        const X87Complex d = rot<kInverse>(x2 - x3);
        store_x87(p, a + c);
        store_x87(p + 1, b + d);
        store_x87(p + 2, a - c);
        store_x87(p + 3, b - d);
    }
}

// Span 8: the W8^k of entry N/8 (c, s its first two floats) as symmetric
// products; W8^2 is a turn by -j.
template <bool kInverse>
void radix2_span8(ComplexFloat* data, int points, const float* twiddles) {
    const float* entry = twiddles + 6 * (points / 8);
    const long double c = entry[0], s = entry[1];
    for (ComplexFloat* p = data; p < data + points; p += 8) {
        const X87Complex t[4] = {load_x87(p + 4), times_eighth<kInverse>(c, load_x87(p + 5)),
                                 rot<kInverse>(load_x87(p + 6)), times_three_eighths<kInverse>(s, load_x87(p + 7))};
        for (int k = 0; k < 4; ++k) {
            const X87Complex x = load_x87(p + k);
            store_x87(p + k, x + t[k]);
            store_x87(p + k + 4, x - t[k]);
        }
    }
}

// Span 16: only entry N/16 is read, e = W16, W16^2, W16^3 as six floats.
// W16^2 is e2 (1 - j), W16^4 is -j, W16^6 is e3 (1 + j) and W16^9 the pair
// (e5, e4).
template <bool kInverse>
void radix4_span16(ComplexFloat* data, int points, const float* twiddles) {
    const float* e = twiddles + 6 * (points / 16);
    const long double e2 = e[2], e3 = e[3];
    const float w9[2] = {e[5], e[4]};
    for (ComplexFloat* p = data; p < data + points; p += 16) {
        butterfly4<kInverse>(p, 4, load_x87(p), load_x87(p + 4), load_x87(p + 8), load_x87(p + 12));
        butterfly4<kInverse>(p + 1, 4, load_x87(p + 1), times_eighth<kInverse>(e2, load_x87(p + 5)),
                             times<kInverse>(e, load_x87(p + 9)), times<kInverse>(e + 4, load_x87(p + 13)));
        butterfly4<kInverse>(p + 2, 4, load_x87(p + 2), rot<kInverse>(load_x87(p + 6)),
                             times_eighth<kInverse>(e2, load_x87(p + 10)),
                             times_three_eighths<kInverse>(e3, load_x87(p + 14)));
        butterfly4<kInverse>(p + 3, 4, load_x87(p + 3), times_three_eighths<kInverse>(e3, load_x87(p + 7)),
                             times<kInverse>(e + 4, load_x87(p + 11)), times<kInverse>(w9, load_x87(p + 15)));
    }
}

// A radix-4 pass of span S: in each segment k = 0 without products, then
// k = 1 to S/4 - 1 with entry k N / S (W^k, W^2k, W^3k).
template <bool kInverse>
void radix4_pass(ComplexFloat* data, int points, const float* twiddles, int span) {
    const int quarter = span / 4;
    const int step = 6 * (points / span);
    for (ComplexFloat* seg = data; seg < data + points; seg += span) {
        butterfly4<kInverse>(seg, quarter, load_x87(seg), load_x87(seg + quarter), load_x87(seg + 2 * quarter),
                             load_x87(seg + 3 * quarter));
        const float* w = twiddles + step;
        for (int k = 1; k < quarter; ++k, w += step) {
            ComplexFloat* p = seg + k;
            butterfly4<kInverse>(p, quarter, load_x87(p), times<kInverse>(w + 2, load_x87(p + quarter)),
                                 times<kInverse>(w, load_x87(p + 2 * quarter)),
                                 times<kInverse>(w + 4, load_x87(p + 3 * quarter)));
        }
    }
}

template <bool kInverse>
void radix_passes(ComplexFloat* data, int points, const float* twiddles) {
    if (points < 4) return;
    first_stage<kInverse>(data, points);
    const bool odd_order = (uint32_t(points) & 0xAAAAAAAAu) != 0;
    int span;
    if (odd_order) {
        if (points < 8) return;
        radix2_span8<kInverse>(data, points, twiddles);
        span = 32;
    } else {
        if (points < 16) return;
        radix4_span16<kInverse>(data, points, twiddles);
        span = 64;
    }
    for (; span <= points; span *= 4) radix4_pass<kInverse>(data, points, twiddles, span);
}

template <bool kInverse>
void bitrev_radix(const ComplexFloat* src, ComplexFloat* dst, int points, const int32_t* bitrev,
                  const float* twiddles) {
    if (src == dst) bitrev_complex_inplace(dst, points, bitrev);
    else bitrev_complex_copy(src, dst, points, bitrev);
    radix_passes<kInverse>(dst, points, twiddles);
}

}  // namespace

void fft_radix_passes_forward(ComplexFloat* data, int points, const float* twiddles) {
    radix_passes<false>(data, points, twiddles);
}

void fft_radix_passes_inverse(ComplexFloat* data, int points, const float* twiddles) {
    radix_passes<true>(data, points, twiddles);
}

void fft_bitrev_radix_forward(const ComplexFloat* src, ComplexFloat* dst, int points, const int32_t* bitrev,
                              const float* twiddles) {
    bitrev_radix<false>(src, dst, points, bitrev, twiddles);
}

void fft_bitrev_radix_inverse(const ComplexFloat* src, ComplexFloat* dst, int points, const int32_t* bitrev,
                              const float* twiddles) {
    bitrev_radix<true>(src, dst, points, bitrev, twiddles);
}

}  // namespace generic
}  // namespace zel32
