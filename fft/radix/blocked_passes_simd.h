// Radix passes over the blocked layout and the fused medium transforms,
// included inside one path's namespace after blocked_butterflies_simd.h,
// with the path's
//   constexpr const FftTuning& kTuning  (fft/tuning.h)
// in view. Only the schedule comes from the row (blocking, the first-stage
// forms, the 8-point start of odd orders); the butterflies are the same on
// every path.
//
// Pass sequence: a first stage of span 16 (4-point DFTs and the span-16
// radix-4 butterflies; span 8 with the W8 constants where the row asks for
// it at odd orders), radix-4 passes of span 4x, 16x, ... below N, then a last
// pass of span N: radix-4, or radix-2 at odd orders after a span-16 start.
// The TwiddleBlocks4 section of span S starts (S - 16) / 2 floats into the
// table ((S - 32) / 2 after an 8-point start); the radix-2 section N - 8.

namespace {

// A point's first float in an interleaved array, or in the blocked layout
// when the index is a multiple of 4: the two occupy the same bytes.
inline size_t floats_of(size_t point) { return 2 * point; }

// What every stage after the first needs to know of a transform.
struct PassPlan {
    size_t n;
    bool eight;         // started with the 8-point stage
    bool radix2_last;   // odd order after a span-16 start
    size_t block;       // points per block of the short passes (n: none)
    const float* table;

    const float* section(size_t span) const { return table + (span - (eight ? 32 : 16)) / 2; }
    size_t first_pass_span() const { return eight ? 32 : 64; }
};

inline PassPlan make_plan(size_t n, const float* table) {
    PassPlan plan;
    const bool odd = (n & 0x55555555u) == 0;
    plan.n = n;
    plan.eight = odd && !kTuning.odd_radix2_last;
    plan.radix2_last = odd && !plan.eight;
    const size_t block = static_cast<size_t>(kTuning.FFT_PASS_BLOCK_POINTS);
    plan.block = (!plan.eight && block > 0 && n > block) ? block : n;
    plan.table = table;
    return plan;
}

// --- First stages from bit-reversed or gathered points.

// x[p] holds point p of four side-by-side 4-point DFTs, one per lane; on
// return x[l] is the DFT of lane l as a group.
template <bool kInverse>
inline void dft4_to_groups(Quad (&x)[4]) {
    dft4<kInverse>(x[0], x[1], x[2], x[3]);
    transpose(x[0], x[1], x[2], x[3]);
}

// Lane l of x[p] from the points at base + r[l] + offset[p], each read alone.
inline void gather_points(Quad (&x)[4], const float* base, const size_t (&r)[4], const size_t (&offset)[4]) {
    for (int p = 0; p < 4; ++p) {
        const float* at = base + floats_of(offset[p]);
        x[p] = deinterleave(load_two_points(at + floats_of(r[0]), at + floats_of(r[1])),
                            load_two_points(at + floats_of(r[2]), at + floats_of(r[3])));
    }
}

// A bit-reversed run of 16 interleaved points (any alignment): four
// 4-point DFTs combined by the span-16 butterflies, or, after the 8-point
// start, two 8-point transforms of two runs of 8. All 16 points are read
// before any is written, so in and out may be the same bytes.
template <bool kInverse, bool kEight>
inline void first_stage_run(const float* in, float* out, const float* span16) {
    static constexpr size_t kPoint[4] = {0, 1, 2, 3};
    static constexpr size_t kRun[4] = {0, 4, 8, 12};
    Quad x[4];
    gather_points(x, in, kRun, kPoint);
    dft4_to_groups<kInverse>(x);
    if (kEight) {
        combine8<kInverse>(x[0], x[1]);
        combine8<kInverse>(x[2], x[3]);
    } else {
        radix4<kInverse>(x[0], x[1], x[2], x[3], span16);
    }
    for (int g = 0; g < 4; ++g) store_group(out + 8 * g, x[g]);
}

template <bool kInverse, bool kEight>
void first_stage_runs(const float* in, float* out, size_t points, const float* span16) {
    for (size_t p = 0; p < points; p += 16) first_stage_run<kInverse, kEight>(in + floats_of(p), out + floats_of(p), span16);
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
// the whole array.
template <bool kInverse, typename FirstStage>
void middle_passes(float* work, const PassPlan& plan, FirstStage&& first_stage) {
    size_t span = plan.first_pass_span();
    size_t after_blocks = span;
    for (size_t start = 0; start < plan.n; start += plan.block) {
        first_stage(start, plan.block);
        float* region = work + floats_of(start);
        for (span = plan.first_pass_span(); span < plan.n && span <= plan.block; span *= 4)
            radix4_pass<kInverse>(region, plan.block, span, plan.section(span));
        after_blocks = span;
    }
    for (span = after_blocks; span < plan.n; span *= 4) radix4_pass<kInverse>(work, plan.n, span, plan.section(span));
}

// The last pass of span N, reading work and writing out at the same byte
// offsets (the same array when work is out: each group is read in full
// before it is rewritten).
template <bool kInverse, bool kInterleaved, bool kAligned>
void last_radix4(const float* work, float* out, const PassPlan& plan) {
    const size_t quarter = floats_of(plan.n / 4);
    const float* w = plan.section(plan.n);
    for (size_t p = 0; p < quarter; p += 8, w += 24) {
        Quad a = load_group(work + p), b = load_group(work + p + quarter), c = load_group(work + p + 2 * quarter),
             d = load_group(work + p + 3 * quarter);
        radix4<kInverse>(a, b, c, d, w);
        store_result<kInterleaved, kAligned>(out + p, a);
        store_result<kInterleaved, kAligned>(out + p + quarter, b);
        store_result<kInterleaved, kAligned>(out + p + 2 * quarter, c);
        store_result<kInterleaved, kAligned>(out + p + 3 * quarter, d);
    }
}

template <bool kInverse, bool kInterleaved, bool kAligned>
void last_radix2(const float* work, float* out, const PassPlan& plan) {
    const size_t half = floats_of(plan.n / 2);
    const float* w = plan.table + plan.n - 8;
    for (size_t p = 0; p < half; p += 8, w += 8) {
        const Quad a = load_group(work + p);
        const Quad t = twiddle<kInverse>(load_group(work + p + half), _mm_load_ps(w), _mm_load_ps(w + 4));
        store_result<kInterleaved, kAligned>(out + p, add(a, t));
        store_result<kInterleaved, kAligned>(out + p + half, sub(a, t));
    }
}

template <bool kInverse, bool kInterleaved, bool kAligned>
void last_pass_as(const float* work, float* out, const PassPlan& plan) {
    if (plan.radix2_last)
        last_radix2<kInverse, kInterleaved, kAligned>(work, out, plan);
    else
        last_radix4<kInverse, kInterleaved, kAligned>(work, out, plan);
}

template <bool kInverse>
void last_pass(const float* work, float* out, const PassPlan& plan, bool interleaved) {
    const bool aligned = aligned16(out);
    if (interleaved) {
        if (aligned) last_pass_as<kInverse, true, true>(work, out, plan);
        else last_pass_as<kInverse, true, false>(work, out, plan);
    } else {
        if (aligned) last_pass_as<kInverse, false, true>(work, out, plan);
        else last_pass_as<kInverse, false, false>(work, out, plan);
    }
}

template <bool kInverse>
void radix_passes(ComplexFloat* data, int count, const float* twiddles, float* work_buffer, int flag) {
    const size_t n = static_cast<size_t>(count);
    float* data_floats = reinterpret_cast<float*>(data);
    // Aligned data are transformed in place; otherwise the intermediate
    // passes run in the aligned work buffer, data read once and written once.
    float* work = aligned16(data) ? data_floats : work_buffer;
    const PassPlan plan = make_plan(n, twiddles);
    if (plan.eight) {
        first_stage_runs<kInverse, true>(data_floats, work, n, nullptr);
        middle_passes<kInverse>(work, plan, [](size_t, size_t) {});
    } else {
        middle_passes<kInverse>(work, plan, [&](size_t start, size_t points) {
            first_stage_runs<kInverse, false>(data_floats + floats_of(start), work + floats_of(start), points, twiddles);
        });
    }
    last_pass<kInverse>(work, data_floats, plan, flag == 1);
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
    return kTuning.second_stream_from_table ? static_cast<size_t>(t[k + 2]) : c + n / 8;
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
// the whole of a 16-point transform, written interleaved to its destination
// after every point has been read.
template <bool kInverse, bool kInterleaved, bool kAligned>
void fused_sixteen_point(const float* src, float* out, size_t n, const int32_t* t, const float* span16) {
    const QuarterOffsets off = quarter_offsets(n);
    for (size_t j = 0; j < n / 16; ++j) {
        const size_t r[4] = {static_cast<size_t>(t[4 * j]) / 2, static_cast<size_t>(t[4 * j + 1]) / 2,
                             static_cast<size_t>(t[4 * j + 2]) / 2, static_cast<size_t>(t[4 * j + 3]) / 2};
        Quad x[4];
        gather_points(x, src, r, off.at);
        dft4_to_groups<kInverse>(x);
        radix4<kInverse>(x[0], x[1], x[2], x[3], span16);
        float* at = out + floats_of(16 * j);
        for (int g = 0; g < 4; ++g) store_result<kInterleaved, kAligned>(at + 8 * g, x[g]);
    }
}

// The four-stream form (aligned sources): with c = 2 t[4j], two 16-byte
// loads at each quarter take the quads c to c + 3, groups j, N/8 + j,
// N/16 + j and 3N/16 + j. Every fourth step completes four runs of four
// groups, which take their span-16 butterflies while still in the cache.
template <bool kInverse>
void fused_four_stream(const float* src, float* work, size_t n, const int32_t* t, const float* span16) {
    const QuarterOffsets off = quarter_offsets(n);
    const size_t stream[4] = {0, n / 8, n / 16, 3 * n / 16};  // groups
    for (size_t j = 0; j < n / 16; ++j) {
        const size_t c = 2 * static_cast<size_t>(t[4 * j]);
        Quad x[4];
        for (int q = 0; q < 4; ++q) {
            const float* at = src + floats_of(off.at[q] + c);
            x[q] = deinterleave(_mm_load_ps(at), _mm_load_ps(at + 4));
        }
        dft4_to_groups<kInverse>(x);
        for (int s = 0; s < 4; ++s) store_group(work + 8 * (stream[s] + j), x[s]);
        if ((j & 3) == 3) {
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
    }
}

// N = 8: P = DFT of (x0, x4, x2, x6), Q = DFT of (x1, x5, x3, x7), combined
// with the W8 constants; every point read before any is written.
template <bool kInverse>
void fused_eight(const float* src, float* dst) {
    // Lanes: P and Q of the one transform (the other lanes repeat them).
    Quad x[4];
    static constexpr size_t kQuad[4] = {0, 1, 0, 1};
    static constexpr size_t kOffset[4] = {0, 4, 2, 6};
    gather_points(x, src, kQuad, kOffset);
    dft4_to_groups<kInverse>(x);
    combine8<kInverse>(x[0], x[1]);
    store_result<true, false>(dst, x[0]);
    store_result<true, false>(dst + 8, x[1]);
}

template <bool kInverse>
void fused_first_stage(const float* src, float* work, size_t n, const int32_t* t, const PassPlan& plan) {
    const bool src_aligned = aligned16(src);
    if (plan.eight) {
        if (src_aligned) fused_eight_point<kInverse, true>(src, work, n, t);
        else fused_eight_point<kInverse, false>(src, work, n, t);
    } else if (kTuning.sixteen_point_stage_min_points > 0 &&
               n >= static_cast<size_t>(kTuning.sixteen_point_stage_min_points)) {
        fused_sixteen_point<kInverse, false, true>(src, work, n, t, plan.table);
    } else if (kTuning.four_stream_min_points > 0 && src_aligned &&
               n >= static_cast<size_t>(kTuning.four_stream_min_points)) {
        fused_four_stream<kInverse>(src, work, n, t, plan.table);
    } else if (src_aligned) {
        fused_two_stream<kInverse, true>(src, work, n, t, plan.table);
    } else {
        fused_two_stream<kInverse, false>(src, work, n, t, plan.table);
    }
}

template <bool kInverse>
void medium(const ComplexFloat* src, ComplexFloat* dst, int count, const float* twiddles, const int32_t* t,
            float* work_buffer) {
    const size_t n = static_cast<size_t>(count);
    const float* in = reinterpret_cast<const float*>(src);
    float* out = reinterpret_cast<float*>(dst);
    if (n == 8) return fused_eight<kInverse>(in, out);
    if (n == 16) {
        if (aligned16(out)) return fused_sixteen_point<kInverse, true, true>(in, out, n, t, twiddles);
        return fused_sixteen_point<kInverse, true, false>(in, out, n, t, twiddles);
    }
    // A separate aligned destination is the work area itself.
    float* work = (src != dst && aligned16(dst)) ? out : work_buffer;
    const PassPlan plan = make_plan(n, twiddles);
    fused_first_stage<kInverse>(in, work, n, t, plan);
    middle_passes<kInverse>(work, plan, [](size_t, size_t) {});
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

void fft_medium_inverse(const ComplexFloat* src, ComplexFloat* dst, int n, const float* twiddles,
                        const int32_t* bitrev_table, float* work) {
    medium<true>(src, dst, n, twiddles, bitrev_table, work);
}
