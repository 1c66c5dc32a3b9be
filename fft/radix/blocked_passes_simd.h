// The radix passes over the blocked layout and the fused medium transforms
// of interleaved data on one SIMD path (common/target.h names it, its row
// the schedule). Their stages are blocked_stages_simd.h.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/address.h"
#include "common/target.h"
#include "fft/fft_target.h"
#include "fft/radix/blocked.h"
#include "fft/radix/blocked_stages_simd.h"

// Turns complex points into their unscaled DFT in one of two ways: radix passes over points
// already in bit-reversed order, or a fused route that does the reordering while its first stage
// loads them. Both build a plan, keep intermediates as blocked groups in a 16-byte aligned area
// and join at the same last pass. The plan must match the first stage, since it fixes the span
// where the middle passes resume.
ZEL32_TARGET_BEGIN

namespace {

template <bool kInverse>
void radix_passes(ComplexFloat* data, int count, const float* twiddles, float* work_buffer, int flag) {
    const size_t n = static_cast<size_t>(count);
    float* data_floats = reinterpret_cast<float*>(data);
    // Aligned data are transformed in place; otherwise the intermediate
    // passes run in the aligned work buffer, data read once and written once.
    float* work = is_aligned<16>(data) ? data_floats : work_buffer;
    // With flag 1 the last pass interleaves its output; any other value leaves groups of four real
    // parts, then four imaginary parts. Work may be data itself because each butterfly loads all
    // its groups before storing them.
    with_point_sink(data_floats, flag == 1, [&](const auto& sink) {
        radix_passes_through<kInverse>(InterleavedPoints{data_floats}, work, sink, n, twiddles);
    });
}

// The 8-point case comes first because its plan resumes at span 32, while the other forms must
// complete span 16 for a plan resuming at 64.
template <bool kInverse>
void fused_first_stage(const float* src, float* work, size_t n, const int32_t* t, const PassPlan& plan) {
    const bool src_aligned = is_aligned<16>(src);
    if (plan.eight) {
        if (src_aligned) fused_eight_point<kInverse, true>(src, work, n, t);
        else fused_eight_point<kInverse, false>(src, work, n, t);
    } else if (kTuning.SIXTEEN_POINT_STAGE_MIN_POINTS > 0 &&
               n >= static_cast<size_t>(kTuning.SIXTEEN_POINT_STAGE_MIN_POINTS)) {
        // The span-16 section starts at offset (16 - 16) / 2 = 0, so the table itself is passed.
        fused_sixteen_point<kInverse>(InterleavedPoints{src}, PointSink<false, true>{work}, n, t, plan.table);
    } else if (kTuning.FOUR_STREAM_MIN_POINTS > 0 && src_aligned &&
               n >= static_cast<size_t>(kTuning.FOUR_STREAM_MIN_POINTS)) {
        // This form loads with aligned instructions, hence the test on src. Its span-16 finish
        // runs every fourth of n / 16 steps, so it needs at least 64 points.
        fused_four_stream<kInverse, StreamFinish::span16>(InterleavedPoints{src}, work, n, t, plan.table);
    } else if (src_aligned) {
        fused_two_stream<kInverse, true>(src, work, n, t, plan.table);
    } else {
        fused_two_stream<kInverse, false>(src, work, n, t, plan.table);
    }
}

// Source and destination must be identical or disjoint. In place, the first stage needs the
// separate buffer, because its scattered reads would otherwise meet points already overwritten.
template <bool kInverse>
void medium(const ComplexFloat* src, ComplexFloat* dst, int count, const float* twiddles, const int32_t* t,
            float* work_buffer) {
    const size_t n = static_cast<size_t>(count);
    const InterleavedPoints in{reinterpret_cast<const float*>(src)};
    float* out = reinterpret_cast<float*>(dst);
    if (n == 8) return fused_eight<kInverse>(in, PointSink<true, false>{out});
    if (n == 16) {
        return with_point_sink(out, true, [&](const auto& sink) {
            fused_sixteen_point<kInverse>(in, sink, n, t, twiddles);
        });
    }
    // A separate aligned destination is the work area itself.
    float* work = (src != dst && is_aligned<16>(dst)) ? out : work_buffer;
    const PassPlan plan = make_plan(n, twiddles);
    fused_first_stage<kInverse>(in.at, work, n, t, plan);
    // The first stage has already filled all of work, so the blocks have nothing to load. For 256
    // points the spans run 16, 64, then 256 in the last pass.
    middle_passes<kInverse>(work, plan, no_first_stage);
    last_pass<kInverse>(work, out, plan, true);
}

}  // namespace

void fft_radix_passes_forward(ComplexFloat* data, int n, const float* twiddles, float* work, int flag) {
    radix_passes<false>(data, n, twiddles, work, flag);
}

void fft_radix_passes_inverse(ComplexFloat* data, int n, const float* twiddles, float* work, int flag) {
    radix_passes<true>(data, n, twiddles, work, flag);
}

void fft_medium_forward(const ComplexFloat* src, ComplexFloat* dst, int n, const float* twiddles,
                        const int32_t* bitrev_table, float* work) {
    medium<false>(src, dst, n, twiddles, bitrev_table, work);
}

// Uses the forward table with conjugated products and no 1/n factor: forward then inverse on 8
// points gives 8 times the input, up to rounding.
void fft_medium_inverse(const ComplexFloat* src, ComplexFloat* dst, int n, const float* twiddles,
                        const int32_t* bitrev_table, float* work) {
    medium<true>(src, dst, n, twiddles, bitrev_table, work);
}

ZEL32_TARGET_END
