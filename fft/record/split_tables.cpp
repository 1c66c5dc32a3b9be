// The builders of the large-order tables (fft/record/split_tables.h). One
// plain body serves every path; a path's row decides the split values, the
// innermost limit and the layout of its levels.
#include "fft/record/split_tables.h"

#include "fft/bitrev/bitrev.h"
#include "fft/record/fold.h"
#include "fft/record/tables.h"

namespace zel32 {

namespace {

constexpr int32_t kUnsplitBlockOrder = 10;  // the 1024-point sub-blocks of an unsplit level

// The address `bytes` past p.
inline void* advance(void* p, int64_t bytes) { return static_cast<unsigned char*>(p) + bytes; }

// w_M^e, from the folded reads of length M.
inline ComplexFloat twiddle(const Fold& f, uint32_t e) { return {f.cos<negate_sign>(e), f.minus_sin<negate_sign>(e)}; }

// --- Generic path ----------------------------------------------------------

// An unsplit level of order u: the triple table of the 1024-point
// sub-blocks at area (FftSpec.twiddles), then the 2^u/4 powers of w_(2^u)
// that the combining passes read (FftSpec.combine_twiddles). No work
// buffer. Returns the boundary behind the powers.
void* build_unsplit_level(FftSpec* spec, int32_t u, const float* sine, int32_t sine_order, void* area) {
    spec->twiddles = static_cast<float*>(area);
    float* const powers =
        static_cast<float*>(build_twiddle_triples(kUnsplitBlockOrder, sine, sine_order, spec->twiddles));
    spec->combine_twiddles = powers;
    const Fold f = fold(sine, sine_order, u);
    const uint32_t count = uint32_t(1) << (u - 2);
    for (uint32_t k = 0; k < count; ++k) {
        const ComplexFloat w = twiddle(f, k);
        powers[2 * k] = w.re;
        powers[2 * k + 1] = w.im;
    }
    spec->work_bytes = 0;
    return align_up_32(powers + 2 * size_t(count));
}

// The split level at depth d of the generic path, its lower levels already
// built; next is the boundary behind them. The columns' triple table, then
// the row twiddles group by group: each of the four columns of a group is
// filled in natural row order in a scratch buffer and put into bit-reversed
// order by the path's own permutation, then the four are interleaved row by
// row. Returns the address behind the level's 8M bytes.
void* build_four_column_level(FftSpec* spec, const FftSplitLevel& level, int32_t depth, const float* sine,
                              int32_t sine_order, void* next, void* scratch) {
    const int32_t a = level.split_bits;
    const uint32_t rows = uint32_t(1) << a;
    const uint32_t columns = uint32_t(1) << (level.order - a);
    spec->column_twiddles[depth] = static_cast<float*>(next);
    float* const table = static_cast<float*>(build_twiddle_triples(a, sine, sine_order, spec->column_twiddles[depth]));
    spec->split_twiddles[depth] = table;

    ComplexFloat* const buffers = static_cast<ComplexFloat*>(scratch);
    int32_t* const pairs = static_cast<int32_t*>(advance(scratch, 32 * int64_t(rows)));
    build_bitrev_pairs(a, pairs);

    const Fold f = fold(sine, sine_order, level.order);
    ComplexFloat* out = reinterpret_cast<ComplexFloat*>(table);
    for (uint32_t c0 = 0; c0 < columns; c0 += 4) {
        for (uint32_t i = 0; i < 4; ++i) {
            ComplexFloat* const column = buffers + size_t(i) * rows;
            // The exponent j (c0 + i) stays below R L = M: no reduction.
            for (uint32_t j = 0; j < rows; ++j) column[j] = twiddle(f, j * (c0 + i));
            generic::bitrev_complex_inplace(column, int(rows), pairs);
        }
        for (uint32_t r = 0; r < rows; ++r)
            for (uint32_t i = 0; i < 4; ++i) out[4 * r + i] = buffers[size_t(i) * rows + r];
        out += 4 * size_t(rows);
    }
    const int32_t work = int32_t(32 * rows);
    if (spec->work_bytes < work) spec->work_bytes = work;
    return advance(table, 8 * (int64_t(1) << level.order));
}

void* build_generic_tables(FftSpec* spec, int32_t order, const FftLevelChain& chain, const float* sine,
                           int32_t sine_order, void* area, void* scratch) {
    build_bitrev_pairs(order, spec->bitrev_table);
    void* next;
    if (chain.rows_unsplit) {
        next = build_unsplit_level(spec, chain.rows_order, sine, sine_order, area);
    } else {
        spec->twiddles = static_cast<float*>(area);
        next = build_twiddle_triples(chain.rows_order, sine, sine_order, spec->twiddles);
        spec->work_bytes = 0;
    }
    // Innermost level first, depth 0 last.
    for (int32_t d = chain.levels - 1; d >= 0; --d)
        next = build_four_column_level(spec, chain.level[d], d, sine, sine_order, next, scratch);
    return next;
}

// --- SIMD paths ------------------------------------------------------------

// The column-pass twiddles of one split level of a SIMD path at out,
// column group by column group, as the passes consume them.
void write_column_pass_level(const FftSplitLevel& level, const float* sine, int32_t sine_order, float* out) {
    const int32_t a = level.split_bits;
    const int32_t row_order = level.order - a;
    const uint32_t columns = uint32_t(1) << row_order;
    const uint32_t width = uint32_t(1) << (level.block_bits - a);
    // Radix-4 pass t has span 4 L 4^t; an odd A ends with a radix-2 pass of
    // span M.
    Fold spans[8];
    const int32_t radix4_passes = a / 2;
    for (int32_t t = 0; t < radix4_passes; ++t) spans[t] = fold(sine, sine_order, row_order + 2 + 2 * t);
    const Fold whole = fold(sine, sine_order, level.order);

    for (uint32_t c0 = 0; c0 < columns; c0 += width) {
        for (int32_t t = 0; t < radix4_passes; ++t) {
            const uint32_t blocks = uint32_t(1) << (2 * t);
            for (uint32_t j = 0; j < blocks; ++j) {
                for (uint32_t quad = c0; quad < c0 + width; quad += 4) {
                    for (uint32_t p = 1; p <= 3; ++p) {
                        for (uint32_t lane = 0; lane < 4; ++lane) {
                            const uint32_t k = quad + lane + columns * j;
                            out[lane] = spans[t].cos<negate_sign>(p * k);
                            out[4 + lane] = spans[t].minus_sin<negate_sign>(p * k);
                        }
                        out += 8;
                    }
                }
            }
        }
        if (a % 2 != 0) {
            const uint32_t blocks = uint32_t(1) << (a - 1);
            for (uint32_t j = 0; j < blocks; ++j) {
                for (uint32_t quad = c0; quad < c0 + width; quad += 4) {
                    for (uint32_t lane = 0; lane < 4; ++lane) {
                        const uint32_t k = quad + lane + columns * j;
                        out[lane] = whole.cos<negate_sign>(k);
                        out[4 + lane] = whole.minus_sin<negate_sign>(k);
                    }
                    out += 8;
                }
            }
        }
    }
}

void* build_column_pass_tables(const FftTuning& tuning, FftSpec* spec, int32_t order, const FftLevelChain& chain,
                               const float* sine, int32_t sine_order, void* area) {
    if (order >= tuning.FFT_TILE_MIN_ORDER) build_bitrev_tiles(order, FFT_BITREV_TILE_BITS, spec->bitrev_table);
    else build_bitrev_index(order, spec->bitrev_table);
    const int64_t rows = int64_t(1) << chain.rows_order;
    spec->twiddles = static_cast<float*>(area);
    void* next = build_fft_twiddles_for(tuning, chain.rows_order, sine, sine_order, spec->twiddles);
    spec->work_bytes = int32_t(round_down_32(8 * rows + 31));
    // Innermost level first; each level's table takes 8M bytes of room.
    for (int32_t d = chain.levels - 1; d >= 0; --d) {
        const FftSplitLevel& level = chain.level[d];
        spec->split_twiddles[d] = static_cast<float*>(next);
        write_column_pass_level(level, sine, sine_order, spec->split_twiddles[d]);
        const int32_t group = int32_t(8) << level.block_bits;
        if (spec->work_bytes < group) spec->work_bytes = group;
        next = advance(next, 8 * (int64_t(1) << level.order));
    }
    // Compared as unsigned, as the sizes are.
    if (order >= tuning.FFT_TILE_MIN_ORDER && uint32_t(spec->work_bytes) < uint32_t(FFT_TILE_WORK_BYTES))
        spec->work_bytes = int32_t(FFT_TILE_WORK_BYTES);
    return next;
}

}  // namespace

void* build_split_tables_for(const FftTuning& tuning, FftSpec* spec, int32_t order, const float* sine,
                             int32_t sine_order, void* area, void* scratch) {
    const FftLevelChain chain = fft_level_chain(tuning, order);
    if (tuning.SPLIT_FORMAT == kSplitFourColumnGroups)
        return build_generic_tables(spec, order, chain, sine, sine_order, area, scratch);
    return build_column_pass_tables(tuning, spec, order, chain, sine, sine_order, area);
}

}  // namespace zel32
