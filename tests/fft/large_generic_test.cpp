// The generic path's large orders: the radix-2 combining passes, and the
// transforms of orders 11 to 23 through the dispatch table against a
// double-precision FFT and the identities (round trips with every scaling
// flag, Parseval, placements that must give the same bits).
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "dft_check.h"
#include "fft/large/combine.h"
#include "fft/radix/radix_passes.h"
#include "fft_reference.h"
#include "fft_support.h"
#include "support/alloc_log.h"

namespace zel32 {
namespace {

using test::ComplexVector;
using test::CreatedRecord;
using test::PlacedComplex;
using test::table;

constexpr int kPath = PATH_GENERIC;
constexpr int kFirstLarge = 11, kLastTested = 23;

// A few single-precision roundings per stage.
double error_bound(int order) { return 2.0 * order * std::ldexp(1.0, -24); }

std::vector<ComplexDouble> widened(const ComplexVector& x, double factor = 1.0) {
    std::vector<ComplexDouble> out(x.size());
    for (size_t i = 0; i < x.size(); ++i) out[i] = {double(x[i].re) * factor, double(x[i].im) * factor};
    return out;
}

double energy(const ComplexVector& x) {
    double sum = 0;
    for (const ComplexFloat& v : x) sum += double(v.re) * v.re + double(v.im) * v.im;
    return sum;
}

// x in bit-reversed order, by reversing each index bit by bit.
ComplexVector bit_reversed(const ComplexVector& x) {
    const size_t n = x.size();
    int bits = 0;
    while ((size_t(1) << bits) < n) ++bits;
    ComplexVector out(n);
    for (size_t i = 0; i < n; ++i) {
        size_t r = 0;
        for (int b = 0; b < bits; ++b) r |= ((i >> b) & 1) << (bits - 1 - b);
        out[r] = x[i];
    }
    return out;
}

// --- Combining passes -------------------------------------------------------

// The length's transform from its bit-reversed 1024-point quarters (each
// transformed by the radix passes with the record's order-10 triples) and
// the combining passes with the record's powers of w_L.
ComplexVector combined(const FftSpec* spec, const ComplexVector& x, bool inverse, int chunk) {
    const int length = int(x.size());
    ComplexVector data = bit_reversed(x);
    for (int b = 0; b < length / 1024; ++b) {
        if (inverse) generic::fft_radix_passes_inverse(data.data() + 1024 * b, 1024, spec->twiddles);
        else generic::fft_radix_passes_forward(data.data() + 1024 * b, 1024, spec->twiddles);
    }
    if (inverse) generic::fft_combine_radix2_inverse(data.data(), length, 1024, spec->combine_twiddles, chunk);
    else generic::fft_combine_radix2_forward(data.data(), length, 1024, spec->combine_twiddles, chunk);
    return data;
}

// L = 2048 (one level of span 1024) and L = 4096 (spans 1024 and 2048),
// both directions from the same table: the L-point transform of the
// untouched input. The chunk size changes the order of the butterflies,
// not their results.
TEST(FftCombine, QuartersOfBitReversedDataCombineIntoTheTransform) {
    for (int order : {11, 12}) {
        const int length = 1 << order;
        const test::HeldRecord r(kPath, order, SCALE_NONE);
        ASSERT_EQ(r.status, STATUS_OK);
        const ComplexVector x = test::random_complex(length, uint32_t(order));
        const std::vector<ComplexDouble> spectrum = test::fft_double(x, false);
        for (bool inverse : {false, true}) {
            SCOPED_TRACE(testing::Message() << "L " << length << (inverse ? " inverse" : " forward"));
            const ComplexVector got = combined(r.spec, x, inverse, 256);
            std::vector<ComplexDouble> want(static_cast<size_t>(length));
            for (int k = 0; k < length; ++k) want[size_t(k)] = spectrum[size_t(inverse ? (length - k) % length : k)];
            EXPECT_LT(test::relative_l2_error(got, want), error_bound(order));
            ZEL32_EXPECT_SAME_BITS(combined(r.spec, x, inverse, 1024), got);
        }
    }
}

TEST(FftCombine, EqualLengthAndSpanChangesNothing) {
    const test::HeldRecord r(kPath, 11, SCALE_NONE);
    ASSERT_EQ(r.status, STATUS_OK);
    const ComplexVector x = test::random_complex(1024, 5);
    ComplexVector data = x;
    generic::fft_combine_radix2_forward(data.data(), 1024, 1024, r.spec->combine_twiddles, 256);
    ZEL32_EXPECT_SAME_BITS(data, x);
    generic::fft_combine_radix2_inverse(data.data(), 1024, 1024, r.spec->combine_twiddles, 256);
    ZEL32_EXPECT_SAME_BITS(data, x);
}

// --- Transforms of orders 11 to 23 -------------------------------------------

// A caller's work buffer of the size i038 reports, 4 bytes past a multiple
// of 32 (the transform uses it from the next one).
class CallerBuffer {
public:
    explicit CallerBuffer(const FftSpec* spec) {
        int bytes = -1;
        EXPECT_EQ(table().fft_get_buffer_size[kPath](spec, &bytes), STATUS_OK);
        storage_.resize(size_t(bytes) + 64);
        const uintptr_t base = reinterpret_cast<uintptr_t>(storage_.data());
        at_ = bytes > 0 ? storage_.data() + (32 - base % 32) % 32 + 4 : nullptr;
    }
    void* get() { return at_; }

private:
    std::vector<unsigned char> storage_;
    unsigned char* at_;
};

// Unscaled, each order against the double-precision FFT, both directions
// (the inverse transform is the forward one read at -k); Parseval; the
// same bits out of place (src untouched) and in place, with and without a
// caller's buffer, from a source at 4 bytes past a boundary and into a
// destination at 8.
TEST(FftLargeGeneric, AccuracyAndPlacementsOfOrders11To23) {
    for (int order = kFirstLarge; order <= kLastTested; ++order) {
        SCOPED_TRACE(testing::Message() << "order " << order);
        const size_t n = size_t(1) << order;
        const ComplexVector x = test::random_complex(int(n), uint32_t(100 + order));
        const std::vector<ComplexDouble> spectrum = test::fft_double(x, false);
        CreatedRecord record(kPath, order, SCALE_NONE);
        ASSERT_EQ(record.status(), STATUS_OK);
        const FftSpec* spec = record.get();
        CallerBuffer buffer(spec);

        PlacedComplex src(x, 0), dst(ComplexVector(n), 0);
        ASSERT_EQ(table().fft_forward[kPath](src.get(), dst.get(), spec, buffer.get()), STATUS_OK);
        const ComplexVector forward = dst.values();
        ZEL32_EXPECT_SAME_BITS(src.values(), x);
        EXPECT_LT(test::relative_l2_error(forward, spectrum), error_bound(order));
        EXPECT_NEAR(energy(forward) / (double(n) * energy(x)), 1.0, error_bound(order));

        PlacedComplex in_place(x, 0);
        ASSERT_EQ(table().fft_forward[kPath](in_place.get(), in_place.get(), spec, nullptr), STATUS_OK);
        ZEL32_EXPECT_SAME_BITS(in_place.values(), forward);

        PlacedComplex src4(x, 4), dst8(ComplexVector(n), 8);
        ASSERT_EQ(table().fft_forward[kPath](src4.get(), dst8.get(), spec, nullptr), STATUS_OK);
        ZEL32_EXPECT_SAME_BITS(dst8.values(), forward);
        ZEL32_EXPECT_SAME_BITS(src4.values(), x);

        PlacedComplex back(x, 8);
        ASSERT_EQ(table().fft_inverse_inplace[kPath](back.get(), spec, buffer.get()), STATUS_OK);
        std::vector<ComplexDouble> want(n);
        for (size_t k = 0; k < n; ++k) want[k] = spectrum[(n - k) % n];
        EXPECT_LT(test::relative_l2_error(back.values(), want), error_bound(order));
        EXPECT_TRUE(src.margins_intact() && dst.margins_intact() && in_place.margins_intact() &&
                    src4.margins_intact() && dst8.margins_intact() && back.margins_intact());
    }
}

// Forward then inverse with every flag: the input again (N times it
// without scaling); the scaled forward result is the unscaled one times
// the factor within rounding (each innermost transform is scaled once).
TEST(FftLargeGeneric, RoundTripsWithEveryScalingFlag) {
    for (int order = kFirstLarge; order <= kLastTested; ++order) {
        const size_t n = size_t(1) << order;
        const ComplexVector x = test::random_complex(int(n), uint32_t(200 + order));
        for (int flag : test::kAllFlags) {
            SCOPED_TRACE(testing::Message() << "order " << order << " flag " << flag);
            CreatedRecord record(kPath, order, flag);
            ASSERT_EQ(record.status(), STATUS_OK);
            const FftSpec* spec = record.get();
            CallerBuffer buffer(spec);
            PlacedComplex data(x, 0);
            ASSERT_EQ(table().fft_forward[kPath](data.get(), data.get(), spec, buffer.get()), STATUS_OK);
            const double forward_gain = flag == SCALE_FORWARD_BY_N ? 1.0 / double(n)
                                        : flag == SCALE_BY_SQRT_N  ? 1.0 / std::sqrt(double(n))
                                                                   : 1.0;
            EXPECT_NEAR(energy(data.values()) / (double(n) * forward_gain * forward_gain * energy(x)), 1.0,
                        error_bound(order));
            ASSERT_EQ(table().fft_inverse_inplace[kPath](data.get(), spec, nullptr), STATUS_OK);
            const double gain = flag == SCALE_NONE ? double(n) : 1.0;
            EXPECT_LT(test::relative_l2_error(data.values(), widened(x, gain)), 2 * error_bound(order));
            EXPECT_TRUE(data.margins_intact());
        }
    }
}

// --- Memory ------------------------------------------------------------------

// Each allocation of a large create in turn fails (the record block, then
// the scratch its tables are built with): STATUS_NO_MEMORY, *out alone,
// and whatever was allocated released. Up to order 27, where the block is
// about 1.2 GB and may not be had at all on a 32-bit process.
TEST(FftLargeGeneric, CreateThatCannotAllocateLeaksNothing) {
    test::LoggedAllocations hooks;
    test::AllocLog& log = test::alloc_log();
    for (int order = kFirstLarge; order <= FFT_MAX_ORDER; ++order) {
        for (int fail = 1; fail <= 2; ++fail) {
            SCOPED_TRACE(testing::Message() << "order " << order << " failing allocation " << fail);
            log = test::AllocLog{};
            log.fail_call = fail;
            FftSpec* const sentinel = reinterpret_cast<FftSpec*>(uintptr_t(0x40));
            FftSpec* out = sentinel;
            EXPECT_EQ(table().fft_create_spec[kPath](&out, order, SCALE_INVERSE_BY_N, HINT_NONE), STATUS_NO_MEMORY);
            EXPECT_EQ(out, sentinel);
            EXPECT_LE(log.malloc_calls, fail);
            EXPECT_EQ(log.free_calls, log.malloc_calls - 1);
        }
    }
}

// The work buffer a transform allocates for itself: one allocation and one
// release per call; when it cannot be had, dst is untouched.
TEST(FftLargeGeneric, TransformsAllocateTheirOwnWorkBuffer) {
    test::LoggedAllocations hooks;
    test::AllocLog& log = test::alloc_log();
    for (int order : {12, 13, 16}) {
        SCOPED_TRACE(order);
        CreatedRecord record(kPath, order, SCALE_BY_SQRT_N);
        ASSERT_EQ(record.status(), STATUS_OK);
        const size_t n = size_t(1) << order;
        PlacedComplex src(test::random_complex(int(n), 9), 0), dst(ComplexVector(n), 0);
        const ComplexVector before = dst.values();
        log = test::AllocLog{};
        log.fail = true;
        const Status want = record.get()->work_bytes > 0 ? STATUS_NO_MEMORY : STATUS_OK;
        EXPECT_EQ(table().fft_forward[kPath](src.get(), dst.get(), record.get(), nullptr), want);
        if (want != STATUS_OK) ZEL32_EXPECT_SAME_BITS(dst.values(), before);
        log = test::AllocLog{};
        EXPECT_EQ(table().fft_inverse_inplace[kPath](src.get(), record.get(), nullptr), STATUS_OK);
        EXPECT_EQ(log.malloc_calls, record.get()->work_bytes > 0 ? 1 : 0);
        EXPECT_EQ(log.free_calls, log.malloc_calls);
    }
}

}  // namespace
}  // namespace zel32
