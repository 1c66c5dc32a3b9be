// The generic path's permutations, radix passes and the medium route over
// them (orders 6 to 10), with the tables of the generic path's records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "fft/dft_check.h"
#include "fft/bitrev/bitrev.h"
#include "fft/radix/radix_passes.h"
#include "fft/record/record.h"
#include "fft/record/tables.h"
#include "support/bits.h"

namespace zel32 {
namespace {

using test::ComplexVector;
using test::PlacedComplex;
using test::random_complex;

// Inclusive bounds of the loop in for_each_medium_order, so the route tests run on 64 to 1024
// points.
constexpr int kMediumMin = 6;
constexpr int kMediumMax = 10;

// Mirrors the low `bits` bits of x and drops the rest: reversed(3, 4) moves bits 0 and 1 to 3 and
// 2 and gives 12. With bits 0 the result is 0, which is right for the single element of order 0.
// It uses no table, so it checks the table builder and the permutations independently.
uint32_t reversed(uint32_t x, int bits) {
    uint32_t r = 0;
    for (int i = 0; i < bits; ++i) r |= ((x >> i) & 1u) << (bits - 1 - i);
    return r;
}

// Arbitrary bit patterns, signalling NaNs among them: the permutations
// move words, they never read floats.
ComplexVector random_patterns(int n, uint32_t seed) {
    std::mt19937 gen(seed);
    ComplexVector x(static_cast<size_t>(n));
    for (size_t i = 0; i < x.size(); ++i) {
        // Every fifth real part has all exponent bits set, the quiet bit clear and a nonzero
        // mantissa, which makes it a signalling NaN; i = 5 gives 0x7F800006. A copy through an x87
        // float load and store would set the quiet bit and so show up as a changed word.
        x[i].re = test::float_of(i % 5 == 0 ? 0x7F800001u + uint32_t(i) : uint32_t(gen()));
        x[i].im = test::float_of(uint32_t(gen()));
    }
    return x;
}

std::vector<int32_t> pair_list(int order) {
    // 2^(order - 2) zeroed entries, or one for orders below 2; the resize then adds 16 entries of
    // -1 without touching the first ones. Order 5 gives 8 zeros and 16 times -1 before the builder
    // runs.
    std::vector<int32_t> table(size_t(1) << (order < 2 ? 0 : order - 2), 0);
    table.resize(table.size() + 16, -1);  // room for the builder's terminators, and a poison tail
    build_bitrev_pairs(order, table.data());
    return table;
}

// The twiddle triples of an order, read from the fixed sine table up to
// order 10 and from a sine table of their own order above.
std::vector<float> triples(int order) {
    // Declared outside the branch because table may point into it until the triples are built; the
    // returned vector holds floats only and does not depend on it.
    std::vector<float> sine;
    const float* table = FFT_SINE_TABLE_1024;
    int sine_order = FFT_SINE_TABLE_1024_ORDER;
    if (order > FFT_SINE_TABLE_1024_ORDER) {
        // N/4 + 1 floats and 16 to spare: 1041 of them for order 12.
        sine.resize((size_t(1) << order) / 4 + 1 + 16);
        build_sine_table(order, sine.data());
        table = sine.data();
        sine_order = order;
    }
    // Six floats for each of N/4 + 1 triples and 16 to spare, so 118 floats for order 6.
    std::vector<float> out(6 * ((size_t(1) << order) / 4 + 1) + 16);
    build_twiddle_triples(order, table, sine_order, out.data());
    return out;
}

// sqrt(sum |got - want|^2 / sum |want|^2).
double relative_l2_error(const ComplexVector& got, const std::vector<ComplexDouble>& want, double scale = 1.0) {
    double err = 0, norm = 0;
    for (size_t k = 0; k < got.size(); ++k) {
        const double dr = double(got[k].re) - want[k].re * scale, di = double(got[k].im) - want[k].im * scale;
        err += dr * dr + di * di;
        norm += (want[k].re * want[k].re + want[k].im * want[k].im) * scale * scale;
    }
    return std::sqrt(err / norm);
}

// The bound the medium route keeps: log2(N) single-precision roundings.
double l2_bound(int order) { return order * std::ldexp(1.0, -24); }

TEST(GenericBitrev, MovesEveryElementToItsReversedIndex) {
    for (int order = 0; order <= 12; ++order) {
        SCOPED_TRACE("order " + std::to_string(order));
        const int n = 1 << order;
        const ComplexVector x = random_patterns(n, 17 + uint32_t(order));
        const std::vector<int32_t> table = pair_list(order);
        // Below 4 points (in place) and 8 points (copy) the table is not read.
        const int32_t* inplace_table = n < 4 ? nullptr : table.data();
        // Passing null instead of the built table turns a stray read at these sizes into a crash
        // rather than a quiet pass.
        const int32_t* copy_table = n < 8 ? nullptr : table.data();

        PlacedComplex data(x, 8);
        generic::bitrev_complex_inplace(data.get(), n, inplace_table);
        PlacedComplex src(x, 4), dst(size_t(n), 12);
        generic::bitrev_complex_copy(src.get(), dst.get(), n, copy_table);
        const ComplexVector in_place = data.values(), copied = dst.values();
        for (int i = 0; i < n; ++i) {
            const size_t r = reversed(uint32_t(i), order);
            // The comparison is on bits, since a NaN never equals itself as a float. ASSERT stops
            // at the first misplaced element instead of reporting thousands.
            ASSERT_TRUE(test::identical(in_place[r], x[size_t(i)])) << "in place, element " << i;
            ASSERT_TRUE(test::identical(copied[r], x[size_t(i)])) << "copy, element " << i;
        }
        EXPECT_TRUE(data.margins_intact());
        EXPECT_TRUE(dst.margins_intact());
        EXPECT_TRUE(src.margins_intact());
        EXPECT_EQ(std::memcmp(src.values().data(), x.data(), x.size() * sizeof(ComplexFloat)), 0);
        // A second permutation in place restores the data.
        generic::bitrev_complex_inplace(data.get(), n, inplace_table);
        // Reversing the bits of an index twice gives the index back, so the same call undoes
        // itself.
        EXPECT_EQ(std::memcmp(data.values().data(), x.data(), x.size() * sizeof(ComplexFloat)), 0);
    }
}

// The passes alone, bit-reversed input to natural-order output, over every
// size they take.
TEST(GenericRadixPasses, MatchTheDoubleDftFromFourTo4096Points) {
    // Order 2, four points, is the smallest size here; the route tests begin only at order 6, so
    // the small sizes are covered by this loop alone.
    for (int order = 2; order <= 12; ++order) {
        SCOPED_TRACE("order " + std::to_string(order));
        const int n = 1 << order;
        const std::vector<int32_t> bitrev = pair_list(order);
        const std::vector<float> twiddles = triples(order);
        const ComplexVector x = random_complex(n, 99 + uint32_t(order));
        for (bool inverse : {false, true}) {
            PlacedComplex data(x, 0);
            // The passes expect their input already permuted, so this must come first. Both
            // directions share one pair table and one set of twiddles; only the pass routine
            // differs.
            generic::bitrev_complex_inplace(data.get(), n, bitrev.data());
            if (inverse) generic::fft_radix_passes_inverse(data.get(), n, twiddles.data());
            else generic::fft_radix_passes_forward(data.get(), n, twiddles.data());
            EXPECT_LT(relative_l2_error(data.values(), test::dft_double(x, inverse)), l2_bound(order))
                << (inverse ? "inverse" : "forward");
            EXPECT_TRUE(data.margins_intact());
        }
    }
}

// A generic record of one order and flag, in a block the test owns.
class Record {
public:
    // The zero init_bytes checked here is what allows the null scratch pointer below, and the zero
    // work_bytes is why route needs no work buffer.
    Record(int order, int32_t flag) {
        int32_t spec_bytes = 0, init_bytes = 0, work_bytes = 0;
        EXPECT_EQ(generic::fft_spec_sizes(order, flag, HINT_NONE, &spec_bytes, &init_bytes, &work_bytes), STATUS_OK);
        EXPECT_EQ(init_bytes, 0);
        EXPECT_EQ(work_bytes, 0);
        block_.assign(size_t(spec_bytes), 0);
        EXPECT_EQ(generic::fft_spec_init(&spec_, order, flag, HINT_NONE, block_.data(), nullptr), STATUS_OK);
    }
    const FftSpec& operator*() const { return *spec_; }
    const FftSpec* operator->() const { return spec_; }

private:
    // Owns the memory that spec_ points into, so the record is valid only while this object lives,
    // and a copied Record would still point into the block of the original.
    std::vector<unsigned char> block_;
    FftSpec* spec_ = nullptr;
};

// Takes only the order and the two tables from the record, none of its scaling fields, so both
// directions are unscaled. src and dst may be the same buffer.
void route(const FftSpec& spec, bool inverse, const ComplexFloat* src, ComplexFloat* dst) {
    const int n = 1 << spec.order;
    if (inverse) generic::fft_bitrev_radix_inverse(src, dst, n, spec.bitrev_table, spec.twiddles);
    else generic::fft_bitrev_radix_forward(src, dst, n, spec.bitrev_table, spec.twiddles);
}

// The baseline call: separate source and destination, both at offset 0. The placement test
// compares its other layouts with this result bit for bit.
ComplexVector transform(const FftSpec& spec, bool inverse, const ComplexVector& x) {
    PlacedComplex src(x, 0), dst(x.size(), 0);
    route(spec, inverse, src.get(), dst.get());
    return dst.values();
}

// Calls body(spec, inverse) ten times, for five orders in two directions. One record serves both
// directions of an order and is destroyed after them, so body must not keep the reference.
template <typename Body>
void for_each_medium_order(Body body) {
    for (int order = kMediumMin; order <= kMediumMax; ++order) {
        SCOPED_TRACE("order " + std::to_string(order));
        const Record spec(order, SCALE_NONE);
        for (bool inverse : {false, true}) {
            SCOPED_TRACE(inverse ? "inverse" : "forward");
            body(*spec, inverse);
        }
    }
}

TEST(GenericMediumRoute, MatchesTheDoubleDft) {
    for_each_medium_order([](const FftSpec& spec, bool inverse) {
        // The third seed makes its input with 1e5f in place of 1.0f. The error is relative, so the
        // same bound holds for it.
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            const ComplexVector x =
                random_complex(1 << spec.order, seed * 1000 + uint32_t(spec.order), seed == 3 ? 1e5f : 1.0f);
            EXPECT_LT(relative_l2_error(transform(spec, inverse, x), test::dft_double(x, inverse)),
                      l2_bound(spec.order));
        }
    });
}

// In place, and from any float-aligned placement, the route gives the bits
// of the aligned out-of-place call; out of place src keeps its contents.
TEST(GenericMediumRoute, InPlaceAndPlacementsGiveTheSameBits) {
    for_each_medium_order([](const FftSpec& spec, bool inverse) {
        const int n = 1 << spec.order;
        const ComplexVector x = random_complex(n, 7 + uint32_t(spec.order));
        const ComplexVector want = transform(spec, inverse, x);
        for (size_t offset : {0, 4, 8, 12}) {
            PlacedComplex data(x, offset);
            route(spec, inverse, data.get(), data.get());
            ZEL32_EXPECT_SAME_BITS(data.values(), want);
            EXPECT_TRUE(data.margins_intact());
            // As offset goes 0, 4, 8, 12 the destination goes 28, 20, 12, 4: still multiples of 4,
            // but never of 16, and mostly aligned differently from the source.
            PlacedComplex src(x, offset), dst(size_t(n), 28 - 2 * offset);
            route(spec, inverse, src.get(), dst.get());
            ZEL32_EXPECT_SAME_BITS(dst.values(), want);
            EXPECT_EQ(std::memcmp(src.values().data(), x.data(), x.size() * sizeof(ComplexFloat)), 0);
            EXPECT_TRUE(src.margins_intact());
            EXPECT_TRUE(dst.margins_intact());
        }
    });
}

// sum |X|^2 = N sum |x|^2.
TEST(GenericMediumRoute, KeepsParseval) {
    for_each_medium_order([](const FftSpec& spec, bool inverse) {
        const int n = 1 << spec.order;
        const ComplexVector x = random_complex(n, 5 + uint32_t(spec.order));
        double energy_in = 0, energy_out = 0;
        // Widening the first factor makes each product a double one, which holds the square of a
        // float exactly.
        for (const ComplexFloat& v : x) energy_in += double(v.re) * v.re + double(v.im) * v.im;
        for (const ComplexFloat& v : transform(spec, inverse, x))
            energy_out += double(v.re) * v.re + double(v.im) * v.im;
        // Energy is a squared norm, so a relative error e in the output changes it by about 2e;
        // hence twice the bound.
        EXPECT_NEAR(energy_out / (n * energy_in), 1.0, 2 * l2_bound(spec.order));
    });
}

// A unit at 0 gives ones exactly; a unit at m gives the powers of
// exp(-+j 2 pi m / N); a circular shift by s multiplies X[k] by
// exp(-+j 2 pi s k / N).
TEST(GenericMediumRoute, ImpulsesAndShifts) {
    for_each_medium_order([](const FftSpec& spec, bool inverse) {
        const int n = 1 << spec.order;
        // The sign of the exponent: -1 for the forward transform, +1 for the inverse.
        const double sign = inverse ? 1.0 : -1.0, two_pi = 6.283185307179586476925;
        ComplexVector unit(size_t(n), ComplexFloat{0, 0});
        unit[0] = {1, 0};
        for (const ComplexFloat& v : transform(spec, inverse, unit)) {
            EXPECT_EQ(v.re, 1.0f);
            // EXPECT_EQ compares with ==, so an imaginary part of -0 passes as well.
            EXPECT_EQ(v.im, 0.0f);
        }
        for (int m : {1, 3, n / 2 - 1, n - 1}) {
            ComplexVector x(size_t(n), ComplexFloat{0, 0});
            x[size_t(m)] = {1, 0};
            const ComplexVector got = transform(spec, inverse, x);
            for (int k = 0; k < n; ++k) {
                // Reducing the product modulo n in integers keeps the angle within one turn and
                // avoids rounding a large one. For n = 64, m = 31, k = 3 the product 93 becomes
                // 29, an angle of 29/64 of a turn.
                const double angle = two_pi * double((int64_t(m) * k) % n) / n;
                // An absolute bound for each point, order * 2^-23, twice l2_bound; every expected
                // value has magnitude 1, so it is a relative bound too.
                EXPECT_NEAR(got[size_t(k)].re, std::cos(angle), std::ldexp(spec.order, -23)) << m << " " << k;
                EXPECT_NEAR(got[size_t(k)].im, sign * std::sin(angle), std::ldexp(spec.order, -23)) << m << " " << k;
            }
        }
        const ComplexVector x = random_complex(n, 77 + uint32_t(spec.order));
        const ComplexVector plain = transform(spec, inverse, x);
        for (int s : {1, 5, n / 4}) {
            ComplexVector shifted(static_cast<size_t>(n));
            // Moves each element s places later and wraps at the end: with n = 64 and s = 5, x[60]
            // lands at index 1.
            for (int i = 0; i < n; ++i) shifted[size_t((i + s) % n)] = x[size_t(i)];
            const ComplexVector got = transform(spec, inverse, shifted);
            std::vector<ComplexDouble> want(static_cast<size_t>(n));
            for (int k = 0; k < n; ++k) {
                const double angle = two_pi * double((int64_t(s) * k) % n) / n;
                const double c = std::cos(angle), si = sign * std::sin(angle);
                const ComplexFloat& v = plain[size_t(k)];
                // The complex product of plain[k] and c + j si, formed in double so that it adds
                // almost no error of its own.
                want[size_t(k)] = {v.re * c - v.im * si, v.re * si + v.im * c};
            }
            // Both sides come from the route and each carries its own rounding error, so the bound
            // is doubled.
            EXPECT_LT(relative_l2_error(got, want), 2 * l2_bound(spec.order)) << "shift " << s;
        }
    });
}

}  // namespace
}  // namespace zel32
