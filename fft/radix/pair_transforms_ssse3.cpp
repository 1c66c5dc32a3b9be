// The two-phase transforms on the SSSE3 path: the stages of the fused
// kernels, with first stages that read two stride-4 phases at once and a
// last pass whose quarters hold phases in natural order.
#define ZEL32_TARGET ssse3

#include <cstddef>
#include <cstdint>

#include "common/address.h"
#include "common/target.h"
#include "fft/radix/blocked_stages_simd.h"
#include "fft/radix/pair_transforms.h"

ZEL32_TARGET_BEGIN

namespace {

// The quad of u at r, as points of the whole array: z[c], z[c + 2T],
// z[c + T], z[c + 3T] with c = 4r; the quad of v is the same plus 1.
inline QuarterOffsets pair_quarters(size_t n) { return {{0, 2 * n, n, 3 * n}}; }

// Iteration g: groups 2g and 2g + 1 of U and of V, the quads at
// c0 = 2 t[2g] and c1 = 2 t[2g + 1] (t[0] taken as 0); every 16-byte load
// brings a point of u and the next point, of v.
template <bool kInverse, bool kAligned>
void pair_first_stage(const float* src, float* work, size_t n, const int32_t* t) {
    const QuarterOffsets off = pair_quarters(n);
    float* v = work + floats_of(n);
    for (size_t g = 0; g < n / 8; ++g) {
        const size_t c0 = g == 0 ? 0 : 2 * static_cast<size_t>(t[2 * g]);
        const size_t c1 = 2 * static_cast<size_t>(t[2 * g + 1]);
        Quad x[4];
        for (int q = 0; q < 4; ++q) {
            const float* at = src + floats_of(off.at[q]);
            x[q] = deinterleave(load_pair<kAligned>(at + floats_of(c0)), load_pair<kAligned>(at + floats_of(c1)));
        }
        // Lanes: u at c0, v at c0, u at c1, v at c1.
        dft4_to_groups<kInverse>(x);
        store_group(work + floats_of(8 * g), x[0]);
        store_group(work + floats_of(8 * g + 4), x[2]);
        store_group(v + floats_of(8 * g), x[1]);
        store_group(v + floats_of(8 * g + 4), x[3]);
    }
}

// Iteration g: groups g and g + T/8 of U and of V, the quads at b and
// b + 4 (b = 4 t[2g], t[0] taken as 0) of u and, one float on, of v.
template <bool kInverse>
void pair_split_first_stage(const float* re, const float* im, float* work, size_t n, const int32_t* t) {
    const QuarterOffsets off = pair_quarters(n);
    float* v = work + floats_of(n);
    for (size_t g = 0; g < n / 8; ++g) {
        const size_t b = g == 0 ? 0 : 4 * static_cast<size_t>(t[2 * g]);
        Quad x[4];
        for (int q = 0; q < 4; ++q) {
            const size_t at = off.at[q] + b;
            x[q] = {load_two_points(re + at, re + at + 4), load_two_points(im + at, im + at + 4)};
        }
        // Lanes: u at b, v at b, u at b + 4, v at b + 4.
        dft4_to_groups<kInverse>(x);
        store_group(work + floats_of(4 * g), x[0]);
        store_group(work + floats_of(4 * g + n / 2), x[2]);
        store_group(v + floats_of(4 * g), x[1]);
        store_group(v + floats_of(4 * g + n / 2), x[3]);
    }
}

// The passes of both transforms in work (blocks of the path's length
// inside U or V when the two together exceed one), then the last pass of
// U and of V, each to its half of out in the blocked layout.
template <bool kInverse>
void pair_passes(float* work, float* out, size_t n, const float* twiddles) {
    PassPlan plan = make_plan(n, twiddles, 2 * n);
    plan.first_pass = 16;
    middle_passes<kInverse>(work, plan, no_first_stage);
    last_pass<kInverse>(work, out, plan, false);
    last_pass<kInverse>(work + floats_of(n), out + floats_of(n), plan, false);
}

template <bool kInverse>
void stride4_pair(const ComplexFloat* src, ComplexFloat* dst, int points, const float* twiddles, const int32_t* t,
                  float* work_buffer) {
    const size_t n = static_cast<size_t>(points);
    const float* in = reinterpret_cast<const float*>(src);
    float* out = reinterpret_cast<float*>(dst);
    // A separate aligned destination is the work area itself.
    float* work = (src != dst && is_aligned<16>(dst)) ? out : work_buffer;
    if (is_aligned<16>(in)) pair_first_stage<kInverse, true>(in, work, n, t);
    else pair_first_stage<kInverse, false>(in, work, n, t);
    pair_passes<kInverse>(work, out, n, twiddles);
}

template <bool kInverse>
void stride4_pair_split(const float* re, const float* im, ComplexFloat* dst, int points, const float* twiddles,
                        const int32_t* t) {
    const size_t n = static_cast<size_t>(points);
    float* out = reinterpret_cast<float*>(dst);
    pair_split_first_stage<kInverse>(re, im, out, n, t);
    pair_passes<kInverse>(out, out, n, twiddles);
}

// Unaligned results are stored from registers like aligned ones: the
// source is never written unless it is the destination.
template <bool kInverse>
void radix4_final(const ComplexFloat* src, ComplexFloat* dst, int quarter, int count, const float* twiddles) {
    const float* in = reinterpret_cast<const float*>(src);
    with_point_sink(reinterpret_cast<float*>(dst), true, [&](const auto& sink) {
        radix4_last<kInverse, true>(in, sink, static_cast<size_t>(quarter), static_cast<size_t>(count), twiddles);
    });
}

template <bool kInverse>
void radix4_final_split(const ComplexFloat* src, float* dst_re, float* dst_im, int quarter, int count,
                        const float* twiddles) {
    const float* in = reinterpret_cast<const float*>(src);
    with_split_sink(dst_re, dst_im, [&](const auto& sink) {
        radix4_last<kInverse, true>(in, sink, static_cast<size_t>(quarter), static_cast<size_t>(count), twiddles);
    });
}

}  // namespace

void fft_stride4_pair_forward(const ComplexFloat* src, ComplexFloat* dst, int points, const float* twiddles,
                              const int32_t* bitrev_table, float* work) {
    stride4_pair<false>(src, dst, points, twiddles, bitrev_table, work);
}

void fft_stride4_pair_inverse(const ComplexFloat* src, ComplexFloat* dst, int points, const float* twiddles,
                              const int32_t* bitrev_table, float* work) {
    stride4_pair<true>(src, dst, points, twiddles, bitrev_table, work);
}

void fft_stride4_pair_split_forward(const float* re, const float* im, ComplexFloat* dst, int points,
                                    const float* twiddles, const int32_t* bitrev_table) {
    stride4_pair_split<false>(re, im, dst, points, twiddles, bitrev_table);
}

void fft_stride4_pair_split_inverse(const float* re, const float* im, ComplexFloat* dst, int points,
                                    const float* twiddles, const int32_t* bitrev_table) {
    stride4_pair_split<true>(re, im, dst, points, twiddles, bitrev_table);
}

void fft_radix4_final_forward(const ComplexFloat* src, ComplexFloat* dst, int quarter, int count,
                              const float* twiddles) {
    radix4_final<false>(src, dst, quarter, count, twiddles);
}

void fft_radix4_final_inverse(const ComplexFloat* src, ComplexFloat* dst, int quarter, int count,
                              const float* twiddles) {
    radix4_final<true>(src, dst, quarter, count, twiddles);
}

void fft_radix4_final_split_forward(const ComplexFloat* src, float* dst_re, float* dst_im, int quarter, int count,
                                    const float* twiddles) {
    radix4_final_split<false>(src, dst_re, dst_im, quarter, count, twiddles);
}

void fft_radix4_final_split_inverse(const ComplexFloat* src, float* dst_re, float* dst_im, int quarter, int count,
                                    const float* twiddles) {
    radix4_final_split<true>(src, dst_re, dst_im, quarter, count, twiddles);
}

ZEL32_TARGET_END
