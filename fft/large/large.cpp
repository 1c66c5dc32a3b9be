// The large-order transforms of the generic path, on the x87 unit.
//
// A split level of 2^m points is R = 2^A rows of L = 2^(m-A) points. After
// the whole-array bit reversal, row r holds, bit-reversed, the points j R +
// rev_A(r); its transform leaves the sub-transform of residue rev_A(r) in
// natural order, so column k, read down the rows, holds the sub-transforms'
// k-th values in bit-reversed order. Multiplied by the stored twiddles
// w_M^(rev_A(r) k) and transformed by the R-point radix passes (which take
// bit-reversed input), it leaves X[k + L q] in row q. Columns go four at a
// time through four buffers of R points in the work buffer, so each row
// visit reads 32 consecutive bytes of data and of twiddles.
//
// An unsplit level (orders 11 and 12, and such rows of orders 21 and 22) is
// 1024-point sub-blocks, transformed from the last to the first, then the
// radix-2 combining passes. Each innermost transform (row or sub-block) is
// scaled right after its radix passes, before any combining or column pass.
#include "fft/large/large.h"

#include <cstring>

#include "common/x87_complex.h"
#include "fft/large/combine.h"
#include "fft/bitrev/bitrev.h"
#include "fft/radix/radix_passes.h"
#include "fft/record/split_tables.h"
#include "vector/arithmetic/scale.h"

namespace zel32 {
namespace generic {

namespace {

constexpr const FftTuning& kTuning = kFftTuning[PATH_GENERIC];
constexpr int32_t kSubBlockPoints = 1024;
constexpr int32_t kCombineChunkFloats = 256;

template <bool kInverse>
void radix_passes(ComplexFloat* data, int32_t points, const float* twiddles) {
    if (kInverse) fft_radix_passes_inverse(data, points, twiddles);
    else fft_radix_passes_forward(data, points, twiddles);
}

// One innermost transform of `points` points at p, then its scaling.
template <bool kInverse>
void innermost(const FftSpec* spec, ComplexFloat* p, int32_t points) {
    radix_passes<kInverse>(p, points, spec->twiddles);
    if ((kInverse ? spec->scale_inverse : spec->scale_forward) != 0)
        scale_floats_inplace(spec->scale_factor, reinterpret_cast<float*>(p), 2 * points);
}

template <bool kInverse>
void unsplit_level(const FftSpec* spec, ComplexFloat* p, int32_t order) {
    const int32_t points = int32_t(1) << order;
    for (int32_t b = points / kSubBlockPoints - 1; b >= 0; --b)
        innermost<kInverse>(spec, p + size_t(b) * kSubBlockPoints, kSubBlockPoints);
    if (kInverse) fft_combine_radix2_inverse(p, points, kSubBlockPoints, spec->combine_twiddles, kCombineChunkFloats);
    else fft_combine_radix2_forward(p, points, kSubBlockPoints, spec->combine_twiddles, kCombineChunkFloats);
}

// The elements as their words: the column copies move results unchanged.
inline void copy_element(ComplexFloat* to, const ComplexFloat* from) { std::memcpy(to, from, sizeof *to); }

// The split level at depth kDepth of the chain, in place at data.
template <bool kInverse, int32_t kDepth>
void fft_large_level(const FftSpec* spec, const FftLevelChain& chain, ComplexFloat* data, ComplexFloat* work) {
    const FftSplitLevel& level = chain.level[kDepth];
    const int32_t rows_order = level.order - level.split_bits;
    const size_t rows = size_t(1) << level.split_bits, columns = size_t(1) << rows_order;

    for (size_t r = 0; r < rows; ++r) {
        ComplexFloat* const row = data + r * columns;
        if constexpr (kDepth + 1 < FFT_SPLIT_DEPTHS) {
            if (kDepth + 1 < chain.levels) {
                fft_large_level<kInverse, kDepth + 1>(spec, chain, row, work);
                continue;
            }
        }
        if (chain.rows_unsplit) unsplit_level<kInverse>(spec, row, rows_order);
        else innermost<kInverse>(spec, row, int32_t(columns));
    }

    // Four columns at a time; the twiddles are read front to back, one
    // group of 4R values per four columns.
    const float* twiddle = spec->split_twiddles[kDepth];
    const float* const column_twiddles = spec->column_twiddles[kDepth];
    for (size_t c0 = 0; c0 < columns; c0 += 4) {
        for (size_t r = 0; r < rows; ++r) {
            const ComplexFloat* const from = data + r * columns + c0;
            for (size_t i = 0; i < 4; ++i, twiddle += 2)
                store_x87(work + i * rows + r, times<kInverse>(twiddle, load_x87(from + i)));
        }
        for (size_t i = 0; i < 4; ++i) radix_passes<kInverse>(work + i * rows, int32_t(rows), column_twiddles);
        for (size_t r = 0; r < rows; ++r) {
            ComplexFloat* const to = data + r * columns + c0;
            for (size_t i = 0; i < 4; ++i) copy_element(to + i, work + i * rows + r);
        }
    }
}

template <bool kInverse>
void large(const FftSpec* spec, const ComplexFloat* src, ComplexFloat* dst, int32_t order, float* work) {
    const int32_t points = int32_t(1) << order;
    if (src == dst) bitrev_complex_inplace(dst, points, spec->bitrev_table);
    else bitrev_complex_copy(src, dst, points, spec->bitrev_table);
    const FftLevelChain chain = fft_level_chain(kTuning, order);
    if (chain.levels == 0) unsplit_level<kInverse>(spec, dst, order);
    else fft_large_level<kInverse, 0>(spec, chain, dst, reinterpret_cast<ComplexFloat*>(work));
}

}  // namespace

void fft_large_forward(const FftSpec* spec, const ComplexFloat* src, ComplexFloat* dst, int32_t order, float* work) {
    large<false>(spec, src, dst, order, work);
}

void fft_large_inverse(const FftSpec* spec, const ComplexFloat* src, ComplexFloat* dst, int32_t order, float* work) {
    large<true>(spec, src, dst, order, work);
}

}  // namespace generic
}  // namespace zel32
