// Radix-2 combining passes on the x87 unit: each twiddle product is formed
// once and used unrounded for both outputs; only the four results are
// rounded to float as they are stored.
#include "fft/large/combine.h"

#include "common/x87_complex.h"

namespace zel32 {
namespace generic {

namespace {

template <bool kInverse>
void combine(ComplexFloat* data, int32_t length, int32_t span, const float* table, int32_t chunk) {
    const int32_t chunk_points = chunk / 2;
    for (int32_t h = span; length / (2 * h) >= 1; h *= 2) {
        // Block pairs of the span; also the table stride, since w_(2h)^k is
        // w_L^(k L/(2h)).
        const int32_t pairs = length / (2 * h);
        for (int32_t first = 0; first < h / 2; first += chunk_points) {
            for (int32_t b = 0; b < pairs; ++b) {
                ComplexFloat* const block = data + size_t(2) * size_t(h) * size_t(b);
                for (int32_t k = first; k < first + chunk_points; ++k) {
                    const float* w = table + 2 * size_t(k) * size_t(pairs);
                    // k and k + h: w_(2h)^k.
                    ComplexFloat* p = block + k;
                    const X87Complex a = load_x87(p), t = times<kInverse>(w, load_x87(p + h));
                    store_x87(p, a + t);
                    store_x87(p + h, a - t);
                    // k + h/2 and k + h/2 + h: w_(2h)^(k + h/2) = -j w_(2h)^k.
                    p += h / 2;
                    const X87Complex c = load_x87(p), u = rot<kInverse>(times<kInverse>(w, load_x87(p + h)));
                    store_x87(p, c + u);
                    store_x87(p + h, c - u);
                }
            }
        }
    }
}

}  // namespace

void fft_combine_radix2_forward(ComplexFloat* data, int32_t length, int32_t span, const float* table, int32_t chunk) {
    combine<false>(data, length, span, table, chunk);
}

void fft_combine_radix2_inverse(ComplexFloat* data, int32_t length, int32_t span, const float* table, int32_t chunk) {
    combine<true>(data, length, span, table, chunk);
}

}  // namespace generic
}  // namespace zel32
