// The recombination passes of the SIMD paths, one body for every SIMD path
// (common/target.h names it): each value is one single-precision operation
// on the same operands everywhere, so the paths give the same bits.
//
// Step s handles the four bins k0 = 4s + 1 to 4s + 4 and their partners
// M - k0 to M - k0 - 3. Its lanes hold the bins k0 + 1, k0, k0 + 3, k0 + 2
// and the partners in the same order, the order of the table's group s
// (fft/real/real_tables.h), so the table is read with two aligned loads and
// no shuffle. The lower slots are read and written 8 bytes at a time; the
// upper ones, whose pairs (M - k0 - 1, M - k0) and (M - k0 - 3, M - k0 - 2)
// start on 16 bytes whenever the array's end does, 16 bytes at a time then
// and 8 otherwise (the same values either way). The last step reaches slot
// M/2 from both sides; that lane is computed and not stored.
#pragma once

#include <cstdint>

#include "common/target.h"
#include "fft/real/recombine.h"

ZEL32_TARGET_BEGIN

namespace {

using V = __m128;

inline V load_slot_pair(const float* first, const float* second) {
    return _mm_loadh_pi(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(first)),
                        reinterpret_cast<const __m64*>(second));
}

// [slot at p | slot at p + 2], 16 bytes at once when they sit on 16.
template <bool kAligned>
inline V load_upper_pair(const float* p) {
    return kAligned ? _mm_load_ps(p) : load_slot_pair(p, p + 2);
}
template <bool kAligned>
inline void store_upper_pair(float* p, V x) {
    if (kAligned) {
        _mm_store_ps(p, x);
    } else {
        _mm_storel_pi(reinterpret_cast<__m64*>(p), x);
        _mm_storeh_pi(reinterpret_cast<__m64*>(p + 2), x);
    }
}

// The real and imaginary parts of four slots in lane order.
struct Slots {
    V re, im;
};

inline Slots lanes_of(V first, V second) {
    return {_mm_shuffle_ps(first, second, _MM_SHUFFLE(2, 0, 2, 0)),
            _mm_shuffle_ps(first, second, _MM_SHUFFLE(3, 1, 3, 1))};
}

// Slots k0 to k0 + 3 (lo = the floats of slot k0) and M - k0 - 3 to M - k0
// (up = the floats of slot M - k0 - 3).
template <bool kAligned>
struct StepAccess {
    static Slots lower(const float* lo) { return lanes_of(load_slot_pair(lo + 2, lo), load_slot_pair(lo + 6, lo + 4)); }
    static Slots upper(const float* up) { return lanes_of(load_upper_pair<kAligned>(up + 4), load_upper_pair<kAligned>(up)); }

    static void store_lower(float* lo, Slots x, bool last) {
        const V first = _mm_unpacklo_ps(x.re, x.im), second = _mm_unpackhi_ps(x.re, x.im);
        _mm_storel_pi(reinterpret_cast<__m64*>(lo + 2), first);
        _mm_storeh_pi(reinterpret_cast<__m64*>(lo), first);
        if (!last) _mm_storel_pi(reinterpret_cast<__m64*>(lo + 6), second);  // slot k0 + 3 = M/2 in the last step
        _mm_storeh_pi(reinterpret_cast<__m64*>(lo + 4), second);
    }
    static void store_upper(float* up, Slots x, bool last) {
        const V first = _mm_unpacklo_ps(x.re, x.im), second = _mm_unpackhi_ps(x.re, x.im);
        store_upper_pair<kAligned>(up + 4, first);
        if (last) _mm_storeh_pi(reinterpret_cast<__m64*>(up + 2), second);  // slot M - k0 - 3 = M/2
        else store_upper_pair<kAligned>(up, second);
    }
};

inline V add(V a, V b) { return _mm_add_ps(a, b); }
inline V sub(V a, V b) { return _mm_sub_ps(a, b); }
inline V mul(V a, V b) { return _mm_mul_ps(a, b); }

template <bool kAligned>
void recombine_forward_steps(float* data, int m, const float* table) {
    using Access = StepAccess<kAligned>;
    const int steps = m / 8;
    for (int s = 0; s < steps; ++s) {
        float* lo = data + 8 * s + 2;
        float* up = data + 2 * m - 8 * s - 8;
        const Slots low = Access::lower(lo), high = Access::upper(up);
        const V big_b = _mm_load_ps(table + 8 * s), big_a = _mm_load_ps(table + 8 * s + 4);
        // b, e of Z[k]; c, d of Z[M - k].
        const V ed = add(low.im, high.im), bc = sub(low.re, high.re);
        const V g = add(mul(ed, big_b), mul(bc, big_a));
        const V h = sub(mul(big_a, ed), mul(big_b, bc));
        const bool last = s == steps - 1;
        Access::store_lower(lo, {add(high.re, g), sub(h, high.im)}, last);
        Access::store_upper(up, {sub(low.re, g), sub(h, low.im)}, last);
    }
}

template <bool kAligned>
void recombine_inverse_steps(const float* src, float* dst, int m, const float* table) {
    using Access = StepAccess<kAligned>;
    const int steps = m / 8;
    for (int s = 0; s < steps; ++s) {
        const Slots low = Access::lower(src + 8 * s + 2), high = Access::upper(src + 2 * m - 8 * s - 8);
        const V big_c = _mm_load_ps(table + 8 * s), big_s = _mm_load_ps(table + 8 * s + 4);
        // c, e of X[k]; d, f of X[M - k].
        const V ef = add(low.im, high.im), cd = sub(low.re, high.re);
        const V g = add(mul(big_s, ef), mul(big_c, cd));
        const V h = sub(mul(big_s, cd), mul(big_c, ef));
        const V sum = add(low.re, high.re), diff = sub(low.im, high.im);
        const bool last = s == steps - 1;
        Access::store_lower(dst + 8 * s + 2, {add(sum, h), add(diff, g)}, last);
        Access::store_upper(dst + 2 * m - 8 * s - 8, {sub(sum, h), sub(g, diff)}, last);
    }
}

inline bool ends_on_16(const float* p, int m) { return (reinterpret_cast<uintptr_t>(p + 2 * m) & 15) == 0; }

inline float flip_sign(float x) { return _mm_cvtss_f32(_mm_xor_ps(_mm_set_ss(x), _mm_set_ss(-0.0f))); }

}  // namespace

void real_fft_recombine_forward(float* data, int m, int, const float* table) {
    if (ends_on_16(data, m)) recombine_forward_steps<true>(data, m, table);
    else recombine_forward_steps<false>(data, m, table);
    // Slot M/2 is its own partner: its conjugate, by the sign bit alone.
    data[m + 1] = flip_sign(data[m + 1]);
}

// Slot M/2 first: in place, the last step reads it again and discards what
// it computes from it.
void real_fft_recombine_inverse(const float* src, float* dst, int m, int, const float* table) {
    const float re = src[m], im = src[m + 1];
    dst[m] = re + re;
    dst[m + 1] = flip_sign(im + im);
    if (ends_on_16(src, m) && ends_on_16(dst, m)) recombine_inverse_steps<true>(src, dst, m, table);
    else recombine_inverse_steps<false>(src, dst, m, table);
}

ZEL32_TARGET_END
