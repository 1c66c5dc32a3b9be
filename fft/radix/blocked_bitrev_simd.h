// Bit-reversal permutations of complex data in 4 x 4 blocks, included inside
// one path's namespace after blocked_butterflies_simd.h, with the path's
//   constexpr const FftTuning& kTuning  (fft/tuning.h)
// in view (BITREV_SCATTER_MAX_POINTS picks the copy's walk).
//
// With Q = N/4, index x = q Q + 4i + r (quarter q, middle part i, low part
// r) moves to rev2(r) Q + 4 rev(i) + rev2(q): block i (rows q, columns r)
// lands transposed, both indices reversed, on block rev(i), whose
// first-quarter start table[i] / 2 gives directly. Every access moves two
// elements; a block is transposed in registers by exchanging 64-bit halves.

namespace {

// The rows of one block: lo[q] holds elements 0-1 of row q, hi[q] elements
// 2-3.
struct BitrevBlock {
    __m128 lo[4], hi[4];
};

template <bool kAligned>
inline BitrevBlock load_bitrev_block(const ComplexFloat* start, size_t quarter) {
    const float* p = reinterpret_cast<const float*>(start);
    BitrevBlock b;
    for (int q = 0; q < 4; ++q) {
        b.lo[q] = load_pair<kAligned>(p + 2 * quarter * q);
        b.hi[q] = load_pair<kAligned>(p + 2 * quarter * q + 4);
    }
    return b;
}

// How a transposed row is written: aligned or unaligned 16-byte stores, or
// one 8-byte store per element.
enum class RowStore { aligned, unaligned, singles };

template <RowStore kStore>
inline void store_row_half(float* p, __m128 v) {
    if (kStore == RowStore::aligned) {
        _mm_store_ps(p, v);
    } else if (kStore == RowStore::unaligned) {
        _mm_storeu_ps(p, v);
    } else {
        store_point(p, v);
        store_point(p + 2, _mm_movehl_ps(v, v));
    }
}

// Writes block b transposed at start: destination row r holds the source
// elements of column rev2(r) from rows 0, 2, 1, 3.
template <RowStore kStore>
inline void store_bitrev_transposed(ComplexFloat* start, size_t quarter, const BitrevBlock& b) {
    float* p = reinterpret_cast<float*>(start);
    const size_t row = 2 * quarter;
    store_row_half<kStore>(p, _mm_movelh_ps(b.lo[0], b.lo[2]));
    store_row_half<kStore>(p + 4, _mm_movelh_ps(b.lo[1], b.lo[3]));
    store_row_half<kStore>(p + row, _mm_movelh_ps(b.hi[0], b.hi[2]));
    store_row_half<kStore>(p + row + 4, _mm_movelh_ps(b.hi[1], b.hi[3]));
    store_row_half<kStore>(p + 2 * row, _mm_movehl_ps(b.lo[2], b.lo[0]));
    store_row_half<kStore>(p + 2 * row + 4, _mm_movehl_ps(b.lo[3], b.lo[1]));
    store_row_half<kStore>(p + 3 * row, _mm_movehl_ps(b.hi[2], b.hi[0]));
    store_row_half<kStore>(p + 3 * row + 4, _mm_movehl_ps(b.hi[3], b.hi[1]));
}

template <bool kAligned>
void bitrev_blocks_inplace(ComplexFloat* data, size_t n, const int32_t* table) {
    constexpr RowStore kStore = kAligned ? RowStore::aligned : RowStore::unaligned;
    const size_t quarter = n / 4;
    // From the last block down; a pair is exchanged when the walk reaches
    // its lower block, both blocks read before either is written.
    for (size_t i = n / 16; i-- > 0;) {
        const size_t partner = static_cast<size_t>(table[i]) / 2;
        if (partner < 4 * i) continue;
        const BitrevBlock here = load_bitrev_block<kAligned>(data + 4 * i, quarter);
        if (partner == 4 * i) {
            store_bitrev_transposed<kStore>(data + 4 * i, quarter, here);
        } else {
            const BitrevBlock there = load_bitrev_block<kAligned>(data + partner, quarter);
            store_bitrev_transposed<kStore>(data + partner, quarter, here);
            store_bitrev_transposed<kStore>(data + 4 * i, quarter, there);
        }
    }
}

// Larger arrays gather their reads through the table and write each quarter
// sequentially upward; smaller ones read sequentially downward and scatter
// the writes. Either writes every element once, so the results agree.
// The four rows of the next gathered block, while this one moves.
inline void prefetch_bitrev_block(const ComplexFloat* start, size_t quarter) {
    for (int q = 0; q < 4; ++q) _mm_prefetch(reinterpret_cast<const char*>(start + quarter * q), _MM_HINT_T0);
}

template <bool kAligned>
void bitrev_blocks_copy(const ComplexFloat* src, ComplexFloat* dst, size_t n, const int32_t* table) {
    constexpr RowStore kStore = kAligned ? RowStore::aligned : RowStore::singles;
    const size_t quarter = n / 4;
    if (n > static_cast<size_t>(kTuning.BITREV_SCATTER_MAX_POINTS)) {
        // The table's closing entry lets the last step look ahead too.
        for (size_t j = 0; j < n / 16; ++j) {
            const size_t from = static_cast<size_t>(table[j]) / 2;
            prefetch_bitrev_block(src + static_cast<size_t>(table[j + 1]) / 2, quarter);
            store_bitrev_transposed<kStore>(dst + 4 * j, quarter, load_bitrev_block<kAligned>(src + from, quarter));
        }
    } else {
        for (size_t i = n / 16; i-- > 0;) {
            const size_t to = static_cast<size_t>(table[i]) / 2;
            store_bitrev_transposed<kStore>(dst + to, quarter, load_bitrev_block<kAligned>(src + 4 * i, quarter));
        }
    }
}

inline void move_point(ComplexFloat* to, const ComplexFloat* from) { std::memcpy(to, from, sizeof *to); }

}  // namespace

void bitrev_complex_inplace(ComplexFloat* data, int n, const int32_t* table) {
    if (n == 8) {
        ComplexFloat t;
        move_point(&t, data + 1);
        move_point(data + 1, data + 4);
        move_point(data + 4, &t);
        move_point(&t, data + 3);
        move_point(data + 3, data + 6);
        move_point(data + 6, &t);
        return;
    }
    if (aligned16(data))
        bitrev_blocks_inplace<true>(data, static_cast<size_t>(n), table);
    else
        bitrev_blocks_inplace<false>(data, static_cast<size_t>(n), table);
}

void bitrev_complex_copy(const ComplexFloat* src, ComplexFloat* dst, int n, const int32_t* table) {
    if (n == 8) {
        // (s0, s4, s2, s6, s1, s5, s3, s7)
        const float* s = reinterpret_cast<const float*>(src);
        float* d = reinterpret_cast<float*>(dst);
        const __m128 s01 = _mm_loadu_ps(s), s23 = _mm_loadu_ps(s + 4);
        const __m128 s45 = _mm_loadu_ps(s + 8), s67 = _mm_loadu_ps(s + 12);
        store_point(d, s01);
        store_point(d + 2, s45);
        store_point(d + 4, s23);
        store_point(d + 6, s67);
        store_point(d + 8, _mm_movehl_ps(s01, s01));
        store_point(d + 10, _mm_movehl_ps(s45, s45));
        store_point(d + 12, _mm_movehl_ps(s23, s23));
        store_point(d + 14, _mm_movehl_ps(s67, s67));
        return;
    }
    if (aligned16(src) && aligned16(dst))
        bitrev_blocks_copy<true>(src, dst, static_cast<size_t>(n), table);
    else
        bitrev_blocks_copy<false>(src, dst, static_cast<size_t>(n), table);
}
