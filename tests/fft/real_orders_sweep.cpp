// The real transforms of orders 23 to 27, which need gigabytes, on every
// path: in place, each order with another flag, the forward spectrum
// matches a few dozen bins summed in double and keeps Parseval's identity,
// and the inverse returns the input times its gain. The input is formed from the index again for the
// comparison instead of being kept. A 32-bit process may not find room for
// orders 26 and 27; there, and only there, a record or array that cannot be
// allocated is reported and skipped.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "real_support.h"
#include "sampled_bins.h"

namespace zel32 {
namespace {

using test::may_lack_memory;
using test::sample;
using test::table;

constexpr int kFirstOrder = 23;

// The AVX slot runs the SSE4.1 entries: once is enough.
bool runs_own_entries(int path) {
    return path == PATH_GENERIC || table().real_fft_forward[path] != table().real_fft_forward[path - 1];
}

// The sampled bins of the input of each order, summed once for every path.
const std::vector<test::Bin>& reference_bins(int order) {
    static std::vector<test::Bin> bins[FFT_MAX_ORDER + 1];
    if (bins[order].empty()) {
        const uint64_t n = uint64_t(1) << order;
        bins[order] = test::dft_bins(n, test::sampled_bin_indices(n, n / 2 + 1), [](uint64_t t, double* re, double* im) {
            *re = sample(t);
            *im = 0;
        });
    }
    return bins[order];
}

TEST(RealFftLargeOrders, SpectraRoundTripsAndParseval) {
    const int flags[] = {SCALE_NONE, SCALE_FORWARD_BY_N, SCALE_INVERSE_BY_N, SCALE_BY_SQRT_N};
    int covered = 0, paths = 0;
    test::for_each_path([&](int path) {
        if (!runs_own_entries(path)) return;
        ++paths;
        for (int order = kFirstOrder; order <= FFT_MAX_ORDER; ++order) {
            const int flag = flags[order % 4];
            SCOPED_TRACE(testing::Message() << "order " << order << " flag " << flag);
            const size_t n = size_t(1) << order;
            RealFftSpec* spec = nullptr;
            const Status created = table().real_fft_create_spec[path](&spec, order, flag, HINT_NONE);
            if (created == STATUS_NO_MEMORY && may_lack_memory(order)) {
                std::printf("%s order %d: no room for the record in this process\n", test::path_name(path), order);
                continue;
            }
            ASSERT_EQ(created, STATUS_OK);
            float* data = static_cast<float*>(std::malloc(n * sizeof(float)));
            if (data == nullptr && may_lack_memory(order)) {
                std::printf("%s order %d: no room for the data in this process\n", test::path_name(path), order);
                table().real_fft_free_spec[path](spec);
                continue;
            }
            ASSERT_NE(data, nullptr);
            ++covered;
            double input_energy = 0;
            for (size_t t = 0; t < n; ++t) {
                data[t] = sample(t);
                input_energy += double(data[t]) * data[t];
            }
            const double bound = 2.5 * order * std::ldexp(1.0, -24);

            // sum x^2 = (X0^2 + X(N/2)^2 + 2 sum |X_k|^2) / N, X scaled by g.
            ASSERT_EQ(table().real_fft_forward[path](data, data, spec, nullptr), STATUS_OK);
            const double g = flag == SCALE_FORWARD_BY_N ? 1.0 / double(n)
                             : flag == SCALE_BY_SQRT_N  ? 1.0 / std::sqrt(double(n))
                                                        : 1.0;
            // Packed: R0, R(N/2), then Re k, Im k.
            test::expect_bins(reference_bins(order), g, 4 * bound * g * std::sqrt(input_energy),
                              [&](uint64_t k, double* re, double* im) {
                                  const size_t slot = k == 0 ? 0 : k == n / 2 ? 1 : 2 * size_t(k);
                                  *re = data[slot];
                                  *im = k == 0 || k == n / 2 ? 0.0 : data[slot + 1];
                              });
            double power = double(data[0]) * data[0] + double(data[1]) * data[1];
            for (size_t i = 2; i < n; ++i) power += 2 * double(data[i]) * data[i];
            EXPECT_NEAR(power / (double(n) * g * g * input_energy), 1.0, 2 * bound);

            ASSERT_EQ(table().real_fft_inverse[path](data, data, spec, nullptr), STATUS_OK);
            const double gain = flag == SCALE_NONE ? double(n) : 1.0;
            double error = 0, reference = 0;
            for (size_t t = 0; t < n; ++t) {
                const double x = gain * sample(t);
                error += (data[t] - x) * (data[t] - x);
                reference += x * x;
            }
            EXPECT_LT(std::sqrt(error / reference), 2 * bound);
            std::free(data);
            EXPECT_EQ(table().real_fft_free_spec[path](spec), STATUS_OK);
        }
    });
    // Only orders 26 and 27 of a 32-bit process may be left out.
    EXPECT_GT(paths, 0);
    EXPECT_GE(covered, (26 - kFirstOrder) * paths) << "orders were left out";
}

}  // namespace
}  // namespace zel32
