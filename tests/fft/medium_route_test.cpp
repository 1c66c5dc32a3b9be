// The medium orders of the SIMD paths through the dispatch table: records of
// orders 6 to each path's medium limit, the forward transform out of place
// and in place and the in-place inverse, with and without a caller's work
// buffer and with every scaling flag. Results are checked against the
// scalar model's bits (so both routes, fused and bit reversal plus radix
// passes, give the bits they must), against a double-precision FFT and
// against the generic path's route within rounding.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "blocked_model.h"
#include "dft_check.h"
#include "fft/radix/radix_passes.h"
#include "fft_reference.h"
#include "fft_support.h"
#include "support/paths.h"

namespace zel32 {
namespace {

using test::ComplexVector;
using test::PlacedComplex;
using test::table;

using Record = test::CreatedRecord;
using test::CallerBuffer;

std::string where(int order, int flag) { return "order " + std::to_string(order) + " flag " + std::to_string(flag); }

ComplexVector model_of(int path, const FftSpec* spec, const ComplexVector& x, bool inverse) {
    const int order = spec->order;
    const bool eight = order % 2 == 1 && !test::fft_tuning(path).ODD_RADIX2_LAST;
    std::vector<test::ModelPoint> in(x.size());
    std::memcpy(in.data(), x.data(), x.size() * sizeof(ComplexFloat));
    const std::vector<test::ModelPoint> out = test::model_transform(in, spec->twiddles, eight, inverse);
    ComplexVector result(out.size());
    std::memcpy(result.data(), out.data(), out.size() * sizeof(ComplexFloat));
    return result;
}

ComplexVector scaled_by(ComplexVector x, float factor) {
    for (ComplexFloat& v : x) v = {v.re * factor, v.im * factor};
    return x;
}

// Every order from 6 to the path's medium limit is created, and the
// transforms give the model's bits: out of place with a caller's buffer,
// out of place without one (an allocation per call), in place, and the
// in-place inverse; scaled, each float is the product of the unscaled
// result and the factor.
TEST(MediumRoute, EveryOrderGivesTheModelsBits) {
    test::for_each_simd_path([](int path) {
        const FftTuning& tuning = test::fft_tuning(path);
        // The orders above the medium limit are the large route's
        // (large_route_test.cpp).
        for (int order = 6; order <= tuning.FFT_MEDIUM_MAX_ORDER; ++order) {
            const size_t n = size_t(1) << order;
            const ComplexVector x = test::random_complex(int(n), uint32_t(order * 5 + path));
            for (int flag : {SCALE_NONE, SCALE_FORWARD_BY_N, SCALE_INVERSE_BY_N, SCALE_BY_SQRT_N}) {
                SCOPED_TRACE(where(order, flag));
                Record record(path, order, flag);
                ASSERT_EQ(record.status(), STATUS_OK);
                const FftSpec* spec = record.get();
                const ComplexVector forward = model_of(path, spec, x, false);
                const ComplexVector inverse = model_of(path, spec, x, true);
                const ComplexVector want_forward = spec->scale_forward ? scaled_by(forward, spec->scale_factor) : forward;
                const ComplexVector want_inverse = spec->scale_inverse ? scaled_by(inverse, spec->scale_factor) : inverse;

                CallerBuffer buffer(spec);
                PlacedComplex src(x, 8), dst(n, 0), other(n, 8);
                ASSERT_EQ(table().fft_forward[path](src.get(), dst.get(), spec, buffer.get()), STATUS_OK);
                ZEL32_EXPECT_SAME_BITS(dst.values(), want_forward);
                ZEL32_EXPECT_SAME_BITS(src.values(), x);
                ASSERT_EQ(table().fft_forward[path](src.get(), other.get(), spec, nullptr), STATUS_OK);
                ZEL32_EXPECT_SAME_BITS(other.values(), want_forward);
                PlacedComplex data(x, 0);
                ASSERT_EQ(table().fft_forward[path](data.get(), data.get(), spec, buffer.get()), STATUS_OK);
                ZEL32_EXPECT_SAME_BITS(data.values(), want_forward);
                PlacedComplex back(x, 8);
                ASSERT_EQ(table().fft_inverse_inplace[path](back.get(), spec, nullptr), STATUS_OK);
                ZEL32_EXPECT_SAME_BITS(back.values(), want_inverse);
                EXPECT_TRUE(src.margins_intact() && dst.margins_intact() && other.margins_intact() &&
                            data.margins_intact() && back.margins_intact());
            }
        }
    });
}

// Forward then inverse returns the input (N times the input without
// scaling) within rounding, with every flag; the forward result is within
// rounding of a double-precision FFT.
TEST(MediumRoute, RoundTripsAndAccuracy) {
    test::for_each_simd_path([](int path) {
        for (int order = 6; order <= test::fft_tuning(path).FFT_MEDIUM_MAX_ORDER; ++order) {
            const size_t n = size_t(1) << order;
            const ComplexVector x = test::random_complex(int(n), uint32_t(order * 3 + path));
            const double bound = 2.0 * order * std::ldexp(1.0, -24);
            const std::vector<ComplexDouble> spectrum = test::fft_double(x, false);
            for (int flag : test::kAllFlags) {
                SCOPED_TRACE(where(order, flag));
                Record record(path, order, flag);
                ASSERT_EQ(record.status(), STATUS_OK);
                PlacedComplex data(x, 0);
                ASSERT_EQ(table().fft_forward[path](data.get(), data.get(), record.get(), nullptr), STATUS_OK);
                if (flag == SCALE_NONE || flag == SCALE_INVERSE_BY_N) {
                    EXPECT_LT(test::relative_l2_error(data.values(), spectrum), bound);
                }
                ASSERT_EQ(table().fft_inverse_inplace[path](data.get(), record.get(), nullptr), STATUS_OK);
                const double gain = flag == SCALE_NONE ? double(n) : 1.0;
                std::vector<ComplexDouble> want(n);
                for (size_t i = 0; i < n; ++i) want[i] = {double(x[i].re) * gain, double(x[i].im) * gain};
                EXPECT_LT(test::relative_l2_error(data.values(), want), 2 * bound);
            }
        }
    });
}

// Orders 6 to 10 agree with the generic path's medium route (x87, its own
// tables) within rounding.
TEST(MediumRoute, AgreesWithTheGenericPath) {
    for (int order = 6; order <= test::fft_tuning(PATH_GENERIC).FFT_MEDIUM_MAX_ORDER; ++order) {
        const size_t n = size_t(1) << order;
        const ComplexVector x = test::random_complex(int(n), uint32_t(order + 40));
        int32_t spec_bytes, init_bytes, work_bytes;
        ASSERT_EQ(test::kFftRecord[PATH_GENERIC].sizes(order, SCALE_NONE, HINT_NONE, &spec_bytes, &init_bytes,
                                                       &work_bytes),
                  STATUS_OK);
        std::vector<unsigned char> block(static_cast<size_t>(spec_bytes));
        FftSpec* generic_spec = nullptr;
        ASSERT_EQ(test::kFftRecord[PATH_GENERIC].init(&generic_spec, order, SCALE_NONE, HINT_NONE, block.data(), nullptr),
                  STATUS_OK);
        for (bool inverse : {false, true}) {
            ComplexVector reference(n);
            if (inverse)
                generic::fft_bitrev_radix_inverse(x.data(), reference.data(), int(n), generic_spec->bitrev_table,
                                                  generic_spec->twiddles);
            else
                generic::fft_bitrev_radix_forward(x.data(), reference.data(), int(n), generic_spec->bitrev_table,
                                                  generic_spec->twiddles);
            std::vector<ComplexDouble> want(n);
            for (size_t i = 0; i < n; ++i) want[i] = {double(reference[i].re), double(reference[i].im)};
            test::for_each_simd_path([&](int path) {
                SCOPED_TRACE(where(order, SCALE_NONE) + (inverse ? " inverse" : " forward"));
                Record record(path, order, SCALE_NONE);
                ASSERT_EQ(record.status(), STATUS_OK);
                PlacedComplex data(x, 0);
                const Status s = inverse ? table().fft_inverse_inplace[path](data.get(), record.get(), nullptr)
                                         : table().fft_forward[path](data.get(), data.get(), record.get(), nullptr);
                ASSERT_EQ(s, STATUS_OK);
                EXPECT_LT(test::relative_l2_error(data.values(), want), 2.0 * order * std::ldexp(1.0, -24));
            });
        }
    }
}

}  // namespace
}  // namespace zel32
