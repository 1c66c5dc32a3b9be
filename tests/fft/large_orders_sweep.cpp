// The largest orders, which need gigabytes: the records of orders 21 to 27
// on every path (tables where the chain puts them, inside the block, a
// sample of their contents), and the generic path's transforms of orders
// 24 to 27 (a few dozen bins summed in double, Parseval, round trip). A 32-bit process may not find room
// for orders 26 and 27; there, and only there, a record or array that
// cannot be allocated is reported and skipped.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "sampled_bins.h"
#include "split_support.h"

namespace zel32 {
namespace {

using test::table;

using test::may_lack_memory;
using test::sample;

std::string where(int path, int order) {
    return std::string(test::path_name(path)) + " order " + std::to_string(order);
}

// Paths whose records come from their own routines (the AVX slot builds
// the SSE4.1 path's records).
bool builds_own_records(int path) { return path == 0 || test::kFftRecord[path].init != test::kFftRecord[path - 1].init; }

// Records of orders 21 to 27, the odd orders' blocks 17 bytes past a
// boundary: layout, canaries, work buffer and i038, and every 4099th value
// of every table (all of the bit-reversal table and the innermost
// twiddles).
TEST(FftLargeOrders, RecordsOfOrders21To27OnEveryPath) {
    test::X87ControlScope precision(0x037F);
    test::for_each_path([](int path) {
        if (!builds_own_records(path)) return;
        for (int order = 21; order <= FFT_MAX_ORDER; ++order) {
            const test::Counts counts = test::expected_counts(path, order, test::expected_chain(path, order));
            const size_t offset = order % 2 != 0 ? 17 : 0;
            SCOPED_TRACE(where(path, order) + " offset " + std::to_string(offset));
            test::PlacedRecord r(path, order, SCALE_BY_SQRT_N, offset);
            if (r.status == STATUS_NO_MEMORY && may_lack_memory(order)) {
                std::printf("%s: no room for the record in this process\n", where(path, order).c_str());
                continue;
            }
            ASSERT_EQ(r.status, STATUS_OK);
            EXPECT_EQ(r.spec_bytes, counts.spec);
            EXPECT_TRUE(r.memory->outside_intact());
            EXPECT_TRUE(r.scratch->outside_intact());
            test::expect_layout(path, r.spec, order, r.memory->get(), r.spec_bytes);
            EXPECT_EQ(r.spec->work_bytes, counts.work - 32);
            int bytes = -1;
            EXPECT_EQ(table().fft_get_buffer_size[path](r.spec, &bytes), STATUS_OK);
            EXPECT_EQ(bytes, counts.work);
            EXPECT_EQ(test::expect_contents(path, r.spec, order, 4099), 0);
        }
    });
}

inline ComplexFloat input_point(size_t k) { return {sample(2 * uint64_t(k)), sample(2 * uint64_t(k) + 1)}; }

// Orders 24 to 27 on the generic path, in place, each with another flag:
// the forward result matches the sampled bins times g (the forward factor)
// and has N g^2 times the input's energy, and the inverse returns the input
// times its gain.
TEST(FftLargeOrders, GenericSpectraRoundTripsAndParsevalOfOrders24To27) {
    const int flags[] = {SCALE_NONE, SCALE_FORWARD_BY_N, SCALE_INVERSE_BY_N, SCALE_BY_SQRT_N};
    int covered = 0;
    for (int order = 24; order <= FFT_MAX_ORDER; ++order) {
        const int flag = flags[order - 24];
        SCOPED_TRACE(testing::Message() << "order " << order << " flag " << flag);
        const size_t n = size_t(1) << order;
        FftSpec* spec = nullptr;
        const Status created = table().fft_create_spec[PATH_GENERIC](&spec, order, flag, HINT_NONE);
        if (created == STATUS_NO_MEMORY && may_lack_memory(order)) {
            std::printf("order %d: no room for the record in this process\n", order);
            continue;
        }
        ASSERT_EQ(created, STATUS_OK);
        ComplexFloat* data = static_cast<ComplexFloat*>(std::malloc(n * sizeof(ComplexFloat)));
        if (data == nullptr && may_lack_memory(order)) {
            std::printf("order %d: no room for the data in this process\n", order);
            table().fft_free_spec[PATH_GENERIC](spec);
            continue;
        }
        ASSERT_NE(data, nullptr);
        double input_energy = 0;
        for (size_t k = 0; k < n; ++k) {
            data[k] = input_point(k);
            input_energy += double(data[k].re) * data[k].re + double(data[k].im) * data[k].im;
        }
        const double bound = 2.0 * order * std::ldexp(1.0, -24);

        const std::vector<test::Bin> bins =
            test::dft_bins(n, test::sampled_bin_indices(n, n), [](uint64_t t, double* re, double* im) {
                const ComplexFloat x = input_point(size_t(t));
                *re = x.re;
                *im = x.im;
            });
        ASSERT_EQ(table().fft_forward[PATH_GENERIC](data, data, spec, nullptr), STATUS_OK);
        ++covered;
        const double g = flag == SCALE_FORWARD_BY_N ? 1.0 / double(n)
                         : flag == SCALE_BY_SQRT_N  ? 1.0 / std::sqrt(double(n))
                                                    : 1.0;
        test::expect_bins(bins, g, 4 * bound * g * std::sqrt(input_energy), [&](uint64_t k, double* re, double* im) {
            *re = data[k].re;
            *im = data[k].im;
        });
        double output_energy = 0;
        for (size_t k = 0; k < n; ++k) output_energy += double(data[k].re) * data[k].re + double(data[k].im) * data[k].im;
        EXPECT_NEAR(output_energy / (double(n) * g * g * input_energy), 1.0, bound);

        ASSERT_EQ(table().fft_inverse_inplace[PATH_GENERIC](data, spec, nullptr), STATUS_OK);
        const double gain = flag == SCALE_NONE ? double(n) : 1.0;
        double error = 0, reference = 0;
        for (size_t k = 0; k < n; ++k) {
            const ComplexFloat x = input_point(k);
            const double dr = data[k].re - gain * x.re, di = data[k].im - gain * x.im;
            error += dr * dr + di * di;
            reference += gain * gain * (double(x.re) * x.re + double(x.im) * x.im);
        }
        EXPECT_LT(std::sqrt(error / reference), 2 * bound);
        std::free(data);
        EXPECT_EQ(table().fft_free_spec[PATH_GENERIC](spec), STATUS_OK);
    }
    // Only orders 26 and 27 of a 32-bit process may be left out.
    EXPECT_GE(covered, 26 - 24) << "orders were left out";
}

}  // namespace
}  // namespace zel32
