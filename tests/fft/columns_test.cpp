// The building blocks of the large transforms on every SIMD path, called
// directly: strided gather and scatter (interleaved and split complex), the
// span passes over a gathered block, checked bit for bit against a scalar
// model written from the butterfly formulas, and the tile bit reversal over
// a pair list, checked against index reversal.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "dft_check.h"
#include "fft/bitrev/bitrev.h"
#include "fft/large/columns.h"
#include "fft/record/tables.h"
#include "support/bits.h"
#include "support/paths.h"
#include "support/random.h"

namespace zel32 {
namespace {

using test::random_floats;

struct ColumnRoutines {
    void (*gather)(const float*, float*, int, int, int);
    void (*scatter)(float*, const float*, int, int, int, int);
    void (*radix4[2])(const float*, float*, int, int, const float*);
    void (*radix2[2])(const float*, float*, int, int, const float*);
    void (*tile)(ComplexFloat*, int, const int32_t*);
    void (*gather_split)(const float*, const float*, float*, int, int, int);
    void (*scatter_split)(float*, float*, const float*, int, int, int);
};

#define ZEL32_COLUMN_ROUTINES_OF(path)                                                                        \
    ColumnRoutines {                                                                                          \
        path::gather_strided_rows, path::scatter_strided_rows,                                                \
            {path::fft_span_radix4_forward, path::fft_span_radix4_inverse},                                   \
            {path::fft_span_radix2_forward, path::fft_span_radix2_inverse}, path::bitrev_tile_inplace,        \
            path::gather_split_strided_rows, path::scatter_split_strided_rows                                 \
    }

const ColumnRoutines kRoutines[kPathCount] = {
    {},
    ZEL32_COLUMN_ROUTINES_OF(sse2),
    ZEL32_COLUMN_ROUTINES_OF(sse3),
    ZEL32_COLUMN_ROUTINES_OF(ssse3),
    ZEL32_COLUMN_ROUTINES_OF(sse41),
    ZEL32_COLUMN_ROUTINES_OF(avx),
};

// Floats at a chosen byte offset from a 64-byte boundary inside a canary
// margin of NaN patterns that no routine writes.
constexpr uint32_t kCanaryBits = 0x7FC0DEADu;

class PlacedFloats {
public:
    PlacedFloats(size_t count, size_t offset_bytes) : storage_(count + 64, test::float_of(kCanaryBits)) {
        const uintptr_t base = reinterpret_cast<uintptr_t>(storage_.data() + 16);
        at_ = reinterpret_cast<float*>(base + (64 - base % 64) % 64 + offset_bytes);
        count_ = count;
    }
    float* get() { return at_; }
    float& operator[](size_t i) { return at_[i]; }
    size_t count() const { return count_; }
    bool margins_intact() const {
        for (const float* p = storage_.data(); p < storage_.data() + storage_.size(); ++p)
            if ((p < at_ || p >= at_ + count_) && test::bits_of(*p) != kCanaryBits) return false;
        return true;
    }

private:
    std::vector<float> storage_;
    float* at_;
    size_t count_;
};

// Random bit patterns, NaNs and denormals included: moves must keep them.
std::vector<float> random_patterns(size_t n, uint32_t seed) {
    std::mt19937 gen(seed);
    std::vector<float> v(n);
    for (float& x : v) x = test::float_of(uint32_t(gen()));
    return v;
}

bool same_float_bits(const float* a, const float* b, size_t n) {
    for (size_t i = 0; i < n; ++i)
        if (test::bits_of(a[i]) != test::bits_of(b[i])) return false;
    return true;
}

std::string placement(size_t offset) { return "offset " + std::to_string(offset); }

// Rows of a strided array land one after the other in the block, and a
// plain scatter puts them back exactly where they came from, touching
// nothing between the rows; both at every alignment of the strided side.
TEST(Columns, GatherAndPlainScatterMoveRowsExactly) {
    test::for_each_simd_path([](int path) {
        const ColumnRoutines& k = kRoutines[path];
        struct Case {
            int rows, cols, stride;
        };
        for (const Case c : {Case{1, 8, 8}, Case{3, 8, 24}, Case{5, 24, 40}, Case{64, 64, 192}}) {
            for (size_t offset : {size_t(0), size_t(8), size_t(4)}) {
                SCOPED_TRACE(placement(offset) + " rows " + std::to_string(c.rows) + " cols " + std::to_string(c.cols));
                const size_t span = 2 * size_t(c.stride) * size_t(c.rows - 1) + 2 * size_t(c.cols);
                const std::vector<float> values = random_patterns(span, uint32_t(c.rows + path));
                PlacedFloats strided(span, offset);
                std::memcpy(strided.get(), values.data(), span * sizeof(float));
                PlacedFloats block(2 * size_t(c.rows) * size_t(c.cols), 0);
                k.gather(strided.get(), block.get(), c.stride, c.rows, c.cols);
                for (int r = 0; r < c.rows; ++r)
                    EXPECT_TRUE(same_float_bits(block.get() + 2 * size_t(r) * c.cols,
                                                values.data() + 2 * size_t(r) * c.stride, 2 * size_t(c.cols)))
                        << "row " << r;
                EXPECT_TRUE(same_float_bits(strided.get(), values.data(), span));
                EXPECT_TRUE(block.margins_intact());

                // Back into an array that holds canaries everywhere: the rows
                // reappear, the gaps between them stay canaries.
                PlacedFloats back(span, offset);
                for (int mode : {kScatterPlain, 2, -1}) {
                    for (size_t i = 0; i < span; ++i) back[i] = test::float_of(kCanaryBits);
                    k.scatter(back.get(), block.get(), c.stride, c.rows, c.cols, mode);
                    for (size_t i = 0; i < span; ++i) {
                        const bool in_row = (i % (2 * size_t(c.stride))) < 2 * size_t(c.cols);
                        const uint32_t want = in_row ? test::bits_of(values[i]) : kCanaryBits;
                        if (test::bits_of(back[i]) != want) {
                            ADD_FAILURE() << "mode " << mode << " float " << i;
                            break;
                        }
                    }
                    EXPECT_TRUE(back.margins_intact());
                }
            }
        }
    });
}

// Mode 1 writes each 64-byte step of blocked groups (r0..r3, i0..i3, r4..r7,
// i4..i7) as interleaved points; a destination 8 or 4 bytes past a 16-byte
// boundary gets the same values.
TEST(Columns, InterleavingScatterTurnsBlockedGroupsIntoPoints) {
    test::for_each_simd_path([](int path) {
        const ColumnRoutines& k = kRoutines[path];
        const int rows = 3, cols = 16, stride = 24;
        PlacedFloats block(2 * rows * cols, 0);
        for (size_t i = 0; i < block.count(); ++i) block[i] = float(i + 1);
        for (size_t offset : {size_t(0), size_t(8), size_t(4)}) {
            SCOPED_TRACE(placement(offset));
            const size_t span = 2 * size_t(stride) * (rows - 1) + 2 * cols;
            PlacedFloats out(span, offset);
            for (size_t i = 0; i < span; ++i) out[i] = test::float_of(kCanaryBits);
            k.scatter(out.get(), block.get(), stride, rows, cols, kScatterInterleave);
            for (int r = 0; r < rows; ++r) {
                for (int p = 0; p < cols; ++p) {
                    // Point p of the row: group p / 4, lane p % 4.
                    const float* group = block.get() + 2 * size_t(r) * cols + 8 * size_t(p / 4);
                    const float* got = out.get() + 2 * size_t(r) * stride + 2 * size_t(p);
                    EXPECT_EQ(got[0], group[p % 4]) << "row " << r << " point " << p;
                    EXPECT_EQ(got[1], group[4 + p % 4]) << "row " << r << " point " << p;
                }
            }
            // The first step of the example: (1, 5, 2, 6, 3, 7, 4, 8).
            const float first[8] = {1, 5, 2, 6, 3, 7, 4, 8};
            EXPECT_TRUE(same_float_bits(out.get(), first, 8));
            for (size_t i = 0; i < span; ++i) {
                if ((i % (2 * size_t(stride))) >= 2 * size_t(cols)) {
                    EXPECT_EQ(test::bits_of(out[i]), kCanaryBits) << i;
                }
            }
            EXPECT_TRUE(out.margins_intact());
        }
    });
}

// The split forms: each 64-byte step of the block holds re[c..c+3],
// im[c..c+3], re[c+4..c+7], im[c+4..c+7]; the scatter puts them back, at
// every alignment of the two arrays.
TEST(Columns, SplitGatherAndScatterPairTheArrays) {
    test::for_each_simd_path([](int path) {
        const ColumnRoutines& k = kRoutines[path];
        const int rows = 4, cols = 16, stride = 40;
        const size_t span = size_t(stride) * (rows - 1) + cols;
        const std::vector<float> re_values = random_patterns(span, 7), im_values = random_patterns(span, 8);
        for (size_t re_offset : {size_t(0), size_t(4), size_t(8)}) {
            for (size_t im_offset : {size_t(0), size_t(12)}) {
                SCOPED_TRACE(placement(re_offset) + " / " + placement(im_offset));
                PlacedFloats re(span, re_offset), im(span, im_offset);
                std::memcpy(re.get(), re_values.data(), span * sizeof(float));
                std::memcpy(im.get(), im_values.data(), span * sizeof(float));
                PlacedFloats block(2 * size_t(rows) * cols, 0);
                k.gather_split(re.get(), im.get(), block.get(), stride, rows, cols);
                for (int r = 0; r < rows; ++r) {
                    for (int c = 0; c < cols; ++c) {
                        const float* step = block.get() + 2 * size_t(r) * cols + 16 * size_t(c / 8);
                        const size_t lane = size_t(c % 8 < 4 ? c % 8 : 8 + c % 8 - 4);
                        EXPECT_EQ(test::bits_of(step[lane]), test::bits_of(re_values[size_t(r) * stride + c]));
                        EXPECT_EQ(test::bits_of(step[lane + 4]), test::bits_of(im_values[size_t(r) * stride + c]));
                    }
                }
                PlacedFloats re_back(span, re_offset), im_back(span, im_offset);
                for (size_t i = 0; i < span; ++i) re_back[i] = im_back[i] = test::float_of(kCanaryBits);
                k.scatter_split(re_back.get(), im_back.get(), block.get(), stride, rows, cols);
                for (size_t i = 0; i < span; ++i) {
                    const bool in_row = i % size_t(stride) < size_t(cols);
                    EXPECT_EQ(test::bits_of(re_back[i]), in_row ? test::bits_of(re_values[i]) : kCanaryBits) << i;
                    EXPECT_EQ(test::bits_of(im_back[i]), in_row ? test::bits_of(im_values[i]) : kCanaryBits) << i;
                }
                EXPECT_TRUE(block.margins_intact() && re_back.margins_intact() && im_back.margins_intact());
            }
        }
    });
}

// --- Span passes against a scalar model of the butterfly formulas, one
// point at a time. Point p of a blocked array: group p / 4, lane p % 4.

struct Point {
    float re, im;
};

Point get_point(const std::vector<float>& v, size_t p) { return {v[8 * (p / 4) + p % 4], v[8 * (p / 4) + 4 + p % 4]}; }
void put_point(std::vector<float>& v, size_t p, Point x) {
    v[8 * (p / 4) + p % 4] = x.re;
    v[8 * (p / 4) + 4 + p % 4] = x.im;
}

Point times(Point w, Point x, bool inverse) {
    if (inverse) return {w.re * x.re + w.im * x.im, w.re * x.im - w.im * x.re};
    return {w.re * x.re - w.im * x.im, w.re * x.im + w.im * x.re};
}

// Twiddle `which` (0: w^k, 1: w^2k, 2: w^3k) of position u.
Point twiddle_of(const std::vector<float>& tw, size_t u, int which, size_t per_step) {
    const size_t at = per_step * (u / 4) + 8 * size_t(which) + u % 4;
    return {tw[at], tw[at + 4]};
}

std::vector<float> model_radix4(std::vector<float> v, size_t a, size_t f, const std::vector<float>& tw, bool inverse) {
    for (size_t g = 0; g < f; ++g) {
        const size_t b = 4 * a * g;
        for (size_t u = 0; u < a; ++u) {
            const Point x0 = get_point(v, b + u), x1 = get_point(v, b + a + u), x2 = get_point(v, b + 2 * a + u),
                        x3 = get_point(v, b + 3 * a + u);
            const Point p2 = times(twiddle_of(tw, u, 0, 24), x2, inverse);
            const Point p1 = times(twiddle_of(tw, u, 1, 24), x1, inverse);
            const Point p3 = times(twiddle_of(tw, u, 2, 24), x3, inverse);
            const Point sa = {x0.re + p1.re, x0.im + p1.im}, da = {x0.re - p1.re, x0.im - p1.im};
            const Point sb = {p2.re + p3.re, p2.im + p3.im}, db = {p2.re - p3.re, p2.im - p3.im};
            const Point minus_j = {da.re + db.im, da.im - db.re}, plus_j = {da.re - db.im, da.im + db.re};
            put_point(v, b + u, {sa.re + sb.re, sa.im + sb.im});
            put_point(v, b + 2 * a + u, {sa.re - sb.re, sa.im - sb.im});
            put_point(v, b + a + u, inverse ? plus_j : minus_j);
            put_point(v, b + 3 * a + u, inverse ? minus_j : plus_j);
        }
    }
    return v;
}

std::vector<float> model_radix2(std::vector<float> v, size_t a, size_t f, const std::vector<float>& tw, bool inverse) {
    for (size_t g = 0; g < f; ++g) {
        const size_t b = 2 * a * g;
        for (size_t u = 0; u < a; ++u) {
            const Point x = get_point(v, b + u);
            const Point t = times(twiddle_of(tw, u, 0, 8), get_point(v, b + a + u), inverse);
            put_point(v, b + u, {x.re + t.re, x.im + t.im});
            put_point(v, b + a + u, {x.re - t.re, x.im - t.im});
        }
    }
    return v;
}

// Both passes, both directions, into another block and in place: the
// model's bits, with twiddles that are not of unit size (the formulas hold
// for any operands) and the same twiddles for every group.
TEST(Columns, SpanPassesGiveTheModelsBits) {
    test::for_each_simd_path([](int path) {
        const ColumnRoutines& k = kRoutines[path];
        struct Case {
            int radix, a, f;
        };
        for (const Case c : {Case{4, 4, 1}, Case{4, 8, 4}, Case{4, 64, 2}, Case{4, 256, 1}, Case{2, 4, 1},
                             Case{2, 16, 3}, Case{2, 128, 1}}) {
            const size_t points = size_t(c.radix) * size_t(c.a) * size_t(c.f);
            const std::vector<float> in = random_floats(2 * points, uint32_t(c.a * 7 + c.f + path));
            const std::vector<float> tw = random_floats(size_t(c.radix == 4 ? 6 : 2) * size_t(c.a), uint32_t(c.a + 99));
            for (int inverse = 0; inverse < 2; ++inverse) {
                SCOPED_TRACE("radix " + std::to_string(c.radix) + " a " + std::to_string(c.a) + " f " +
                             std::to_string(c.f) + (inverse ? " inverse" : " forward"));
                const std::vector<float> want = c.radix == 4 ? model_radix4(in, size_t(c.a), size_t(c.f), tw, inverse)
                                                             : model_radix2(in, size_t(c.a), size_t(c.f), tw, inverse);
                auto pass = c.radix == 4 ? k.radix4[inverse] : k.radix2[inverse];
                PlacedFloats src(in.size(), 0), dst(in.size(), 0), twiddles(tw.size(), 0);
                std::memcpy(src.get(), in.data(), in.size() * sizeof(float));
                std::memcpy(twiddles.get(), tw.data(), tw.size() * sizeof(float));
                pass(src.get(), dst.get(), c.a, c.f, twiddles.get());
                EXPECT_TRUE(same_float_bits(dst.get(), want.data(), want.size()));
                EXPECT_TRUE(same_float_bits(src.get(), in.data(), in.size()));
                pass(src.get(), src.get(), c.a, c.f, twiddles.get());
                EXPECT_TRUE(same_float_bits(src.get(), want.data(), want.size()));
                EXPECT_TRUE(src.margins_intact() && dst.margins_intact());
            }
        }
    });
}

// With a = 4, f = 1 and every twiddle 1 + 0j, the quarters x0..x3 become
// the 4-point transform of (x0, x2, x1, x3) in each lane; the inverse gives
// the inverse transform.
TEST(Columns, UnitTwiddlesMakeTheRadix4PassAFourPointTransform) {
    test::for_each_simd_path([](int path) {
        const ColumnRoutines& k = kRoutines[path];
        std::vector<float> tw(24, 0.0f);
        for (int which = 0; which < 3; ++which)
            for (int lane = 0; lane < 4; ++lane) tw[size_t(8 * which + lane)] = 1.0f;
        const std::vector<float> in = random_floats(32, uint32_t(path));
        PlacedFloats block(32, 0), twiddles(24, 0);
        std::memcpy(twiddles.get(), tw.data(), tw.size() * sizeof(float));
        for (int inverse = 0; inverse < 2; ++inverse) {
            std::memcpy(block.get(), in.data(), in.size() * sizeof(float));
            k.radix4[inverse](block.get(), block.get(), 4, 1, twiddles.get());
            for (int lane = 0; lane < 4; ++lane) {
                test::ComplexVector x(4);
                const int order[4] = {0, 2, 1, 3};
                for (int q = 0; q < 4; ++q) x[size_t(q)] = {in[size_t(8 * order[q] + lane)], in[size_t(8 * order[q] + 4 + lane)]};
                const std::vector<ComplexDouble> want = test::dft_double(x, inverse != 0);
                for (int q = 0; q < 4; ++q) {
                    EXPECT_NEAR(block[size_t(8 * q + lane)], want[size_t(q)].re, 1e-6) << "lane " << lane << " q " << q;
                    EXPECT_NEAR(block[size_t(8 * q + 4 + lane)], want[size_t(q)].im, 1e-6) << "lane " << lane << " q " << q;
                }
            }
        }
    });
}

// --- The tile permutation.

size_t reversed(size_t x, int bits) {
    size_t r = 0;
    for (int i = 0; i < bits; ++i) r |= ((x >> i) & 1) << (bits - 1 - i);
    return r;
}

// N = 8 with the table (0, 4, 0): (0..7) becomes (0, 4, 2, 6, 1, 5, 3, 7).
TEST(Columns, TileBitReversalOfEightPoints) {
    test::for_each_simd_path([](int path) {
        const int32_t table[3] = {0, 4, 0};
        test::ComplexVector x(8);
        for (int i = 0; i < 8; ++i) x[size_t(i)] = {float(i), -float(i)};
        test::PlacedComplex data(x, 0);
        kRoutines[path].tile(data.get(), 8, table);
        const int want[8] = {0, 4, 2, 6, 1, 5, 3, 7};
        for (int i = 0; i < 8; ++i) EXPECT_EQ(data.values()[size_t(i)].re, float(want[i])) << i;
    });
}

// Orders 2 to 12 with the record's pair lists: element x lands at rev(x),
// bit patterns unchanged, at every alignment of the array (16-byte moves,
// 8-byte moves, 4-byte aligned elements); applied twice the array returns.
TEST(Columns, TileBitReversalReversesEveryIndex) {
    test::for_each_simd_path([](int path) {
        for (int order = 2; order <= 12; ++order) {
            const size_t n = size_t(1) << order;
            std::vector<int32_t> table(n / 4 + 1 + 8);
            build_bitrev_pairs(order, table.data());
            test::ComplexVector x(n);
            const std::vector<float> patterns = random_patterns(2 * n, uint32_t(order));
            std::memcpy(x.data(), patterns.data(), 2 * n * sizeof(float));
            for (size_t offset : {size_t(0), size_t(8), size_t(4)}) {
                SCOPED_TRACE("order " + std::to_string(order) + " " + placement(offset));
                test::PlacedComplex data(x, offset);
                kRoutines[path].tile(data.get(), int(n), table.data());
                const test::ComplexVector got = data.values();
                size_t wrong = 0;
                for (size_t i = 0; i < n; ++i)
                    if (!test::identical(got[reversed(i, order)], x[i])) ++wrong;
                EXPECT_EQ(wrong, 0u);
                kRoutines[path].tile(data.get(), int(n), table.data());
                EXPECT_EQ(test::first_difference(data.values(), x), -1);
                EXPECT_TRUE(data.margins_intact());
            }
        }
    });
}

// Below four points the permutation is the identity and reads no table.
TEST(Columns, TileBitReversalLeavesTinyArrays) {
    test::for_each_simd_path([](int path) {
        const test::ComplexVector x = {{1, 2}, {3, 4}};
        test::PlacedComplex data(x, 8);
        kRoutines[path].tile(data.get(), 2, nullptr);
        kRoutines[path].tile(data.get(), 1, nullptr);
        EXPECT_EQ(test::first_difference(data.values(), x), -1);
    });
}

}  // namespace
}  // namespace zel32
