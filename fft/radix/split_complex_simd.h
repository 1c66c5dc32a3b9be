// The split-complex transforms of one SIMD path (common/target.h names it):
// the stages of the interleaved kernels (blocked_stages_simd.h), reading
// and writing two float arrays.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/target.h"
#include "fft/radix/split_complex.h"
#include "fft/radix/blocked_stages_simd.h"

ZEL32_TARGET_BEGIN

namespace {

// The whole transform of N >= 16 points. The first stage reads four
// consecutive points of both arrays at each quarter (the four-stream form),
// or, where the path's row asks for it, single points combined at once by
// the span-16 butterflies; at odd orders with an 8-point start the pairs of
// groups take their 8-point combination as soon as they are written.
template <bool kInverse, typename Source, typename Sink>
void medium_split_through(const Source& in, const Sink& out, size_t n, const float* twiddles, const int32_t* t,
                          float* work) {
    if (n == 16) return fused_sixteen_point<kInverse>(in, out, n, t, twiddles);
    PassPlan plan = make_plan(n, twiddles);
    if (plan.eight) {
        fused_four_stream<kInverse, StreamFinish::eight>(in, work, n, t, twiddles);
    } else if (kTuning.SIXTEEN_POINT_STAGE_MIN_POINTS > 0 &&
               n >= static_cast<size_t>(kTuning.SIXTEEN_POINT_STAGE_MIN_POINTS)) {
        fused_sixteen_point<kInverse>(in, PointSink<false, true>{work}, n, t, twiddles);
    } else {
        fused_four_stream<kInverse, StreamFinish::none>(in, work, n, t, twiddles);
        plan.first_pass = 16;
    }
    middle_passes<kInverse>(work, plan, no_first_stage);
    last_pass_to<kInverse>(work, out, plan);
}

template <bool kInverse>
void medium_split(const float* src_re, const float* src_im, float* dst_re, float* dst_im, int count,
                  const float* twiddles, const int32_t* t, float* work) {
    const size_t n = static_cast<size_t>(count);
    with_split_source(src_re, src_im, [&](const auto& in) {
        if (n == 8) return fused_eight<kInverse>(in, SplitSink<false>{dst_re, dst_im});
        with_split_sink(dst_re, dst_im,
                        [&](const auto& out) { medium_split_through<kInverse>(in, out, n, twiddles, t, work); });
    });
}

// The intermediate data always live in the work buffer: the arrays are
// read once by the first stage and written once by the last pass.
template <bool kInverse>
void radix_passes_split(float* re, float* im, int count, const float* twiddles, float* work) {
    with_split_sink(re, im, [&](const auto& out) {
        radix_passes_through<kInverse>(SplitPoints<false>{re, im}, work, out, static_cast<size_t>(count), twiddles);
    });
}

}  // namespace

void fft_medium_split_forward(const float* src_re, const float* src_im, float* dst_re, float* dst_im, int n,
                              const float* twiddles, const int32_t* bitrev_table, float* work) {
    medium_split<false>(src_re, src_im, dst_re, dst_im, n, twiddles, bitrev_table, work);
}

void fft_medium_split_inverse(const float* src_re, const float* src_im, float* dst_re, float* dst_im, int n,
                              const float* twiddles, const int32_t* bitrev_table, float* work) {
    medium_split<true>(src_re, src_im, dst_re, dst_im, n, twiddles, bitrev_table, work);
}

void fft_radix_passes_split_forward(float* re, float* im, int n, const float* twiddles, float* work) {
    radix_passes_split<false>(re, im, n, twiddles, work);
}

void fft_radix_passes_split_inverse(float* re, float* im, int n, const float* twiddles, float* work) {
    radix_passes_split<true>(re, im, n, twiddles, work);
}

ZEL32_TARGET_END
