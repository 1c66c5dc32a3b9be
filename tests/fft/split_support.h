// Helpers of the large-order table tests: the level chains every path must
// take, written out as a table; the counts and record layout that follow
// from a chain; and checks of a built record's tables against references of
// the test's own.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fft/record/record.h"
#include "fft/record/split_tables.h"
#include "fft/record/tables.h"
#include "fft/tuning.h"
#include "fft_support.h"
#include "support/fpu.h"

namespace zel32::test {

// The level chain of every large order, per path: split levels outermost
// first as "A" (generic path) or "A/B" (SIMD paths), separated by commas,
// then ":" and the innermost row order, or ":u" and the order of an
// unsplit innermost level. "-": not a large order on that path. Paths 4
// and 5 share a column.
struct ChainRow {
    int order;
    const char* path[5];  // generic, SSE2, SSE3, SSSE3, SSE4.1 and AVX
};

constexpr ChainRow kChains[] = {
    {11, {":u11", "-", "-", "-", "-"}},
    {12, {":u12", "-", "-", "-", "-"}},
    {13, {"5:8", "-", "-", "-", "-"}},
    {14, {"6:8", "-", "-", "-", "-"}},
    {15, {"7:8", "-", "-", "-", "-"}},
    {16, {"8:8", "4/9:12", "-", "-", "-"}},
    {17, {"8:9", "4/10:13", "3/9:14", "-", "-"}},
    {18, {"8:10", "4/10:14", "4/10:14", "4/10:14", "4/10:14"}},
    {19, {"10:9", "5/13:14", "4/10:15", "4/10:15", "4/10:15"}},
    {20, {"10:10", "6/13:14", "4/10:16", "4/10:16", "4/10:16"}},
    {21, {"10:u11", "6/13:15", "5/13:16", "5/13:16", "5/12:16"}},
    {22, {"10:u12", "8/14:14", "8/15:14", "8/15:14", "8/14:14"}},
    {23, {"8,7:8", "8/14:15", "8/15:15", "8/15:15", "7/14:16"}},
    {24, {"8,8:8", "8/14,4/9:12", "8/15:16", "8/15:16", "8/14:16"}},
    {25, {"10,7:8", "8/14,4/10:13", "8/15,3/9:14", "8/15:17", "8/14:17"}},
    {26, {"10,8:8", "8/14,4/10:14", "8/15,4/10:14", "8/15,4/10:14", "8/14,4/10:14"}},
    {27, {"10,8:9", "8/14,5/13:14", "8/15,4/10:15", "8/15,4/10:15", "8/14,4/10:15"}},
};

// A chain read from its text; levels carry their own orders.
struct Chain {
    bool large = false;
    std::vector<FftSplitLevel> levels;
    int rows_order = 0;
    bool rows_unsplit = false;
};

inline Chain parse_chain(const char* text, int order) {
    Chain c;
    if (std::strcmp(text, "-") == 0) return c;
    c.large = true;
    const char* p = text;
    int m = order;
    while (*p != ':') {
        char* end;
        const int a = int(std::strtol(p, &end, 10));
        int b = 0;
        if (*end == '/') b = int(std::strtol(end + 1, &end, 10));
        c.levels.push_back(FftSplitLevel{m, a, b});
        m -= a;
        p = *end == ',' ? end + 1 : end;
    }
    ++p;
    if (*p == 'u') {
        c.rows_unsplit = true;
        ++p;
    }
    c.rows_order = int(std::strtol(p, nullptr, 10));
    return c;
}

inline Chain expected_chain(int path, int order) {
    for (const ChainRow& row : kChains)
        if (row.order == order) return parse_chain(row.path[path == PATH_AVX ? 4 : path], order);
    return Chain{};
}

// The three counts of the size query for a large order: the counts of the
// tables (innermost twiddle room; per split level the column triples, the
// 8M split twiddles and, generic path, four columns and a pair list of
// scratch), plus N + 160 (bit-reversal room, header, slack), N + 64 (the
// sine table) and 32 (aligning a caller's work buffer).
struct Counts {
    int64_t spec, init, work;
};

inline Counts expected_counts(int path, int order, const Chain& c) {
    const int64_t n = int64_t(1) << order, rows = int64_t(1) << c.rows_order;
    Counts k{0, 0, 0};
    if (path == PATH_GENERIC) {
        k.spec = c.rows_unsplit ? 2 * rows + 8224 : 8 * rows + 32;
        for (const FftSplitLevel& l : c.levels) {
            const int64_t r = int64_t(1) << l.split_bits;
            k.spec += 8 * r + 32 + (int64_t(8) << l.order);
            k.init += r + 32 + 32 * r;
            k.work = std::max<int64_t>(k.work, 32 * r);
        }
    } else {
        k.spec = 8 * rows + 32;
        k.work = 8 * rows;
        for (const FftSplitLevel& l : c.levels) {
            k.spec += int64_t(8) << l.order;
            k.work = std::max<int64_t>(k.work, int64_t(8) << l.block_bits);
        }
        if (order >= kFftTuning[path].FFT_TILE_MIN_ORDER) k.work = std::max<int64_t>(k.work, 65536);
    }
    k.spec += n + 160 + kHeaderGrowth;
    k.init += n + 64;
    if (k.work > 0) k.work += 32;
    return k;
}

// A record of a path built in caller blocks at chosen offsets.
struct PlacedRecord {
    PlacedRecord(int path, int order, int flag, size_t offset) {
        status = kFftRecord[path].sizes(order, flag, HINT_NONE, &spec_bytes, &init_bytes, &work_bytes);
        if (status != STATUS_OK) return;
        memory.reset(new CanaryBlock(size_t(spec_bytes), offset));
        scratch.reset(new CanaryBlock(size_t(init_bytes), (offset * 7 + 3) % 32));
        if (!memory->ok() || !scratch->ok()) {
            status = STATUS_NO_MEMORY;
            return;
        }
        status = kFftRecord[path].init(&spec, order, flag, HINT_NONE, memory->get(), scratch->get());
    }
    Status status;
    int32_t spec_bytes = 0, init_bytes = 0, work_bytes = 0;
    std::unique_ptr<CanaryBlock> memory, scratch;
    FftSpec* spec = nullptr;
};

inline const unsigned char* byte_address(const void* p) { return static_cast<const unsigned char*>(p); }
inline const void* after(const void* p, int64_t bytes) { return byte_address(p) + bytes; }

// The tables of a large record lie where the chain puts them: each at the
// 32-byte boundary behind the one before (the SIMD split tables 8M apart),
// the unused slots null, and the last one ending inside the block.
inline void expect_layout(int path, const FftSpec* s, int order, const unsigned char* memory, int32_t spec_bytes) {
    const Chain c = expected_chain(path, order);
    const int64_t n = int64_t(1) << order;
    const unsigned char* record = byte_address(s);
    EXPECT_EQ(record, align_up_32(memory));
    EXPECT_EQ(byte_address(s->bitrev_table), record + FFT_SPEC_HEADER_BYTES);
    const void* next = align_up_32(record + FFT_SPEC_HEADER_BYTES + n + 32);
    EXPECT_EQ(static_cast<const void*>(s->twiddles), next);
    const int64_t rows = int64_t(1) << c.rows_order;
    EXPECT_EQ(s->combine_twiddles_outer, nullptr);
    EXPECT_EQ(s->forward_recombine_table, nullptr);
    EXPECT_EQ(s->inverse_recombine_table, nullptr);
    if (path == PATH_GENERIC) {
        if (c.rows_unsplit) {
            const void* pairs = align_up_32(after(s->twiddles, 24 * 257));
            EXPECT_EQ(static_cast<const void*>(s->combine_twiddles), pairs);
            next = align_up_32(after(pairs, 8 * (rows / 4)));
        } else {
            EXPECT_EQ(s->combine_twiddles, nullptr);
            next = align_up_32(after(s->twiddles, 24 * (rows / 4 + 1)));
        }
        for (int d = int(c.levels.size()) - 1; d >= 0; --d) {
            const FftSplitLevel& l = c.levels[size_t(d)];
            EXPECT_EQ(static_cast<const void*>(s->column_twiddles[d]), next) << "depth " << d;
            const void* split = align_up_32(after(next, 24 * ((int64_t(1) << l.split_bits) / 4 + 1)));
            EXPECT_EQ(static_cast<const void*>(s->split_twiddles[d]), split) << "depth " << d;
            next = after(split, int64_t(8) << l.order);
        }
    } else {
        EXPECT_EQ(s->combine_twiddles, nullptr);
        next = align_up_32(after(s->twiddles, 8 * rows));
        for (int d = int(c.levels.size()) - 1; d >= 0; --d) {
            EXPECT_EQ(s->column_twiddles[d], nullptr);
            EXPECT_EQ(static_cast<const void*>(s->split_twiddles[d]), next) << "depth " << d;
            next = after(next, int64_t(8) << c.levels[size_t(d)].order);
        }
    }
    for (size_t d = c.levels.size(); d < 3; ++d) {
        EXPECT_EQ(s->column_twiddles[d], nullptr);
        EXPECT_EQ(s->split_twiddles[d], nullptr);
    }
    EXPECT_LE(byte_address(next), memory + spec_bytes);
}

// w_M^e from a sine table of order q as the tables store it, the quadrant
// chosen with inclusive bounds and a negation flipping the sign bit.
struct Twiddle {
    float re, im;
};
inline float flipped(float x) { return float_of(bits_of(x) ^ 0x80000000u); }
inline Twiddle folded(const float* s, int q, int m, uint64_t e) {
    const uint64_t M = uint64_t(1) << m, g = uint64_t(1) << (q - m);
    if (e <= M / 4) return {s[g * (M / 4 - e)], flipped(s[g * e])};
    if (e <= M / 2) return {flipped(s[g * (e - M / 4)]), flipped(s[g * (M / 2 - e)])};
    if (e <= 3 * M / 4) return {flipped(s[g * (3 * M / 4 - e)]), s[g * (e - M / 2)]};
    return {s[g * (e - 3 * M / 4)], s[g * (M - e)]};
}

inline bool same_twiddle(float re, float im, Twiddle want) {
    return bits_of(re) == bits_of(want.re) && bits_of(im) == bits_of(want.im);
}

inline uint32_t reversed_bits(uint32_t k, int bits) {
    uint32_t r = 0;
    for (int b = 0; b < bits; ++b) r |= ((k >> b) & 1u) << (bits - 1 - b);
    return r;
}

// The record's sine table, built again for its order (32-byte aligned).
struct SineTable {
    explicit SineTable(int order) : storage((size_t(1) << order) / 4 + 1 + 8), q(order) {
        at = static_cast<float*>(align_up_32(storage.data()));
        build_sine_table(order, at);
    }
    std::vector<float> storage;
    int q;
    float* at;
};

// Every `stride`-th value of the record's tables (all of them with stride
// 1) against the folded sine table: the bit-reversal table of the path's
// format, the innermost twiddles and combining powers, the column triples
// and the split twiddles of every level. Returns the number of mismatches
// (each reported).
inline int expect_contents(int path, const FftSpec* s, int order, uint64_t stride) {
    const Chain c = expected_chain(path, order);
    const FftTuning& t = kFftTuning[path];
    const SineTable sine(order);
    int bad = 0;
    const auto fail = [&](const std::string& what) {
        if (++bad <= 5) ADD_FAILURE() << what;
    };
    const size_t n = size_t(1) << order;
    {
        std::vector<int32_t> want(n / 4 + 1 + 8);
        int32_t* at = static_cast<int32_t*>(align_up_32(want.data()));
        size_t entries = n / 4 + 1;
        if (path == PATH_GENERIC) {
            build_bitrev_pairs(order, at);
        } else if (order >= t.FFT_TILE_MIN_ORDER) {
            build_bitrev_tiles(order, FFT_BITREV_TILE_BITS, at);
            entries = (n >> 12) + 1025;
        } else {
            build_bitrev_index(order, at);
        }
        if (std::memcmp(s->bitrev_table, at, entries * 4) != 0) fail("bit-reversal table");
    }
    const size_t rows = size_t(1) << c.rows_order;
    {
        const int twiddle_order = c.rows_unsplit ? 10 : c.rows_order;
        const size_t floats = path == PATH_GENERIC ? 6 * ((size_t(1) << twiddle_order) / 4 + 1)
                                                   : blocks4_length(twiddle_order, t.ODD_RADIX2_LAST);
        std::vector<float> want(floats + 8);
        float* at = static_cast<float*>(align_up_32(want.data()));
        kFftRecord[path].twiddles(twiddle_order, sine.at, order, at);
        if (std::memcmp(s->twiddles, at, floats * 4) != 0) fail("innermost twiddles");
    }
    if (c.rows_unsplit) {
        for (uint64_t k = 0; k < rows / 4; k += stride)
            if (!same_twiddle(s->combine_twiddles[2 * k], s->combine_twiddles[2 * k + 1],
                              folded(sine.at, order, c.rows_order, k)))
                fail("combining power " + std::to_string(k));
    }
    for (size_t d = 0; d < c.levels.size(); ++d) {
        const FftSplitLevel& l = c.levels[d];
        const int a = l.split_bits;
        const uint64_t R = uint64_t(1) << a, L = uint64_t(1) << (l.order - a);
        const std::string depth = "depth " + std::to_string(d) + " ";
        if (path == PATH_GENERIC) {
            std::vector<float> want(6 * (R / 4 + 1) + 8);
            float* at = static_cast<float*>(align_up_32(want.data()));
            build_twiddle_triples(a, sine.at, order, at);
            if (std::memcmp(s->column_twiddles[d], at, 6 * (R / 4 + 1) * 4) != 0) fail(depth + "column triples");
            // Group q, row position r, column i: w_M^(rev_A(r) (4q + i)).
            const float* v = s->split_twiddles[d];
            for (uint64_t at_value = 0; at_value < L * R; at_value += stride) {
                const uint64_t q = at_value / (4 * R), r = (at_value / 4) % R, i = at_value % 4;
                const uint64_t e = reversed_bits(uint32_t(r), a) * (4 * q + i);
                if (!same_twiddle(v[2 * at_value], v[2 * at_value + 1], folded(sine.at, order, l.order, e)))
                    fail(depth + "split twiddle " + std::to_string(at_value));
            }
        } else {
            // Walk the passes as the column passes consume them; check
            // every stride-th float pair (real part, imaginary part four
            // floats later).
            const uint64_t W = uint64_t(1) << (l.block_bits - a);
            const float* v = s->split_twiddles[d];
            uint64_t pos = 0;  // float index
            const auto check = [&](uint64_t k, int span_order, uint64_t lane) {
                const uint64_t index = pos + lane;
                if ((pos / 2 + lane) % stride == 0 &&
                    !same_twiddle(v[index], v[index + 4], folded(sine.at, order, span_order, k)))
                    fail(depth + "column-pass twiddle at float " + std::to_string(index));
            };
            for (uint64_t c0 = 0; c0 < L; c0 += W) {
                for (int p4 = 0; p4 < a / 2; ++p4) {
                    const int span_order = l.order - a + 2 + 2 * p4;
                    for (uint64_t j = 0; j < (uint64_t(1) << (2 * p4)); ++j)
                        for (uint64_t quad = c0; quad < c0 + W; quad += 4)
                            for (uint64_t p = 1; p <= 3; ++p, pos += 8)
                                for (uint64_t lane = 0; lane < 4; ++lane)
                                    check(p * (quad + lane + L * j), span_order, lane);
                }
                if (a % 2 != 0)
                    for (uint64_t j = 0; j < (R / 2); ++j)
                        for (uint64_t quad = c0; quad < c0 + W; quad += 4, pos += 8)
                            for (uint64_t lane = 0; lane < 4; ++lane) check(quad + lane + L * j, l.order, lane);
            }
            // The table fills 8M (1 - 2^-A) of its 8M bytes.
            if (pos * 4 != 8 * L * R - 8 * L) fail(depth + "table length " + std::to_string(pos * 4));
        }
    }
    return bad;
}

}  // namespace zel32::test
