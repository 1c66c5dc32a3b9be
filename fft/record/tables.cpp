// The table builders: one plain copy serves every path, so the records of
// all paths read the same sine values. Only the sine table of an order above
// 10 evaluates sines and cosines; every twiddle is a copied or negated
// sine-table entry.
#include "fft/record/tables.h"

#include <cmath>

#include "common/x87.h"
#include "fft/record/fold.h"
#include "fft/record/record.h"

namespace zel32 {

namespace {

// The bit-reversed counter: given r = rev_b(k - 1) and half = 2^b / 2,
// returns rev_b(k) without reversing bits one by one.
inline uint32_t next_reversed(uint32_t r, uint32_t half) {
    uint32_t e = half;
    while (e <= r) {
        r -= e;
        e >>= 1;
    }
    return r + e;
}

// The 4k and 4r entries of one pair or self-reversed class.
inline int32_t entry(uint32_t k) { return int32_t(4 * k); }

// Radix-4 section of span 2^span_order: S/16 blocks of 24 floats.
float* write_radix4_section(const float* sine, int32_t sine_order, int32_t span_order, float* out) {
    const Fold f = fold(sine, sine_order, span_order);
    const uint32_t blocks = f.L / 16;
    for (uint32_t b = 0; b < blocks; ++b) {
        for (uint32_t lane = 0; lane < 4; ++lane) {
            const uint32_t k = 4 * b + lane;
            for (uint32_t power = 1; power <= 3; ++power) {
                out[8 * (power - 1) + lane] = f.cos<negate_subtract>(power * k);
                out[8 * (power - 1) + 4 + lane] = f.minus_sin<negate_subtract>(power * k);
            }
        }
        out += 24;
    }
    return out;
}

// Radix-2 section of span N: N/8 blocks of four cosines, four negated sines.
float* write_radix2_section(const float* sine, int32_t sine_order, int32_t order, float* out) {
    const Fold f = fold(sine, sine_order, order);
    const uint32_t blocks = f.L / 8;
    for (uint32_t b = 0; b < blocks; ++b) {
        for (uint32_t lane = 0; lane < 4; ++lane) {
            out[lane] = f.cos<negate_subtract>(4 * b + lane);
            out[4 + lane] = f.minus_sin<negate_subtract>(4 * b + lane);
        }
        out += 8;
    }
    return out;
}

}  // namespace

void* build_sine_table(int32_t order, float* dest) {
    const int32_t n = int32_t(1) << order;
    const int32_t m = n / 4;
    // The double nearest 2*pi, divided by N: exact, N being a power of two.
    const double step = 0x1.921fb54442d18p+2 / n;
    // Each angle is the product rounded to double, each value the double
    // result rounded to float; on the x87 unit both roundings are made
    // explicit, so the table does not depend on the precision control.
    for (int32_t i = 0; i <= n / 8; ++i)
        dest[i] = generic::x87_store_float(generic::x87_store_double(std::sin(generic::x87_multiply_double(i, step))));
    for (int32_t i = n / 8 + 1; i <= m; ++i)
        dest[i] = generic::x87_store_float(
            generic::x87_store_double(std::cos(generic::x87_multiply_double(m - i, step))));
    return align_up_32(dest + m + 1);
}

bool record_sine_source(int32_t order, void* scratch, SineSource* out) {
    if (order <= FFT_SINE_TABLE_1024_ORDER) {
        *out = {FFT_SINE_TABLE_1024, FFT_SINE_TABLE_1024_ORDER, nullptr};
        return true;
    }
    if (scratch == nullptr) return false;
    float* const built = static_cast<float*>(align_up_32(scratch));
    *out = {built, order, build_sine_table(order, built)};
    return true;
}

void* build_bitrev_pairs(int32_t order, int32_t* dest) {
    if (order < 2) return dest;
    const uint32_t m = uint32_t(1) << (order - 2);
    void* const next = align_up_32(dest + m + 1);
    if (m == 1) {
        dest[0] = dest[1] = 0;
        return next;
    }
    uint32_t front = 0, back = m - 1, r = 0;
    for (uint32_t k = 1; k < m; ++k) {
        r = next_reversed(r, m / 2);
        if (k < r) {
            dest[front++] = entry(k);
            dest[front++] = entry(r);
        } else if (k == r) {
            dest[back--] = entry(k);
        }
    }
    dest[front] = 0;
    dest[m] = 0;
    return next;
}

void* build_bitrev_index(int32_t order, int32_t* dest) {
    if (order < 2) return dest;
    const uint32_t m = uint32_t(1) << (order - 2);
    uint32_t r = 0;
    dest[0] = 0;
    for (uint32_t k = 1; k < m; ++k) {
        r = next_reversed(r, m / 2);
        dest[k] = int32_t(2 * r);
    }
    dest[m] = 0;
    return align_up_32(dest + m + 1);
}

void* build_bitrev_tiles(int32_t order, int32_t tile_bits, int32_t* dest) {
    const uint32_t tiles = uint32_t(1) << (order - 2 * tile_bits);
    uint32_t r = 0;
    dest[0] = 0;
    for (uint32_t k = 1; k < tiles; ++k) {
        r = next_reversed(r, tiles / 2);
        dest[k] = int32_t(r << tile_bits);
    }
    return build_bitrev_pairs(2 * tile_bits, dest + tiles);
}

void* build_twiddle_triples(int32_t order, const float* sine, int32_t sine_order, float* dest) {
    const Fold f = fold(sine, sine_order, order);
    const uint32_t entries = f.L / 4 + 1;
    for (uint32_t i = 0; i < entries; ++i) {
        float* e = dest + 6 * i;
        for (uint32_t power = 1; power <= 3; ++power) {
            e[2 * (power - 1)] = f.cos<negate_sign>(power * i);
            e[2 * (power - 1) + 1] = f.minus_sin<negate_sign>(power * i);
        }
    }
    return align_up_32(dest + 6 * entries);
}

void* build_twiddle_blocks4(int32_t order, const float* sine, int32_t sine_order, bool odd_radix2_last,
                            float* dest) {
    if (order <= 3) return dest;
    void* const next = align_up_32(dest + (size_t(2) << order));
    const bool odd = (order & 1) != 0;
    // Radix-4 spans from 16 (or 32 for odd orders without the radix-2 pass)
    // by factors of 4, up to N, or up to N/2 before the radix-2 section.
    const int32_t first = (odd && !odd_radix2_last) ? 5 : 4;
    const int32_t last = (odd && odd_radix2_last) ? order - 1 : order;
    float* out = dest;
    for (int32_t span_order = first; span_order <= last; span_order += 2)
        out = write_radix4_section(sine, sine_order, span_order, out);
    if (odd && odd_radix2_last) write_radix2_section(sine, sine_order, order, out);
    return next;
}

void* build_fft_twiddles_for(const FftTuning& tuning, int32_t order, const float* sine, int32_t sine_order,
                             float* dest) {
    if (tuning.TWIDDLE_FORMAT == kTwiddleTriples) return build_twiddle_triples(order, sine, sine_order, dest);
    return build_twiddle_blocks4(order, sine, sine_order, tuning.ODD_RADIX2_LAST, dest);
}

}  // namespace zel32
