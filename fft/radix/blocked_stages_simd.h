// The stages of the SIMD transforms over the blocked layout: first stages,
// radix passes and last passes of one SIMD path (common/target.h names it),
// over the butterflies of blocked_butterflies_simd.h. Only the schedule
// comes from the path's row (blocking, the first-stage forms, the 8-point
// start of odd orders); the butterflies are the same on every path.
//
// A stage reads its points from a source and the last pass hands its
// groups to a sink: interleaved ComplexFloat arrays, the blocked layout or
// two split arrays of real and imaginary parts. The arithmetic between them
// is one body for every form, so the forms agree bit for bit.
//
// Pass sequence: a first stage of span 16 (4-point DFTs and the span-16
// radix-4 butterflies; span 8 with the W8 constants where the row asks for
// it at odd orders), radix-4 passes of span 4x, 16x, ... below N, then a last
// pass of span N: radix-4, or radix-2 at odd orders after a span-16 start.
// The TwiddleBlocks4 section of span S starts (S - 16) / 2 floats into the
// table ((S - 32) / 2 after an 8-point start); the radix-2 section N - 8.
#pragma once

#include <cstddef>
#include <cstdint>

#include "common/address.h"
#include "common/target.h"
#include "fft/fft_target.h"
#include "fft/radix/blocked_butterflies_simd.h"

ZEL32_TARGET_BEGIN

namespace {

// A point's first float in an interleaved array, or in the blocked layout
// when the index is a multiple of 4: the two occupy the same bytes.
inline size_t floats_of(size_t point) { return 2 * point; }

// --- Sources: where a first stage reads its points.

// Interleaved ComplexFloat points.
struct InterleavedPoints {
    const float* at;

    // Lane l: point p[l], each read alone (8 bytes, any alignment).
    Quad four(size_t p0, size_t p1, size_t p2, size_t p3) const {
        return deinterleave(load_two_points(at + floats_of(p0), at + floats_of(p1)),
                            load_two_points(at + floats_of(p2), at + floats_of(p3)));
    }
    // Points p to p + 3, on a 16-byte boundary.
    Quad run(size_t p) const {
        const float* from = at + floats_of(p);
        return deinterleave(_mm_load_ps(from), _mm_load_ps(from + 4));
    }
    // Lane l of x[q]: point p + 4l + q, any alignment.
    void run16(Quad (&x)[4], size_t p) const {
        for (size_t q = 0; q < 4; ++q) x[q] = four(p + q, p + 4 + q, p + 8 + q, p + 12 + q);
    }
};

// Real parts in one array, imaginary parts in another; kAligned when both
// lie on 16-byte boundaries.
template <bool kAligned>
struct SplitPoints {
    const float* re;
    const float* im;

    Quad four(size_t p0, size_t p1, size_t p2, size_t p3) const {
        return {_mm_setr_ps(re[p0], re[p1], re[p2], re[p3]), _mm_setr_ps(im[p0], im[p1], im[p2], im[p3])};
    }
    // Points p to p + 3 (p a multiple of 4).
    Quad run(size_t p) const { return {load_pair<kAligned>(re + p), load_pair<kAligned>(im + p)}; }
    // Lane l of x[q]: point p + 4l + q; rows of four points, then turned.
    void run16(Quad (&x)[4], size_t p) const {
        for (size_t l = 0; l < 4; ++l) x[l] = {_mm_loadu_ps(re + p + 4 * l), _mm_loadu_ps(im + p + 4 * l)};
        transpose(x[0], x[1], x[2], x[3]);
    }
};

// --- Sinks: where the last pass puts each group of four points.

// The bytes of the points in an interleaved array: written back as
// interleaved points or left blocked; aligned or unaligned stores.
template <bool kInterleaved, bool kAligned>
struct PointSink {
    float* at;
    void put(size_t point, Quad x) const { store_result<kInterleaved, kAligned>(at + floats_of(point), x); }
};

// Two split arrays; kAligned when both lie on 16-byte boundaries.
template <bool kAligned>
struct SplitSink {
    float* re;
    float* im;
    void put(size_t point, Quad x) const {
        if (kAligned) {
            _mm_store_ps(re + point, x.re);
            _mm_store_ps(im + point, x.im);
        } else {
            _mm_storeu_ps(re + point, x.re);
            _mm_storeu_ps(im + point, x.im);
        }
    }
};

// body(sink) with the sink for out's alignment.
template <typename Body>
void with_point_sink(float* out, bool interleaved, Body&& body) {
    const bool aligned = is_aligned<16>(out);
    if (interleaved) {
        if (aligned) body(PointSink<true, true>{out});
        else body(PointSink<true, false>{out});
    } else {
        if (aligned) body(PointSink<false, true>{out});
        else body(PointSink<false, false>{out});
    }
}

template <typename Body>
void with_split_sink(float* re, float* im, Body&& body) {
    if (is_aligned<16>(re) && is_aligned<16>(im)) body(SplitSink<true>{re, im});
    else body(SplitSink<false>{re, im});
}

template <typename Body>
void with_split_source(const float* re, const float* im, Body&& body) {
    if (is_aligned<16>(re) && is_aligned<16>(im)) body(SplitPoints<true>{re, im});
    else body(SplitPoints<false>{re, im});
}

// What every stage after the first needs to know of a transform.
struct PassPlan {
    size_t n;           // points of one transform
    size_t points;      // points the passes run over: one transform or several side by side
    bool eight;         // started with the 8-point stage
    bool radix2_last;   // odd order after a span-16 start
    size_t block;       // points per block of the short passes (points: none)
    size_t first_pass;  // span of the first pass after the first stage
    const float* table;

    const float* section(size_t span) const { return table + (span - (eight ? 32 : 16)) / 2; }
};

// The plan of `points / n` transforms of n points each, side by side.
inline PassPlan make_plan(size_t n, const float* table, size_t points) {
    PassPlan plan;
    const bool odd = (n & 0x55555555u) == 0;
    plan.n = n;
    plan.points = points;
    plan.eight = odd && !kTuning.ODD_RADIX2_LAST;
    plan.radix2_last = odd && !plan.eight;
    const size_t block = static_cast<size_t>(kTuning.FFT_PASS_BLOCK_POINTS);
    plan.block = (!plan.eight && block > 0 && points > block) ? block : points;
    plan.first_pass = plan.eight ? 32 : 64;
    plan.table = table;
    return plan;
}

inline PassPlan make_plan(size_t n, const float* table) { return make_plan(n, table, n); }

// --- First stages from bit-reversed or gathered points.

// x[p] holds point p of four side-by-side 4-point DFTs, one per lane; on
// return x[l] is the DFT of lane l as a group.
template <bool kInverse>
inline void dft4_to_groups(Quad (&x)[4]) {
    dft4<kInverse>(x[0], x[1], x[2], x[3]);
    transpose(x[0], x[1], x[2], x[3]);
}

// Lane l of x[p] from the points r[l] + offset[p], each read alone.
template <typename Source>
inline void gather_points(Quad (&x)[4], const Source& in, const size_t (&r)[4], const size_t (&offset)[4]) {
    for (int p = 0; p < 4; ++p) x[p] = in.four(r[0] + offset[p], r[1] + offset[p], r[2] + offset[p], r[3] + offset[p]);
}

// A bit-reversed run of 16 points from p on: four 4-point DFTs combined by
// the span-16 butterflies, or, after the 8-point start, two 8-point
// transforms of two runs of 8. All 16 points are read before any is
// written, so the source and out may be the same bytes.
template <bool kInverse, bool kEight, typename Source>
inline void first_stage_run(const Source& in, size_t p, float* out, const float* span16) {
    Quad x[4];
    in.run16(x, p);
    dft4_to_groups<kInverse>(x);
    if (kEight) {
        combine8<kInverse>(x[0], x[1]);
        combine8<kInverse>(x[2], x[3]);
    } else {
        radix4<kInverse>(x[0], x[1], x[2], x[3], span16);
    }
    for (int g = 0; g < 4; ++g) store_group(out + floats_of(p) + 8 * g, x[g]);
}

// Points [start, start + points) of a bit-reversed source into the same
// positions of work.
template <bool kInverse, bool kEight, typename Source>
void first_stage_runs(const Source& in, float* work, size_t start, size_t points, const float* span16) {
    for (size_t p = start; p < start + points; p += 16) first_stage_run<kInverse, kEight>(in, p, work, span16);
}

// --- Radix passes in the work area.

// Radix-4 butterflies of span S over points [0, points) of a region, four k
// per step, the section read again for every segment.
template <bool kInverse>
void radix4_pass(float* region, size_t points, size_t span, const float* section) {
    const size_t quarter = floats_of(span / 4);
    for (float* segment = region; segment < region + floats_of(points); segment += floats_of(span)) {
        const float* w = section;
        for (float* p = segment; p < segment + quarter; p += 8, w += 24) {
            Quad a = load_group(p), b = load_group(p + quarter), c = load_group(p + 2 * quarter),
                 d = load_group(p + 3 * quarter);
            radix4<kInverse>(a, b, c, d, w);
            store_group(p, a);
            store_group(p + quarter, b);
            store_group(p + 2 * quarter, c);
            store_group(p + 3 * quarter, d);
        }
    }
}

// The passes between the first stage and the last: those of spans up to
// the block's length block by block (after first_stage(point, points) has
// filled each block, when the first stage runs per block), the rest over
// the whole area. Segments never cross from one transform into the next.
template <bool kInverse, typename FirstStage>
void middle_passes(float* work, const PassPlan& plan, FirstStage&& first_stage) {
    size_t span = plan.first_pass;
    size_t after_blocks = span;
    for (size_t start = 0; start < plan.points; start += plan.block) {
        first_stage(start, plan.block);
        float* region = work + floats_of(start);
        for (span = plan.first_pass; span < plan.n && span <= plan.block; span *= 4)
            radix4_pass<kInverse>(region, plan.block, span, plan.section(span));
        after_blocks = span;
    }
    for (span = after_blocks; span < plan.n; span *= 4)
        radix4_pass<kInverse>(work, plan.points, span, plan.section(span));
}

inline void no_first_stage(size_t, size_t) {}

// Radix-4 butterflies of span 4L for k = 0 to count - 1, reading the four
// quarters of work (L points apart) and handing the results to out at the
// same points (the same bytes when out is work: each group is read in full
// before it is rewritten). The quarters hold their sub-transforms in
// bit-reversed order (the second takes w^2k, the third w^k), or with
// kPhases in natural order (the second w^k, the third w^2k).
template <bool kInverse, bool kPhases, typename Sink>
void radix4_last(const float* work, const Sink& out, size_t l, size_t count, const float* section) {
    const float* w = section;
    for (size_t k = 0; k < count; k += 4, w += 24) {
        Quad a = load_group(work + floats_of(k)), b = load_group(work + floats_of(k + l)),
             c = load_group(work + floats_of(k + 2 * l)), d = load_group(work + floats_of(k + 3 * l));
        if (kPhases) {
            radix4<kInverse>(a, c, b, d, w);
            const Quad t = b;
            b = c;
            c = t;
        } else {
            radix4<kInverse>(a, b, c, d, w);
        }
        out.put(k, a);
        out.put(k + l, b);
        out.put(k + 2 * l, c);
        out.put(k + 3 * l, d);
    }
}

template <bool kInverse, typename Sink>
void radix2_last(const float* work, const Sink& out, const PassPlan& plan) {
    const size_t half = plan.n / 2;
    const float* w = plan.table + plan.n - 8;
    for (size_t k = 0; k < half; k += 4, w += 8) {
        const Quad a = load_group(work + floats_of(k));
        const Quad t = twiddle<kInverse>(load_group(work + floats_of(k + half)), _mm_load_ps(w), _mm_load_ps(w + 4));
        out.put(k, add(a, t));
        out.put(k + half, sub(a, t));
    }
}

// The last pass of span N over one transform of work.
template <bool kInverse, typename Sink>
void last_pass_to(const float* work, const Sink& out, const PassPlan& plan) {
    if (plan.radix2_last)
        radix2_last<kInverse>(work, out, plan);
    else
        radix4_last<kInverse, false>(work, out, plan.n / 4, plan.n / 4, plan.section(plan.n));
}

template <bool kInverse>
void last_pass(const float* work, float* out, const PassPlan& plan, bool interleaved) {
    with_point_sink(out, interleaved, [&](const auto& sink) { last_pass_to<kInverse>(work, sink, plan); });
}

// The radix passes of bit-reversed points in a source: the first stage
// into work (per block when the first stage spans 16), the passes in work,
// the last pass to out.
template <bool kInverse, typename Source, typename Sink>
void radix_passes_through(const Source& in, float* work, const Sink& out, size_t n, const float* twiddles) {
    const PassPlan plan = make_plan(n, twiddles);
    if (plan.eight) {
        first_stage_runs<kInverse, true>(in, work, 0, n, nullptr);
        middle_passes<kInverse>(work, plan, no_first_stage);
    } else {
        middle_passes<kInverse>(work, plan, [&](size_t start, size_t points) {
            first_stage_runs<kInverse, false>(in, work, start, points, twiddles);
        });
    }
    last_pass_to<kInverse>(work, out, plan);
}

// --- The fused transform: the first stage reads the source in bit-reversed
// order through the BitrevIndexTable t (t[k] = 2 rev(k), counted in floats),
// straight into the blocked layout.
//
// Group m receives the 4-point DFT of the quad at r = rev(m): the points r,
// r + N/2, r + N/4, r + 3N/4. Quads c and c + 1 sit side by side in memory,
// so one 16-byte load serves two groups: with c = t[4j] (read as a point
// index) and c' = c + N/8, the quads at c, c', c + 1, c' + 1 are groups 2j,
// 2j + 1, N/8 + 2j, N/8 + 2j + 1. The loops run a counted N/16 (or N/32)
// steps over the same entries that end at the table's closing zero.

struct QuarterOffsets {
    size_t at[4];  // points of the quad: r, r + N/2, r + N/4, r + 3N/4
};

inline QuarterOffsets quarter_offsets(size_t n) { return {{0, n / 2, n / 4, 3 * n / 4}}; }

inline size_t second_stream(const int32_t* t, size_t k, size_t c, size_t n) {
    return kTuning.SECOND_STREAM_FROM_TABLE ? static_cast<size_t>(t[k + 2]) : c + n / 8;
}

// Two-stream form, two table steps at once so that each stream holds four
// consecutive groups, finished with the span-16 butterflies in registers.
template <bool kInverse, bool kAligned>
void fused_two_stream(const float* src, float* work, size_t n, const int32_t* t, const float* span16) {
    const QuarterOffsets off = quarter_offsets(n);
    for (size_t i = 0; i < n / 32; ++i) {
        const size_t c0 = static_cast<size_t>(t[8 * i]), c1 = static_cast<size_t>(t[8 * i + 4]);
        const size_t s0 = second_stream(t, 8 * i, c0, n), s1 = second_stream(t, 8 * i + 4, c1, n);
        // Lanes of x: groups 4i, N/8 + 4i, 4i + 1, N/8 + 4i + 1; of y: the
        // same plus 2.
        Quad x[4], y[4];
        for (int q = 0; q < 4; ++q) {
            const float* at = src + floats_of(off.at[q]);
            x[q] = deinterleave(load_pair<kAligned>(at + floats_of(c0)), load_pair<kAligned>(at + floats_of(s0)));
            y[q] = deinterleave(load_pair<kAligned>(at + floats_of(c1)), load_pair<kAligned>(at + floats_of(s1)));
        }
        dft4_to_groups<kInverse>(x);
        dft4_to_groups<kInverse>(y);
        radix4<kInverse>(x[0], x[2], y[0], y[2], span16);
        radix4<kInverse>(x[1], x[3], y[1], y[3], span16);
        float* low = work + floats_of(16 * i);
        float* high = low + floats_of(n / 2);
        store_group(low, x[0]);
        store_group(low + 8, x[2]);
        store_group(low + 16, y[0]);
        store_group(low + 24, y[2]);
        store_group(high, x[1]);
        store_group(high + 8, x[3]);
        store_group(high + 16, y[1]);
        store_group(high + 24, y[3]);
    }
}

// The 8-point form (odd orders on the paths that start with 8-point
// butterflies): the loads of the two-stream form, each stream's two groups
// combined with the W8 constants. The table of twiddles is not read.
template <bool kInverse, bool kAligned>
void fused_eight_point(const float* src, float* work, size_t n, const int32_t* t) {
    const QuarterOffsets off = quarter_offsets(n);
    for (size_t j = 0; j < n / 16; ++j) {
        const size_t c = static_cast<size_t>(t[4 * j]), s = second_stream(t, 4 * j, c, n);
        // Lanes: P of the low stream, P of the high stream, then their Q.
        Quad x[4];
        for (int q = 0; q < 4; ++q) {
            const float* at = src + floats_of(off.at[q]);
            x[q] = deinterleave(load_pair<kAligned>(at + floats_of(c)), load_pair<kAligned>(at + floats_of(s)));
        }
        dft4_to_groups<kInverse>(x);
        combine8<kInverse>(x[0], x[2]);
        combine8<kInverse>(x[1], x[3]);
        float* low = work + floats_of(8 * j);
        float* high = low + floats_of(n / 2);
        store_group(low, x[0]);
        store_group(low + 8, x[2]);
        store_group(high, x[1]);
        store_group(high + 8, x[3]);
    }
}

// The 16-point form: the four quads of groups 4j to 4j + 3 point by point
// (r_q = t[4j + q] / 2), combined at once by the span-16 butterflies. Also
// the whole of a 16-point transform, handed to its destination after every
// point has been read.
template <bool kInverse, typename Source, typename Sink>
void fused_sixteen_point(const Source& in, const Sink& out, size_t n, const int32_t* t, const float* span16) {
    const QuarterOffsets off = quarter_offsets(n);
    for (size_t j = 0; j < n / 16; ++j) {
        const size_t r[4] = {static_cast<size_t>(t[4 * j]) / 2, static_cast<size_t>(t[4 * j + 1]) / 2,
                             static_cast<size_t>(t[4 * j + 2]) / 2, static_cast<size_t>(t[4 * j + 3]) / 2};
        Quad x[4];
        gather_points(x, in, r, off.at);
        dft4_to_groups<kInverse>(x);
        radix4<kInverse>(x[0], x[1], x[2], x[3], span16);
        for (size_t g = 0; g < 4; ++g) out.put(16 * j + 4 * g, x[g]);
    }
}

// What the four-stream form does with the groups it has just written while
// they are still in the cache: nothing (its stage spans 4), the span-16
// butterflies of every fourth step, or the 8-point combination of every
// second.
enum class StreamFinish { none, span16, eight };

// The four-stream form: with c = 2 t[4j], four consecutive points at each
// quarter take the quads c to c + 3, groups j, N/8 + j, N/16 + j and
// 3N/16 + j.
template <bool kInverse, StreamFinish kFinish, typename Source>
void fused_four_stream(const Source& in, float* work, size_t n, const int32_t* t, const float* span16) {
    const QuarterOffsets off = quarter_offsets(n);
    const size_t stream[4] = {0, n / 8, n / 16, 3 * n / 16};  // groups
    for (size_t j = 0; j < n / 16; ++j) {
        const size_t c = 2 * static_cast<size_t>(t[4 * j]);
        Quad x[4];
        for (int q = 0; q < 4; ++q) x[q] = in.run(off.at[q] + c);
        dft4_to_groups<kInverse>(x);
        for (int s = 0; s < 4; ++s) store_group(work + 8 * (stream[s] + j), x[s]);
        if (kFinish == StreamFinish::span16 && (j & 3) == 3) {
            for (int s = 0; s < 4; ++s) {
                float* run = work + 8 * (stream[s] + j - 3);
                Quad a = load_group(run), b = load_group(run + 8), cc = load_group(run + 16), d = load_group(run + 24);
                radix4<kInverse>(a, b, cc, d, span16);
                store_group(run, a);
                store_group(run + 8, b);
                store_group(run + 16, cc);
                store_group(run + 24, d);
            }
        }
        if (kFinish == StreamFinish::eight && (j & 1) == 1) {
            for (int s = 0; s < 4; ++s) {
                float* run = work + 8 * (stream[s] + j - 1);
                Quad p = load_group(run), q = load_group(run + 8);
                combine8<kInverse>(p, q);
                store_group(run, p);
                store_group(run + 8, q);
            }
        }
    }
}

// N = 8: P = DFT of (x0, x4, x2, x6), Q = DFT of (x1, x5, x3, x7), combined
// with the W8 constants; every point read before any is written.
template <bool kInverse, typename Source, typename Sink>
void fused_eight(const Source& in, const Sink& out) {
    // Lanes: P and Q of the one transform (the other lanes repeat them).
    Quad x[4];
    static constexpr size_t kQuad[4] = {0, 1, 0, 1};
    static constexpr size_t kOffset[4] = {0, 4, 2, 6};
    gather_points(x, in, kQuad, kOffset);
    dft4_to_groups<kInverse>(x);
    combine8<kInverse>(x[0], x[1]);
    out.put(0, x[0]);
    out.put(4, x[1]);
}

}  // namespace

ZEL32_TARGET_END
